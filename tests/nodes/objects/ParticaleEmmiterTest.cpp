/*
 * Checks a particle emitter in two layers: how its particles are born, move and die, and then what
 * it puts in its vertex buffer and on the screen. The first fixture needs no device: it steps an
 * emitter with Update and reads the particle slots directly. The second runs on an offscreen
 * device, where FillVertices turns the living particles into vertices that are read back, or a
 * rendered frame is sampled at chosen pixels. The playing flag, the camera and the budget of
 * sprite vertices are shared by the emitters of a scene, so the tests set or restore them in a
 * fixed order around each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/files/LogFile.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "nodes/objects/ParticaleBoxEmmiter.h"
#include "nodes/objects/ParticaleEmmiter.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneBudget.h"
#include "scene/SceneManager.h"
#include "tests/nodes/objects/MadeNodes.h"
#include "tests/nodes/objects/ShippedEffectsDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// Looks through all SlotCount slots, not just the usable ones, so a particle placed beyond the
// usable range would be counted too. The pointers lead into the emitter's own array and hold the
// values of its latest step.
std::vector<const Particle*> Alive(const ParticaleEmmiter& emitter) {
  std::vector<const Particle*> alive;
  for (int i = 0; i < ParticleSpawning::SlotCount; ++i)
    if (emitter.particles[i].alive) alive.push_back(&emitter.particles[i]);
  return alive;
}

// Sorted with the youngest first, so the checks do not depend on which slot a burst happened to
// fill.
std::vector<float> Ages(const ParticaleEmmiter& emitter) {
  std::vector<float> ages;
  for (const Particle* particle : Alive(emitter)) ages.push_back(particle->age);
  std::sort(ages.begin(), ages.end());
  return ages;
}

// The generator seeded; the particles live long.
class ParticaleEmmiterTest : public test::MadeNodes {
 protected:
  // A fixed seed gives the random directions, starts and lives the same sequence on each run,
  // which the spread limits below rely on.
  void SetUp() override { CrtSrand(11); }
  template <class T>
  T* MakeEmitter() {
    // With both life limits at 10 s nothing dies within the steps of at most 2 s used here, so the
    // number alive equals the number spawned.
    T* node = Make<T>();
    node->spawn.MinTimeLife = node->spawn.MaxTimeLife = 10.0f;
    return node;
  }
};

}  // namespace

TEST_F(ParticaleEmmiterTest, SpawningFollowsTheConeTheTimerTheSlotsAndThePlay) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    bool box;
    std::function<void(ParticaleEmmiter&)> setUp;
    float dt;
    size_t alive;
    std::function<void(const ParticaleEmmiter&)> check;
  };
  // A new emitter's timer is already run down, so even a step of 0.1 s gives one burst of the
  // default 5 particles. Later bursts follow every 0.75 s.
  const Case cases[] = {
      {"a cone of 0 throws a hair past straight up", false,
       [](ParticaleEmmiter& e) { e.spawn.SpawnMinConus = e.spawn.SpawnMaxConus = 0; }, 0.1f, 5,
       [](const ParticaleEmmiter& e) {
         for (const Particle* p : Alive(e)) {
           // The direction must lie between 0.0001 and 0.001 off the axis: a cone of 0 is almost,
           // but not exactly, vertical.
           EXPECT_GT(p->dy, 0.99999f);
           EXPECT_LT(std::hypot(p->dx, p->dz), 0.001f);
           EXPECT_GT(std::hypot(p->dx, p->dz), 0.0001f);
         }
       }},
      {"a cone of 180 throws nearly straight down", false,
       [](ParticaleEmmiter& e) { e.spawn.SpawnMinConus = e.spawn.SpawnMaxConus = 180; }, 0.1f, 5,
       [](const ParticaleEmmiter& e) {
         for (const Particle* p : Alive(e)) EXPECT_LT(p->dy, -0.99999f);
       }},
      {"the node's rotation turns the cone", false,
       [](ParticaleEmmiter& e) {
         e.spawn.SpawnMinConus = e.spawn.SpawnMaxConus = 0;
         D3DXMatrixRotationZ(&e.rotation, -D3DX_PI / 2);  // +Y onto +X
       },
       0.1f, 5,
       [](const ParticaleEmmiter& e) {
         for (const Particle* p : Alive(e)) EXPECT_GT(p->dx, 0.99999f);
       }},
      // From the second burst on each burst, its own particles included,
      // advances by 0.75 s; the rest of the step follows: the third burst is
      // 0.75 + 0.5 old, the first two 0.75 more.
      {"2 s from a run-down timer: three bursts, advanced between", false, [](ParticaleEmmiter&) {}, 2.0f, 15,
       [](const ParticaleEmmiter& e) {
         const std::vector<float> ages = Ages(e);
         for (int i = 0; i < 15; ++i) EXPECT_NEAR(ages[i], i < 5 ? 1.25f : 2.0f, 1e-5f) << i;
       }},
      {"2 s from half a period: two bursts", false, [](ParticaleEmmiter& e) { e.spawnTimer = 0.5f; }, 2.0f,
       10,
       [](const ParticaleEmmiter& e) {
         // The bursts fall at 0.5 s and 1.25 s; the next would fall at exactly 2 s and does not
         // happen. The second burst moves both groups on by 0.75 s and the remaining 1.25 s
         // follows, so both are 2 s old. Youngest and oldest being equal covers the ones between.
         const std::vector<float> ages = Ages(e);
         EXPECT_NEAR(ages.front(), 2.0f, 1e-5f);
         EXPECT_NEAR(ages.back(), 2.0f, 1e-5f);
       }},
      {"the 401st particle is dropped", false, [](ParticaleEmmiter& e) { e.spawn.NumPerSpawn = 150; }, 2.0f,
       400,
       [](const ParticaleEmmiter& e) {
         // Three bursts of 150 ask for 450 particles. The 50 too many must not spill into the
         // slots past the usable ones.
         for (int i = ParticleSpawning::UsableSlots; i < ParticleSpawning::SlotCount; ++i)
           EXPECT_FALSE(e.particles[i].alive);
       }},
      {"no particles per burst: the timer runs on", false,
       [](ParticaleEmmiter& e) { e.spawn.NumPerSpawn = -3; }, 1.0f, 0,
       [](const ParticaleEmmiter& e) { EXPECT_NEAR(e.spawnTimer, 0.5f, 1e-5f); }},
      {"inactive in play: nothing spawns, the timer stops, the living fly on", false,
       [](ParticaleEmmiter& e) {
         // The emitter was not made active, which matters only in play. A particle is put in a
         // slot by hand because nothing will spawn to show that flight continues.
         SceneManager::Instance().playing = true;
         e.spawnTimer = 0.3f;
         e.particles[7] = Particle();
         e.particles[7].alive = true;
         e.particles[7].speed = 1.0f;
         e.particles[7].dy = 1.0f;
         e.particles[7].life = 5.0f;
       },
       1.0f, 1,
       [](const ParticaleEmmiter& e) {
         // The 0.3 s left run out within the step of 1 s, and the timer rests at 0 instead of
         // going to -0.7.
         EXPECT_FLOAT_EQ(e.spawnTimer, 0.0f);
         EXPECT_FLOAT_EQ(e.particles[7].y, 1.0f);
       }},
      {"a 10 x 1 x 10 box spreads the starts", true,
       [](ParticaleEmmiter& e) {
         e.SetPosition(1, 2, 3);
         e.sx = 10;
         e.sy = 1;
         e.sz = 10;
         e.spawn.NumPerSpawn = 100;
         // Without speed a particle stays where it was born, so its position after the step is its
         // start.
         e.spawn.MinSpeed = e.spawn.MaxSpeed = 0;
       },
       0.01f, 100,
       [](const ParticaleEmmiter& e) {
         float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
         for (const Particle* p : Alive(e)) {
           // Taking the emitter's position away leaves the offset inside the box, whose half edges
           // are 5, 0.5 and 5.
           const float at[3] = {p->x - 1, p->y - 2, p->z - 3};
           for (int axis = 0; axis < 3; ++axis) {
             low[axis] = std::min(low[axis], at[axis]);
             high[axis] = std::max(high[axis], at[axis]);
           }
         }
         for (int axis : {0, 2}) {
           EXPECT_GE(low[axis], -5.0f);
           EXPECT_LE(high[axis], 5.0f);
           // A hundred starts must cover more than 8 of the 10 units. Staying inside the limits
           // alone would also pass if all of them began at the centre.
           EXPECT_GT(high[axis] - low[axis], 8.0f);
         }
         EXPECT_GE(low[1], -0.5f);
         EXPECT_LE(high[1], 0.5f);
       }},
  };
  for (const Case& c : cases) {
    ParticaleEmmiter* emitter = c.box ? static_cast<ParticaleEmmiter*>(MakeEmitter<ParticaleBoxEmmiter>())
                                      : MakeEmitter<ParticaleEmmiter>();
    // The changes come before the only Update, so that step already runs with them.
    c.setUp(*emitter);
    emitter->Update(c.dt, 0);
    EXPECT_EQ(Alive(*emitter).size(), c.alive) << c.what;
    c.check(*emitter);
    // The flag belongs to the whole scene. Left on, it would stop the emitters of later rows,
    // which are not active, from spawning.
    SceneManager::Instance().playing = false;
  }
  // A time between bursts below 0.01 s counts as 0.01 s: a second makes 100
  // bursts, and the value stays as written.
  for (float timeToSpawn : {0.0f, -1.0f, 1e-30f, nan}) {
    ParticaleEmmiter* emitter = MakeEmitter<ParticaleEmmiter>();
    emitter->spawn.TimeToSpawn = timeToSpawn;
    emitter->spawn.NumPerSpawn = 1;
    // Bursts at 0, 0.01 and so on up to 0.99 s make 100. Ending at 0.995 s keeps the step half a
    // period away from the next burst, so rounding cannot change the count.
    emitter->Update(0.995f, 0);
    EXPECT_EQ(Alive(*emitter).size(), 100u) << timeToSpawn;
    // NaN is unequal even to itself, so it needs its own test; for the other values the comparison
    // shows that the limit is applied in use and not written back.
    EXPECT_TRUE(emitter->spawn.TimeToSpawn == timeToSpawn || std::isnan(timeToSpawn));
  }
}

TEST_F(ParticaleEmmiterTest, PlayStartAndEndClearTheParticlesAndRestoreTheRampedValues) {
  ParticaleEmmiter* emitter = MakeEmitter<ParticaleEmmiter>();
  // Particles from before play have to exist first, or the check that BeginPlay clears them would
  // prove nothing.
  emitter->Update(1.0f, 0);
  ASSERT_FALSE(Alive(*emitter).empty());
  SceneManager::Instance().playing = true;
  emitter->BeginPlay();
  EXPECT_TRUE(Alive(*emitter).empty());
  const CommandArg color[] = {"0", "255", "0", "1"};
  emitter->HandleCommand("setColor", 4, color);
  const CommandArg power[] = {"0.5", "1"};
  emitter->HandleCommand("SETPOWER", 2, power);
  // Two seconds are enough for both changes to arrive at their targets, red 0 and power 0.5, so
  // the values read next are the final ones.
  emitter->Update(2.0f, 0);
  EXPECT_FLOAT_EQ(emitter->Color.r, 0.0f);
  EXPECT_FLOAT_EQ(emitter->Power, 0.5f);
  // Ending play clears the particles born during it and brings back the red and power of 1 that
  // stood before the commands.
  emitter->EndPlay();
  EXPECT_TRUE(Alive(*emitter).empty());
  EXPECT_FLOAT_EQ(emitter->Color.r, 1.0f);
  EXPECT_FLOAT_EQ(emitter->Power, 1.0f);
}

namespace {

// The shipped "Particals" on the offscreen device, a white picture as the
// texture, looking at the origin from 5 in front.
class ParticlesPixelTest : public test::ShippedEffectsDevice {
 protected:
  void SetUp() override {
    test::ShippedEffectsDevice::SetUp();
    // The base SetUp has to run first, since the effects are compiled on the device it prepares.
    // The texture is white so that the sampled colours come from the particle and not from the
    // picture.
    CompileShippedEffects({"Particals"});
    mkdir("Data/Textures", 0755);
    test::WriteFile("Data/Textures/white.bmp", SolidBmp(8, 8, 255, 255, 255));
    LookFrom(D3DXVECTOR3(0, 0, -5));
  }
  static void LookFrom(const D3DXVECTOR3& eye) {
    // The up vector is fixed at +Y, so the eye must not stand straight above or below the origin,
    // where the view would have no defined roll.
    D3DXVECTOR3 at(0, 0, 0), up(0, 1, 0);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  }
  // An emitter that spawns nothing, with one particle of edge 2 at the
  // origin half way through its life.
  ParticaleEmmiter* MakeOne() {
    ParticaleEmmiter* emitter = Make<ParticaleEmmiter>();
    snprintf(emitter->TexName.fileName, sizeof emitter->TexName.fileName, "white.bmp");
    // The texture name is written before this call, so the properties are applied with it in
    // place.
    emitter->ApplyProperties();
    emitter->spawn.NumPerSpawn = 0;
    // Equal first and final sizes keep the edge at 2 whatever the age; tests about size set them
    // apart again.
    emitter->spawn.InitSize = emitter->spawn.FinalSize = 2.0f;
    Particle& particle = emitter->particles[3];
    particle.alive = true;
    particle.life = 2.0f;
    particle.age = 1.0f;
    return emitter;
  }
  std::vector<uint32_t> Draw(ParticaleEmmiter* emitter) {
    BeginFrame(0xFF000000);
    emitter->Render(0.0f, ParticaleEmmiter::RenderLevel);
    return EndFrame();
  }
  // The particle's buffer as the last fill left it.
  static std::vector<ParticleVertex> Filled(ParticaleEmmiter* emitter) {
    emitter->FillVertices();
    // The pointer is good only while the buffer is locked, so the vertices are copied out before
    // the unlock. Only the drawn particles are taken, as the buffer may have room for more.
    const ParticleVertex* vertices =
        static_cast<const ParticleVertex*>(g_BufferManager.LockVertexBuffer(emitter->vertexBuffer));
    std::vector<ParticleVertex> copy(vertices,
                                     vertices + emitter->drawn * ParticaleEmmiter::VerticesPerParticle);
    g_BufferManager.UnlockVertexBuffer(emitter->vertexBuffer);
    return copy;
  }
};

}  // namespace

TEST_F(ParticlesPixelTest, SizeAndAlphaFollowTheAgeLifeAndWhenBlend) {
  struct Case {
    float age, life, whenBlend;
    float halfSize;
    int alpha;
  };
  // The edge runs from 1 to 3 over the life and half of it is stored: at 1.75 of 2 s it is 1 + 2 *
  // 0.875 = 2.75, so 1.375. WhenBlend is the share of the life spent fading, split between both
  // ends: 0.5 of 2 s gives ramps of 0.5 s, so an age of 0.1 s has alpha 0.2 * 255 = 51. Fractions
  // are cut off, 127.5 becoming 127.
  const Case cases[] = {
      {0.25f, 1.0f, 1.0f, 0.75f, 127},                                   // fading in over the first half
      {0.5f, 1.0f, 1.0f, 1.0f, 255},   {0.75f, 1.0f, 1.0f, 1.25f, 127},  // out over the second
      {0.5f, 2.0f, 0.5f, 0.75f, 255},  // full between the quarter-life ramps
      {0.1f, 2.0f, 0.5f, 0.55f, 51},   {1.75f, 2.0f, 0.5f, 1.375f, 127},
      {0.1f, 1.0f, 0.0f, 0.6f, 255},  // no fading at all
  };
  ParticaleEmmiter* emitter = MakeOne();
  emitter->spawn.InitSize = 1.0f;
  emitter->spawn.FinalSize = 3.0f;
  for (const Case& c : cases) {
    emitter->WhenBlend = c.whenBlend;
    emitter->particles[3].age = c.age;
    emitter->particles[3].life = c.life;
    const std::vector<ParticleVertex> vertices = Filled(emitter);
    // One particle is two triangles of three vertices. The loop then holds all six to the same
    // size and alpha.
    ASSERT_EQ(vertices.size(), 6u);
    for (const ParticleVertex& vertex : vertices) {
      EXPECT_NEAR(vertex.halfSize, c.halfSize, 1e-5f) << c.age << " of " << c.life;
      EXPECT_EQ(static_cast<int>(vertex.colour >> 24), c.alpha) << c.age << " of " << c.life;
    }
  }
}

TEST_F(ParticlesPixelTest, TheColourBytesTakeTheColourAloneOrTimesTheAlpha) {
  struct Case {
    bool useAlpha;
    float power;
    float age;
    D3DCOLOR colour;
  };
  // Without UseAlpha the colour is multiplied by the alpha including the power, and the product is
  // what gets limited: green 0.5 * 2 gives FF. Limiting the alpha to 1 first would give 7F. With
  // UseAlpha the power reaches only the alpha byte.
  const Case cases[] = {
      {false, 1.0f, 0.5f, 0x7F7F3F00},  // alpha 127.5: the colour (1, 0.5, 0) times it
      {true, 1.0f, 0.5f, 0x7FFF7F00},   // the colour itself
      {false, 2.0f, 1.0f, 0xFFFFFF00},  // power 2 stays full, never wraps
      {true, 2.0f, 1.0f, 0xFFFF7F00},
  };
  ParticaleEmmiter* emitter = MakeOne();
  emitter->Color = Color4(1.0f, 0.5f, 0.0f, 1.0f);
  for (const Case& c : cases) {
    emitter->UseAlpha = c.useAlpha;
    emitter->Power = c.power;
    emitter->particles[3].age = c.age;
    const std::vector<ParticleVertex> vertices = Filled(emitter);
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_EQ(vertices[0].colour, c.colour) << c.useAlpha << " " << c.power;
    // The fourth vertex keeps its corner as a sign beside the particle's centre, not as a finished
    // position.
    EXPECT_FLOAT_EQ(vertices[3].cornerX, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].centreX, 0.0f);
  }
}

// An edge of 2 at 5 from the eye under a 45 degree view spans about 31 of 64
// pixels, seen from in front or from the side.
TEST_F(ParticlesPixelTest, OneParticleLightsACameraFacingSquareOfItsSize) {
  ParticaleEmmiter* emitter = MakeOne();
  // Both eyes are 5 away, so the same pixels apply. A square fixed in the XY plane would be seen
  // edge on from the second eye and vanish.
  for (const D3DXVECTOR3& eye : {D3DXVECTOR3(0, 0, -5), D3DXVECTOR3(5, 0, 0)}) {
    LookFrom(eye);
    const std::vector<uint32_t> pixels = Draw(emitter);
    EXPECT_EQ(Green(At(pixels, 32, 32)), 255) << eye.x;
    // Half the edge is about 15.5 pixels. This point is 13 out on both axes, some 18 along the
    // diagonal, so a disc of that radius would miss it; the points 18 out along one axis must be
    // black.
    EXPECT_EQ(Green(At(pixels, 32 - 13, 32 + 13)), 255) << eye.x;
    EXPECT_EQ(Green(At(pixels, 32 + 18, 32)), 0) << eye.x;
    EXPECT_EQ(Green(At(pixels, 32, 32 + 18)), 0) << eye.x;
  }
}

TEST_F(ParticlesPixelTest, AFoggedTechniqueDimsTheParticleWithDistance) {
  ParticaleEmmiter* emitter = MakeOne();
  emitter->UseFog = true;
  emitter->fog_begin = 4.0f;
  emitter->fog_distance = 8.0f;
  // The first frame is seen from 5 away and the next from 7, both beyond the fog's start at 4.
  const int near = Green(At(Draw(emitter), 32, 32));
  LookFrom(D3DXVECTOR3(0, 0, -7));
  const int far = Green(At(Draw(emitter), 32, 32));
  EXPECT_LT(near, 250);
  EXPECT_GT(near, far + 50);
  EXPECT_GT(far, 0);
  emitter->UseFog = false;
  // The camera is still at 7, so full brightness here shows that the fog, and not the distance
  // itself, dimmed the earlier frame.
  EXPECT_EQ(Green(At(Draw(emitter), 32, 32)), 255) << "unfogged at the same distance";
}

// The buffer holds room for the most particles alive at once so far, in
// steps of 32, not the 2,400 vertices of every usable slot: the defaults (5
// every 0.75 s, living 0.75 to 1.25 s) need 32; 400 alive need them all.
TEST_F(ParticlesPixelTest, TheBufferHoldsTheParticlesAliveAtOnce) {
  ParticaleEmmiter* quiet = Make<ParticaleEmmiter>();
  EXPECT_EQ(-1, quiet->vertexBuffer) << "no buffer before anything is drawn";
  int most = 0;
  for (int frame = 0; frame < 100; ++frame) {
    // The 100 frames cover 5 s. The buffer is filled after every step because its room follows the
    // largest number seen at a fill.
    quiet->Update(0.05f, 0);
    quiet->FillVertices();
    most = std::max(most, quiet->drawn);
  }
  // Lives of up to 1.25 s outlast the 0.75 s between bursts, so two bursts overlap at times. More
  // than 5 drawn proves that, and up to 10 still fit in the first step of 32, or 192 vertices.
  EXPECT_GT(most, 5);
  EXPECT_EQ(32, quiet->bufferRoom);
  EXPECT_EQ(32u * ParticaleEmmiter::VerticesPerParticle,
            g_BufferManager.vertexBuffers[quiet->vertexBuffer].vertexCount);

  ParticaleEmmiter* busy = Make<ParticaleEmmiter>();
  busy->spawn.NumPerSpawn = 400;
  busy->spawn.MinTimeLife = busy->spawn.MaxTimeLife = 10.0f;
  busy->Update(0.1f, 0);
  busy->FillVertices();
  EXPECT_EQ(400, busy->drawn);
  // Steps of 32 would reach 416 particles; the room stops at the 400 that can be alive, which is
  // 2,400 vertices.
  EXPECT_EQ(static_cast<UINT>(ParticaleEmmiter::VertexCount),
            g_BufferManager.vertexBuffers[busy->vertexBuffer].vertexCount);
}

// The scene's sprite buffers hold 786,432 vertices: 327 emitters full of
// particles and 272 particles of the next; the one after spawns and draws
// nothing until an emitter goes away, and the bound is logged once.
TEST_F(ParticlesPixelTest, TheScenesBoundOnSpriteVerticesLeavesTheRestUndrawn) {
  // The log is opened before the first emitter, so the message about the bound lands in it.
  const std::string logPath = test::TempFolder() + "/sprites-log.txt";
  g_Log.Open(logPath.c_str());
  const size_t limit = SceneBudget::SpriteVertices().Limit();
  // 786,432 / 2,400 gives 327 full emitters with 1,632 vertices over, enough for 272 particles of
  // 6 vertices. Computed from the limit, the test follows if the limit changes.
  const int full = static_cast<int>(limit / ParticaleEmmiter::VertexCount);
  const int rest =
      static_cast<int>(limit % ParticaleEmmiter::VertexCount) / ParticaleEmmiter::VerticesPerParticle;
  std::vector<ParticaleEmmiter*> emitters;
  for (int i = 0; i < full + 2; ++i) {
    ParticaleEmmiter* emitter = Make<ParticaleEmmiter>();
    emitter->spawn.NumPerSpawn = 400;
    emitter->spawn.MinTimeLife = emitter->spawn.MaxTimeLife = 10.0f;
    emitter->Update(0.1f, 0);
    emitter->FillVertices();
    emitters.push_back(emitter);
  }
  EXPECT_EQ(400, emitters[full - 1]->drawn);
  EXPECT_EQ(rest, emitters[full]->drawn);
  EXPECT_EQ(0, emitters[full + 1]->drawn);
  // Spawning itself is held back: no invisible particles are kept alive beyond the budget.
  EXPECT_TRUE(Alive(*emitters[full + 1]).empty());
  EXPECT_EQ(rest, static_cast<int>(Alive(*emitters[full]).size()));
  EXPECT_EQ(limit, SceneBudget::SpriteVertices().InUse());
  // This returns 2,400 vertices. The partly filled emitter goes first and takes 128 more particles
  // to reach 400; what remains lets the empty one draw some.
  emitters[0]->Release();
  for (int i = full; i < full + 2; ++i) {
    emitters[i]->Update(1.0f, 0);
    emitters[i]->FillVertices();
  }
  EXPECT_EQ(400, emitters[full]->drawn);
  EXPECT_GT(emitters[full + 1]->drawn, 0);
  // The log is closed before it is read back, so what was written is in the file.
  g_Log.Close();
  const std::string log = test::ReadFile(logPath);
  const size_t line = log.find("sprite particle vertices");
  EXPECT_NE(std::string::npos, line) << log;
  // Searching again from just past the first find shows that the message is not repeated for each
  // emitter or frame that meets the bound.
  EXPECT_EQ(std::string::npos, log.find("sprite particle vertices", line + 1)) << log;
}
