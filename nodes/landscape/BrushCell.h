// One grid point under the terrain editor's brush.
#pragma once

struct BrushCell {
  int column = 0;
  int row = 0;
  int paint = 0;
  float weight = 0;
};
