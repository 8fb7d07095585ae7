// Our terrain beside Irrlicht's terrain scene node, in one process under
// Xvfb on the same GL driver (so with equal driver thread counts): the same
// 257 x 257 heights (handed to Irrlicht as a 32-bit float RAW height map),
// windows of the same size, the same camera path, two textures (our two
// layers; Irrlicht's colour and detail map), an ambient and two directional
// lights and linear fog. Every Irrlicht patch stays at full detail, checked
// first by its drawn-primitive count, so both draw 2 x 256 x 256 triangles.
// Prints ours over Irrlicht's as the median of interleaved pairs with its
// spread. Run it under xvfb-run.
#include <SDL.h>
#include <irrlicht.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/TerrainBenchScene.h"

// Last: the X headers define names such as None and Bool.
#include <GL/glx.h>

namespace {

using namespace irr;

const int kCheckedFrames = 60;
const u32 kTriangles = 2 * 256 * 256;
const float kFieldOfView = 60.0f;
const float kNear = 0.5f, kFar = 1000.0f;
const float kFogDistance = 300.0f;
const float kAmbient = 0.2f;
const float kLightAngles[] = {2.6f, 3.6f};
const float kDegreesPerRadian = 57.29578f;

// The camera path: a slow sway in front of the terrain that keeps all of it
// ahead of the camera.
core::vector3df EyeAt(int frame) {
  const float t = static_cast<float>(frame);
  return {40.0f * std::sin(t * 0.05f), 40.0f + 10.0f * std::sin(t * 0.03f),
          -150.0f - 20.0f * std::sin(t * 0.02f)};
}

struct OurSide {
  bench::TerrainBenchScene scene;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int frame = 0;

  bool Start() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!scene.Prepare({"Terra"}, 2, test::VideoDriver::FromEnvironment)) return false;
    window = SDL_GL_GetCurrentWindow();
    context = SDL_GL_GetCurrentContext();
    if (!window || !context) return false;
    SDL_SetWindowTitle(window, "Tessary terrain");
    SDL_ShowWindow(window);
    scene.terrain->fgDistance = kFogDistance;
    g_RenderDevice.SetPerspective(kFieldOfView, kNear, kFar);
    return scene.terrain->chunks[0].baseCount == static_cast<int>(kTriangles);
  }

  // SDL skips a make-current it believes done, and Irrlicht's own binding
  // passes it by: releasing first makes it bind again.
  void MakeCurrent() {
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_MakeCurrent(window, context);
  }

  void Frame() {
    MakeCurrent();
    const core::vector3df eye = EyeAt(frame++);
    const D3DXVECTOR3 from(eye.X, eye.Y, eye.Z), at(0, 0, 0), up(0, 1, 0);
    g_RenderDevice.SetCamera(from, at, up);
    scene.DrawFrame();
  }
};

struct IrrlichtSide {
  IrrlichtDevice* device = nullptr;
  video::IVideoDriver* driver = nullptr;
  scene::ISceneManager* scene = nullptr;
  scene::ICameraSceneNode* camera = nullptr;
  // Irrlicht's binding as it leaves it after creation (its drawable is a
  // GLX window of its own, not the X window it exposes).
  Display* display = nullptr;
  GLXDrawable drawable = 0;
  GLXContext context = nullptr;
  int frame = 0;

  bool Start(const bench::TerrainBenchScene& ours) {
    device = createDevice(
        video::EDT_OPENGL,
        core::dimension2d<u32>(bench::TerrainBenchScene::Width, bench::TerrainBenchScene::Height), 32, false,
        false, false);
    if (!device) return false;
    display = glXGetCurrentDisplay();
    drawable = glXGetCurrentDrawable();
    context = glXGetCurrentContext();
    device->setWindowCaption(L"Irrlicht terrain");
    driver = device->getVideoDriver();
    scene = device->getSceneManager();
    scene::ITerrainSceneNode* terrain = MakeTerrain(ours);
    if (!terrain) return false;
    MakeLights(ours);
    camera = scene->addCameraSceneNode(nullptr, EyeAt(0), core::vector3df(0, 0, 0));
    camera->setFOV(kFieldOfView / kDegreesPerRadian);
    camera->setNearValue(kNear);
    camera->setFarValue(kFar);
    driver->setFog(video::SColor(255, 128, 128, 128), video::EFT_FOG_LINEAR, 0.0f, kFogDistance, 0.0f, true);
    return HeightsMatch(terrain, ours) && EveryPatchAtFullDetail();
  }

  void MakeCurrent() { glXMakeCurrent(display, drawable, context); }

  void Frame() {
    MakeCurrent();
    device->run();
    camera->setPosition(EyeAt(frame++));
    camera->setTarget(core::vector3df(0, 0, 0));
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    scene->drawAll();
    driver->endScene();
    glFinish();
  }

  void Stop() {
    if (device) device->drop();
  }

