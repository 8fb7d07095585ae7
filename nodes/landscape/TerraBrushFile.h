// The terrain editor's brush file ("Data/Editor/Brushes.txt"),
// whitespace-separated text: the number of brushes, then per brush its size
// S and S x S pairs "weight paint-flag", row by row. The file is read from
// the working folder by the saver too, so it is read defensively.
#pragma once

#include <cstdio>
#include <vector>

#include "nodes/landscape/TerraBrush.h"

constexpr int MaxBrushCount = 64;
constexpr int MaxBrushSize = 31;

// Reading stops at the first value that does not read (or is out of range:
// a count outside 1..64, a size outside 1..31, a weight that is no finite
// number); the brushes read whole until then are kept. False when the file
// was not read to its last brush.
bool ReadBrushFile(FILE* file, std::vector<TerraBrush>& brushes);
