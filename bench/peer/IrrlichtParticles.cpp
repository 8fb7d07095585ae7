// The particle benchmark's peer: the same work in Irrlicht 1.8 on its OpenGL
// driver. Eight particle systems, each emitting 400 particles a second from
// a point that live just under a second, 400 alive, fading out by age; billboards of edge 0.6 with a 64 x 64
// soft spot made in memory, blended source alpha and one without depth writes; the camera, window size and
// vsync (off) of ours, and its fixed step of 1/60 s a frame. After two
// seconds of warm-up it times the frames and
// prints, one per line: "frame_ms <median>", "particles <median>" (from the
// driver's primitives of each frame, two a particle) and
// "renderer <GL_RENDERER>".
// Usage: peer_irrlicht_particles <frames> <width> <height>
#include <GL/gl.h>
#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace irr;

namespace {

const int kSystems = 8;
const u32 kPerSecond = 400;
// Just under a second: 60 frames' particles, 400 at 400 a second.
const u32 kLifeMs = 984;
const f32 kEdge = 0.6f;
const u32 kSpotSize = 64;
const int kWarmUpFrames = 120;
// The systems run on a virtual clock that moves 1/60 s a frame, as ours do,
// whatever the frame rate: 400 a second then keep 400 alive.
const f64 kFrameMs = 1000.0 / 60.0;

// White, falling off as the square of the distance from the centre.
video::ITexture* MakeSpot(video::IVideoDriver* driver) {
  video::IImage* image =
      driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<u32>(kSpotSize, kSpotSize));
  const f32 centre = (kSpotSize - 1) / 2.0f;
  for (u32 y = 0; y < kSpotSize; ++y) {
    for (u32 x = 0; x < kSpotSize; ++x) {
      const f32 distance = std::hypot(x - centre, y - centre) / (kSpotSize / 2.0f);
      const f32 fall = std::max(0.0f, 1.0f - distance);
      const u32 level = static_cast<u32>(fall * fall * 255.0f);
      image->setPixel(x, y, video::SColor(255, level, level, level));
    }
  }
  video::ITexture* texture = driver->addTexture("spot", image);
  image->drop();
  return texture;
}

void AddSystem(scene::ISceneManager* scene, video::ITexture* spot, int index) {
  scene::IParticleSystemSceneNode* system = scene->addParticleSystemSceneNode(false);
  system->setPosition(core::vector3df(-14.0f + 4.0f * index, 0.0f, 0.0f));
  // Speed 3 units a second upward, into a cone of 30 degrees, from a point:
  // a box emitter of no size, since the point emitter makes at most one
  // particle a frame.
  const f32 point = 0.001f;
  scene::IParticleEmitter* emitter = system->createBoxEmitter(
      core::aabbox3df(-point, -point, -point, point, point, point), core::vector3df(0.0f, 0.003f, 0.0f),
      kPerSecond, kPerSecond, video::SColor(255, 255, 255, 255), video::SColor(255, 255, 255, 255), kLifeMs,
      kLifeMs, 30, core::dimension2df(kEdge, kEdge), core::dimension2df(kEdge, kEdge));
  system->setEmitter(emitter);
  emitter->drop();
  scene::IParticleAffector* fade =
      system->createFadeOutParticleAffector(video::SColor(0, 0, 0, 0), kLifeMs / 2);
  system->addAffector(fade);
  fade->drop();
  video::SMaterial& material = system->getMaterial(0);
  material.Lighting = false;
  material.ZWriteEnable = false;
  material.setTexture(0, spot);
  material.MaterialType = video::EMT_ONETEXTURE_BLEND;
  material.MaterialTypeParam =
      video::pack_textureBlendFunc(video::EBF_SRC_ALPHA, video::EBF_ONE, video::EMFN_MODULATE_1X,
                                   video::EAS_TEXTURE | video::EAS_VERTEX_COLOR);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: peer_irrlicht_particles <frames> <width> <height>\n");
    return 2;
  }
  const int frames = atoi(argv[1]);
  SIrrlichtCreationParameters parameters;
  parameters.DriverType = video::EDT_OPENGL;
  parameters.WindowSize = core::dimension2d<u32>(atoi(argv[2]), atoi(argv[3]));
  parameters.Bits = 32;
  parameters.ZBufferBits = 24;
  parameters.Vsync = false;
  IrrlichtDevice* device = createDeviceEx(parameters);
  if (!device || frames <= 0) return 1;
  video::IVideoDriver* driver = device->getVideoDriver();
  scene::ISceneManager* scene = device->getSceneManager();
  video::ITexture* spot = MakeSpot(driver);
  for (int i = 0; i < kSystems; ++i) AddSystem(scene, spot, i);
  scene::ICameraSceneNode* camera =
      scene->addCameraSceneNode(nullptr, core::vector3df(0, 4, -30), core::vector3df(0, 0, 0));
  camera->setFOV(45.0f * core::DEGTORAD);
  camera->setNearValue(0.5f);
  camera->setFarValue(100.0f);
  camera->setAspectRatio(static_cast<f32>(parameters.WindowSize.Width) / parameters.WindowSize.Height);

  ITimer* timer = device->getTimer();
  timer->stop();
  timer->setTime(0);
  int frameIndex = 0;
  auto frame = [&]() {
    device->run();
    timer->setTime(static_cast<u32>(++frameIndex * kFrameMs + 0.5));
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    scene->drawAll();
    driver->endScene();
    glFinish();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  std::vector<double> times;
  std::vector<u32> counts;
  for (int i = 0; i < frames; ++i) {
    const auto before = std::chrono::steady_clock::now();
    frame();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    counts.push_back(driver->getPrimitiveCountDrawn(0) / 2);
  }
  std::sort(times.begin(), times.end());
  std::sort(counts.begin(), counts.end());
  printf("frame_ms %.4f\n", times[times.size() / 2]);
  printf("particles %u\n", counts[counts.size() / 2]);
  printf("renderer %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  fflush(stdout);
  device->drop();
  return 0;
}