 private:
  // Irrlicht's grid starts at its node's position and runs along +x and +z;
  // ours is centred, with row 0 at the far edge, so the file holds our
  // points column by column from the near edge.
  scene::ITerrainSceneNode* MakeTerrain(const bench::TerrainBenchScene& ours) {
    const int points = bench::TerrainBenchScene::Points;
    std::vector<float> heights;
    for (int c = 0; c < points; ++c)
      for (int r = points - 1; r >= 0; --r) heights.push_back(ours.terrain->Cell(c, r).Height);
    io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(
        heights.data(), static_cast<s32>(heights.size() * sizeof(float)), "heights.raw");
    const float half = bench::TerrainBenchScene::Size / 2;
    scene::ITerrainSceneNode* terrain = scene->addTerrainSceneNode(
        nullptr, nullptr, -1, core::vector3df(-half, 0, -half), core::vector3df(0, 0, 0),
        core::vector3df(1, 1, 1), video::SColor(255, 255, 255, 255), 1, scene::ETPS_17, 0, true);
    const bool loaded = terrain && terrain->loadHeightMapRAW(file, 32, true, true, points);
    file->drop();
    if (!loaded) return nullptr;
    terrain->setMaterialFlag(video::EMF_LIGHTING, true);
    terrain->setMaterialFlag(video::EMF_FOG_ENABLE, true);
    terrain->setMaterialTexture(0, driver->getTexture("Data/Textures/Terra/Sand.bmp"));
    terrain->setMaterialTexture(1, driver->getTexture("Data/Textures/Terra/Grass.bmp"));
    terrain->setMaterialType(video::EMT_DETAIL_MAP);
    terrain->scaleTexture(1.0f, 20.0f);
    return terrain;
  }

  // Our lights shine along their +Y axis.
  void MakeLights(const bench::TerrainBenchScene& ours) {
    scene->setAmbientLight(video::SColorf(kAmbient, kAmbient, kAmbient, 1.0f));
    for (float angle : kLightAngles) {
      D3DXMATRIX turn;
      D3DXMatrixRotationX(&turn, angle);
      const core::vector3df travel(turn._21, turn._22, turn._23);
      scene::ILightSceneNode* light = scene->addLightSceneNode(nullptr, core::vector3df(0, 0, 0));
      light->setLightType(video::ELT_DIRECTIONAL);
      light->setRotation(travel.getHorizontalAngle());
    }
  }

  static bool HeightsMatch(scene::ITerrainSceneNode* terrain, const bench::TerrainBenchScene& ours) {
    terrain->updateAbsolutePosition();
    for (float x : {-100.0f, -3.0f, 50.0f}) {
      for (float z : {-90.0f, 7.0f, 120.0f}) {
        if (std::fabs(terrain->getHeight(x, z) - ours.terrain->GetHeightAt(x, z)) > 0.05f) {
          printf("Irrlicht's height at %.0f, %.0f is %.3f, ours %.3f\n", x, z, terrain->getHeight(x, z),
                 ours.terrain->GetHeightAt(x, z));
          return false;
        }
      }
    }
    return true;
  }

  bool EveryPatchAtFullDetail() {
    for (int i = 0; i < kCheckedFrames; ++i) {
      Frame();
      if (driver->getPrimitiveCountDrawn() != kTriangles) {
        printf("Irrlicht drew %u triangles on frame %i, not %u\n", driver->getPrimitiveCountDrawn(), i,
               kTriangles);
        return false;
      }
    }
    frame = 0;
    return true;
  }
};

OurSide* g_ours = nullptr;
IrrlichtSide* g_peer = nullptr;

void OurFrame() { g_ours->Frame(); }

void IrrlichtFrame() { g_peer->Frame(); }

void OurTerrainFrames(benchmark::State& state) {
  if (!g_peer) return state.SkipWithError("no display, device, effect or Irrlicht terrain");
  OurFrame();
  for (auto _ : state) OurFrame();
}

void IrrlichtTerrainFrames(benchmark::State& state) {
  if (!g_peer) return state.SkipWithError("no display, device, effect or Irrlicht terrain");
  IrrlichtFrame();
  for (auto _ : state) IrrlichtFrame();
}

}  // namespace

int main(int argc, char** argv) {
  static OurSide ours;
  static IrrlichtSide peer;
  if (ours.Start()) {
    g_ours = &ours;
    if (peer.Start(ours.scene)) g_peer = &peer;
  }
  const char* threads = getenv("LP_NUM_THREADS");
  printf("llvmpipe threads: %s (one process, so the same for both)\n", threads ? threads : "driver default");
  RatioReporter ratios;
  ratios.AddPair("257 x 257-point terrain, ours beside Irrlicht's terrain node (target at most 1.0x)",
                 {"OurTerrainFrames", OurTerrainFrames}, {"IrrlichtTerrainFrames", IrrlichtTerrainFrames},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  peer.Stop();
  ours.scene.Release();
  return g_peer ? 0 : 1;
}
