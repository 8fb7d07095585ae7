// Feeds arbitrary bytes to the real terrain as its brush file: whatever the
// file holds, the terrain keeps at most 64 whole brushes of 1 to 31 cells
// a side with finite weights, and every brush expanded at the grid's corners
// selects only points of the grid.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/ModelManager.h"
#include "nodes/landscape/TerraBrushFile.h"
#include "nodes/landscape/Terrain.h"
#include "scene/NodeTypeDesc.h"

namespace {

std::string TempPath() {
  const char* folder = getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/brushes" + std::to_string(getpid()) + ".txt";
}

void CheckBrushes(const Terrain& terrain) {
  if (terrain.brushes.size() > static_cast<size_t>(MaxBrushCount)) abort();
  for (const TerraBrush& brush : terrain.brushes) {
    if (brush.size < 1 || brush.size > MaxBrushSize || brush.half != brush.size / 2) abort();
    if (brush.entries.size() != static_cast<size_t>(brush.size * brush.size)) abort();
    for (const TerraBrush::Entry& entry : brush.entries)
      if (!std::isfinite(entry.weight)) abort();
  }
}

void ExpandAtCorners(Terrain& terrain) {
  const int corners[][2] = {{0, 0}, {terrain.NumX - 1, terrain.NumZ - 1}};
  for (int index = -1; index <= static_cast<int>(terrain.brushes.size()); ++index) {
    terrain.brushIndex = index;
    for (const auto& corner : corners) {
      terrain.brushSelection.assign(1, BrushCell{corner[0], corner[1], 1, 1.0f});
      terrain.ExpandBrush();
      for (const BrushCell& cell : terrain.brushSelection)
        if (cell.column < 0 || cell.row < 0 || cell.column >= terrain.NumX || cell.row >= terrain.NumZ)
          abort();
      terrain.ApplyBrushHeight(1.0f);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Terrain* terrain = [] {
    g_ModelManager.quiet = true;
    return static_cast<Terrain*>(Terrain::Descriptor()->Create());
  }();
  static const std::string path = TempPath();
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  terrain->ReadBrushes(path.c_str());
  unlink(path.c_str());
  CheckBrushes(*terrain);
  ExpandAtCorners(*terrain);
  return 0;
}
