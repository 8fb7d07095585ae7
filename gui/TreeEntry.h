// A named entry of a tree folder with a pointer-sized value (the editor
// keeps a node there).
#pragma once

#include <cstdint>
#include <string>

struct TreeEntry {
  std::string name;
  intptr_t value = 0;
};
