// Feeds arbitrary bytes to the scene reader as a scene file through every
// registered node and extension type, without a device: the scene loads,
// runs a few updates out of play, in play and out again, and saves; what
// was saved must load and save again to the same file. The local clock
// stands still, so the clocks turn their hands alike on every load.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/ModelManager.h"
#include "nodes/NodeTypes.h"
#include "scene/SceneManager.h"

namespace {

const float kStep = 0.25f;
const int kSteps = 3;

std::string TempPath(const char* name) {
  const char* folder = getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/" + name + std::to_string(getpid()) + ".xml";
}

std::string ReadAll(const std::string& path) {
  std::string bytes;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) abort();
  char chunk[4096];
  size_t count;
  while ((count = fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, count);
  fclose(file);
  return bytes;
}

void Run(SceneManager& scene) {
  for (int i = 0; i < kSteps; ++i) scene.Update(kStep);
  scene.StartPlay();
  for (int i = 0; i < kSteps; ++i) scene.Update(kStep);
  scene.StopPlay();
  scene.Update(kStep);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool started = false;
  SceneManager& scene = SceneManager::Instance();
  if (!started) {
    g_ModelManager.quiet = true;
    const LocalClockMoment moment = {2024, 12, 20, 15, 30, 0};
    SetLocalClockOverride(&moment);
    RegisterSceneTypes();
    scene.Init();
    started = true;
  }
  static const std::string input = TempPath("node-scene-in-");
  static const std::string saved = TempPath("node-scene-saved-");
  static const std::string again = TempPath("node-scene-again-");
  FILE* file = fopen(input.c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  if (scene.LoadScene(input.c_str()) == S_OK) {
    Run(scene);
    if (scene.SaveScene(saved.c_str()) != S_OK) abort();
    scene.Clear();
    if (scene.LoadScene(saved.c_str()) != S_OK) abort();
    if (scene.SaveScene(again.c_str()) != S_OK) abort();
    if (ReadAll(saved) != ReadAll(again)) abort();
  }
  scene.Clear();
  return 0;
}
