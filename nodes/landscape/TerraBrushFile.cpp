/*
 * Parses each brush into a local TerraBrush and appends it only once whole, so a failure midway
 * leaves no partial brush in the list.
 */
#include "nodes/landscape/TerraBrushFile.h"

#include <cmath>

namespace {

bool ReadBrush(FILE* file, TerraBrush& brush) {
  if (fscanf(file, "%i", &brush.size) != 1 || brush.size < 1 || brush.size > MaxBrushSize) return false;
  // Rounds down: size 31 gives 15, size 1 gives 0.
  brush.half = static_cast<int>(brush.size * 0.5);
  // The size check above limits this to 31 x 31 = 961 entries.
  brush.entries.resize(static_cast<size_t>(brush.size) * static_cast<size_t>(brush.size));
  for (TerraBrush::Entry& entry : brush.entries) {
    if (fscanf(file, "%f %i", &entry.weight, &entry.paint) != 2 || !std::isfinite(entry.weight)) return false;
  }
  return true;
}

}  // namespace

bool ReadBrushFile(FILE* file, std::vector<TerraBrush>& brushes) {
  brushes.clear();
  int count = 0;
  if (fscanf(file, "%i", &count) != 1 || count < 1 || count > MaxBrushCount) return false;
  for (int i = 0; i < count; ++i) {
    TerraBrush brush;
    if (!ReadBrush(file, brush)) return false;
    brushes.push_back(brush);
  }
  return true;
}
