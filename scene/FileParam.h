// A file parameter of a node type: the chosen file, its folder and the filter
// of the file dialog that chooses it.
#pragma once

struct FileParam {
  char fileName[256];
  char folder[256];
  const char* filter;
};
