// A square weight mask of the terrain editor: entry d + size * j is column
// offset d, row offset j.
#pragma once

#include <vector>

struct TerraBrush {
  struct Entry {
    int paint = 0;
    float weight = 0;
  };

  int size = 0;
  int half = 0;
  std::vector<Entry> entries;
};
