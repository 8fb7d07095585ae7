// A node's reference to a shared mesh of the model manager, kept by value.
#pragma once

struct ModelHandle {
  char name[128] = "";
  // As requested, ending with a separator.
  char folder[128] = "";
  // The slot, -1 = none.
  int index = -1;
};
