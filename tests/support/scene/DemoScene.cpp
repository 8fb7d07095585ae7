/*
 * Brings up the device, the content managers and the scene types in that order, then loads the
 * scene through the SceneManager. UnloadDemoScene clears the scene first, while sound and device
 * still run. It all works on process-wide state, so one demo scene is held at a time.
 */
#include "tests/support/scene/DemoScene.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/assets/AnimGraphCache.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/NodeTypes.h"
#include "platform/system/System.h"
#include "scene/SceneManager.h"
#include "tests/support/device/EngineDevice.h"

namespace test {

bool LoadDemoScene(const std::string& workingFolder, const std::string& saverExecutable) {
  if (chdir(workingFolder.c_str()) != 0 || !StartEngineDevice(640, 480)) return false;
  g_TextureManager.Init(g_RenderDevice.presentParameters.BackBufferFormat, nullptr);
  g_TextureManager.SetPacked(false);
  g_EffectManager.packed = false;
  g_EffectManager.Init(nullptr);
  g_ModelManager.quiet = true;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The module path points at the saver just while the sound manager starts, and is reset so that
  // later resource lookups do not go there.
  SetResourceModulePath(saverExecutable.c_str());
  g_SoundManager.Init(nullptr);
  SetResourceModulePath(nullptr);
  RegisterSceneTypes();
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  // This relative path depends on the chdir above.
  return scene.LoadScene("Data/Scene.xml") == S_OK;
}

void UnloadDemoScene() {
  SceneManager::Instance().Clear();
  g_SoundManager.Shutdown();
  StopEngineDevice();
}

}  // namespace test
