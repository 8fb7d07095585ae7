// The spawning and motion that the sprite and the mesh particle emitters
// share: bursts on a timer with the particles advanced between the bursts
// of one long step, launches into the cone about the node's +Y axis, the
// first free slot, flight under gravity, the box types' spawn points and
// marker, and the editor's marker and cone. Random numbers are r =
// CrtRand() / 32767, a fresh draw for every use.
#pragma once

#include "nodes/objects/SpawnSettings.h"
#include "platform/d3dx9/D3DX9Math.h"

class MarkerMesh;
class SceneNode;

class ParticleSpawning {
 public:
  static constexpr int SlotCount = 800;
  static constexpr int UsableSlots = 400;
  static constexpr float ShortestPeriod = 0.01f;

  struct Launch {
    float speed;
    float life;
    D3DXVECTOR3 direction;
  };

  // The seconds between bursts: a "TimeToSpawn" below 0.01 s (zero,
  // negative, tiny or not a number) counts as 0.01 s, so that a burst loop
  // always ends; the saved value stays as written.
  static float Period(float timeToSpawn);
  // The particles of one burst: none for a count below 1, and no more than
  // the usable slots, which no more could ever find.
  static int BurstSize(int numPerSpawn);
  static float RandomUnit();
  // Speed and life from their ranges, then a direction at a random azimuth
  // and an angle from +Y in the cone (with its -0.02 and 89.99 degree
  // offsets), turned by the node's rotation.
  static Launch DrawLaunch(const SpawnSettings& settings, const D3DXMATRIX& rotation);
  // A random point of the box the size of the node's scale, centred on the
  // node, in world axes.
  static D3DXVECTOR3 BoxOffset(const SceneNode& node);
  // Nothing spawns while the scene plays and the node is inactive.
  static bool MaySpawn(SceneNode& node);
  // The marker step of the box types: the marker scaled to height 1, the
  // node's box the spawn box.
  static void StepBoxMarker(const MarkerMesh& marker, SceneNode& node);
  // Outside play, with helpers shown or the node selected, the marker; for a
  // selected node also the spawn cone.
  static void DrawEditorHelpers(const MarkerMesh& marker, SceneNode& node, const SpawnSettings& settings);

  // One update's bursts: the timer runs down by the step; while it is below
  // 0 a period is added and a burst spawned, and from the second burst of
  // the step on every particle advances by the period after it, which the
  // rest of the step loses; then everything advances by the rest.
  template <class Burst, class AdvanceAll>
  static void RunBursts(float& timer, float dt, float timeToSpawn, Burst burst, AdvanceAll advance) {
    const float period = Period(timeToSpawn);
    float remaining = dt;
    timer -= dt;
    for (int batch = 1; timer < 0.0f; ++batch) {
      timer += period;
      burst();
      if (batch < 2) continue;
      advance(period);
      remaining -= period;
    }
    advance(remaining);
  }

  // The first dead slot among the first `count` usable ones, or null.
  template <class Record>
  static Record* FirstDeadSlot(Record* slots, int count = UsableSlots) {
    for (int i = 0; i < count && i < UsableSlots; ++i) {
      if (!slots[i].alive) return &slots[i];
    }
    return nullptr;
  }

  // A new particle's flight from the launch, alive at age 0.
  template <class Record>
  static void Start(Record& particle, const D3DXVECTOR3& position, const Launch& launch,
                    const SpawnSettings& settings) {
    particle.x = position.x;
    particle.y = position.y;
    particle.z = position.z;
    particle.speed = launch.speed;
    particle.dx = launch.direction.x;
    particle.dy = launch.direction.y;
    particle.dz = launch.direction.z;
    particle.alive = true;
    particle.age = 0.0f;
    particle.life = launch.life;
    particle.startAlpha = 255.0f;
    particle.fadeStart = -1.0f;
    particle.initialSize = settings.InitSize;
    particle.finalSize = settings.FinalSize;
  }

  // Every live usable particle by t seconds; one older than its life dies.
  template <class Record>
  static void Advance(Record* slots, float t, float gravity) {
    for (int i = 0; i < UsableSlots; ++i) {
      Record& particle = slots[i];
      if (!particle.alive) continue;
      particle.dy -= t * gravity;
      particle.x += t * particle.speed * particle.dx;
      particle.y += t * particle.speed * particle.dy;
      particle.z += t * particle.speed * particle.dz;
      particle.age += t;
      if (particle.age > particle.life) particle.alive = false;
    }
  }

  // Every usable slot dead.
  template <class Record>
  static void KillAll(Record* slots) {
    for (int i = 0; i < UsableSlots; ++i) slots[i].alive = false;
  }
};
