// Feeds arbitrary bytes to the scene reader as a scene file, through the test
// node and extension types (a parameter of every kind); whatever loads must
// save and load again.
#include <tinyxml.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scene/SceneManager.h"
#include "tests/support/scene/TestTypes.h"

namespace {

std::string TempPath(const char* name) {
  const char* folder = getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/" + name + std::to_string(getpid()) + ".xml";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  test::RegisterTestTypes();
  static const std::string input = TempPath("scene-fuzz-in-");
  static const std::string output = TempPath("scene-fuzz-out-");
  FILE* file = fopen(input.c_str(), "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  SceneManager& scene = SceneManager::Instance();
  if (scene.LoadScene(input.c_str()) == S_OK) {
    size_t loaded = scene.Objects().size() + scene.Controllers().size();
    if (scene.SaveScene(output.c_str()) != S_OK) abort();
    scene.Clear();
    if (scene.LoadScene(output.c_str()) != S_OK) abort();
    if (scene.Objects().size() + scene.Controllers().size() != loaded) abort();
  }
  scene.Clear();
  return 0;
}
