/*
 * Draws random launches and box spawn points for particle emitters, limits burst size and period,
 * and steps and draws the editor marker. It keeps no state of its own: settings, node and marker
 * come in with each call. A launch and a box offset from here are what the header's Start needs to
 * fill a slot, while Period paces RunBursts.
 */
#include "nodes/objects/ParticleSpawning.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "platform/system/System.h"
#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"
#include "scene/SceneState.h"

namespace {

// The cone's angles are offset so that a cone of 0 throws a hair past
// straight up.
const float kConeOffset = 0.02f;
const float kVertical = 89.99f;
const float kConeRadius = 2.0f;
const D3DCOLOR kConeColour = 0x5500FFFF;
const float kBoxMarkerHeight = 1.0f;

}  // namespace

float ParticleSpawning::Period(float timeToSpawn) {
  // A NaN fails this comparison and so takes the shortest period; turning the test round would let
  // it through and RunBursts would get a NaN period.
  return timeToSpawn >= ShortestPeriod ? timeToSpawn : ShortestPeriod;
}

int ParticleSpawning::BurstSize(int numPerSpawn) { return std::clamp(numPerSpawn, 0, UsableSlots); }

float ParticleSpawning::RandomUnit() { return static_cast<float>(CrtRand()) / 32767.0f; }

// Takes four draws in the order speed, life, azimuth, cone; reordering them changes what a given
// random sequence produces.
ParticleSpawning::Launch ParticleSpawning::DrawLaunch(const SpawnSettings& settings,
                                                      const D3DXMATRIX& rotation) {
  Launch launch;
  launch.speed = settings.MinSpeed + RandomUnit() * (settings.MaxSpeed - settings.MinSpeed);
  launch.life = settings.MinTimeLife + RandomUnit() * (settings.MaxTimeLife - settings.MinTimeLife);
  const float azimuth = RandomUnit() * 360.0f * DegreesToRadiansFactor;
  const float cone = (settings.SpawnMinConus - kConeOffset) +
                     RandomUnit() * (settings.SpawnMaxConus - settings.SpawnMinConus);
  // With a cone range of 0 to 180, cone runs from -0.02 to 179.98 and the elevation from 90.01
  // down to -89.99 degrees.
  const float elevation = (kVertical - cone) * DegreesToRadiansFactor;
  const D3DXVECTOR3 local(std::cos(elevation) * std::cos(azimuth), std::sin(elevation),
                          std::cos(elevation) * std::sin(azimuth));
  D3DXVec3TransformNormal(&launch.direction, &local, &rotation);
  return launch;
}

D3DXVECTOR3 ParticleSpawning::BoxOffset(const SceneNode& node) {
  const float x = RandomUnit() * node.sx - node.sx / 2.0f;
  const float y = RandomUnit() * node.sy - node.sy / 2.0f;
  const float z = RandomUnit() * node.sz - node.sz / 2.0f;
  return D3DXVECTOR3(x, y, z);
}

bool ParticleSpawning::MaySpawn(SceneNode& node) { return !IsScenePlaying() || node.IsActive(); }

void ParticleSpawning::StepBoxMarker(const MarkerMesh& marker, SceneNode& node) {
  if (node.transformDirty <= 0) return;
  marker.StepToHeight(node, kBoxMarkerHeight);
  // Each axis gives its upper bound before its lower one: sx = 4 yields 2, -2.
  node.box = {node.sx / 2.0f,  -node.sx / 2.0f, node.sy / 2.0f,
              -node.sy / 2.0f, node.sz / 2.0f,  -node.sz / 2.0f};
}

void ParticleSpawning::DrawEditorHelpers(const MarkerMesh& marker, SceneNode& node,
                                         const SpawnSettings& settings) {
  if (IsScenePlaying() || !(AreHelpersShown() || node.selected)) return;
  marker.Draw(node);
  if (!node.selected) return;
  g_RenderDevice.DrawSphereBand(node.x, node.y, node.z, kConeRadius, 180.0f - settings.SpawnMaxConus,
                                180.0f - settings.SpawnMinConus, node.rotation, kConeColour);
}
