#include "scene/SceneBudget.h"

#include <algorithm>

#include "engine/files/LogFile.h"

namespace {

// Two grids of the largest size, 513 x 513: about 640 MB of meshes.
const size_t kTerrainPoints = 2 * 513 * 513;
// 151 MB a copy at 36 bytes a vertex: 349,525 grass tufts, 155 times the
// demo's.
const size_t kGroundVertices = size_t(1) << 22;
const size_t kDecals = 16384;
// 131,072 particles of six vertices, 44 bytes each: 35 MB a copy.
const size_t kSpriteVertices = size_t(6) << 17;

}  // namespace

size_t SceneBudget::Take(size_t wanted) {
  const size_t taken = std::min(wanted, limit_ - inUse_);
  inUse_ += taken;
  if (taken < wanted) Refused(wanted);
  return taken;
}

bool SceneBudget::TakeAll(size_t wanted) {
  if (wanted > limit_ - inUse_) {
    Refused(wanted);
    return false;
  }
  inUse_ += wanted;
  return true;
}

void SceneBudget::Give(size_t count) {
  inUse_ -= std::min(count, inUse_);
  if (inUse_ == 0) logged_ = false;
}

void SceneBudget::Refused(size_t wanted) {
  if (logged_) return;
  logged_ = true;
  g_Log.Write("The scene holds its bound of %zu %s (%zu more asked for): the rest is not drawn", limit_,
              what_, wanted);
}

SceneBudget& SceneBudget::TerrainPoints() {
  static SceneBudget budget("terrain points", kTerrainPoints);
  return budget;
}

SceneBudget& SceneBudget::GroundVertices() {
  static SceneBudget budget("grass and decal vertices", kGroundVertices);
  return budget;
}

SceneBudget& SceneBudget::Decals() {
  static SceneBudget budget("decals", kDecals);
  return budget;
}

SceneBudget& SceneBudget::SpriteVertices() {
  static SceneBudget budget("sprite particle vertices", kSpriteVertices);
  return budget;
}
