// The camera cross-fade on a real device (SDL's offscreen driver): the last
// frame before a cut, kept as the post-effect chain keeps it, drawn over the
// new view and read back half-way through the fade.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/assets/PostEffectRegistry.h"
#include "engine/render/TextureManager.h"
#include "nodes/logic/SaverController.h"
#include "nodes/logic/StaticCamera.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/support/OffscreenDevice.h"

namespace {

class SaverControllerPixelTest : public test::OffscreenDevice {
 protected:
  void SetUp() override {
    OffscreenDevice::SetUp();
    g_ModelManager.quiet = true;
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    g_PostEffectRegistry.CreateTargets();
    // The saver's stage 0: texture times vertex colour, alpha included.
    Device()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    Device()->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    Device()->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    for (int i = 0; i < 2; ++i) {
      StaticCamera* camera = static_cast<StaticCamera*>(StaticCamera::Descriptor()->Create());
      camera->time = 0.5f;
      cameras.push_back(camera);
    }
    controller = static_cast<SaverController*>(SaverController::Descriptor()->Create());
    SceneManager::Instance().playing = true;
    controller->BeginPlay();
  }
  void TearDown() override {
    SceneManager::Instance().playing = false;
    DestroyNode(controller);
    for (SceneNode* camera : cameras) DestroyNode(camera);
    g_TextureManager.ReleaseAll();
    OffscreenDevice::TearDown();
  }
  // One frame as the saver runs it: update, the view, the fade, then the
  // chain's copy of the finished frame.
  std::vector<uint32_t> Frame(D3DCOLOR view, float dt) {
    controller->Update(dt, 0);
    for (SceneNode* camera : cameras) camera->Update(dt, 0);
    BeginFrame(view);
    controller->Render(dt, 23);
    g_TextureManager.CopyBackBuffer(g_PostEffectRegistry.SceneTargetIndex());
    return EndFrame();
  }
  std::vector<SceneNode*> cameras;
  SaverController* controller = nullptr;
};

TEST_F(SaverControllerPixelTest, TheCutFadesFromTheLastFrameToTheNewView) {
  const float dt = 0.1f;
  std::vector<uint32_t> pixels = Frame(0xFFFF0000, dt);
  EXPECT_EQ(controller->fade, 0) << "no cross-fade at the first item";
  int frames = 0;
  while (controller->fade == 0 && frames++ < 20) pixels = Frame(0xFFFF0000, dt);
  ASSERT_GT(controller->fade, 0) << "the second item never started";
  // The second camera then stays for the rest of the test.
  for (SceneNode* camera : cameras) static_cast<StaticCamera*>(camera)->timeLeft = 100;
  // From the cut the new view is blue; one second later the fade is half-way.
  for (int i = 0; i < 10; ++i) pixels = Frame(0xFF0000FF, dt);
  EXPECT_NEAR(controller->fade, 0.5f, 0.051f);
  const uint32_t centre = pixels[(Height / 2) * Width + Width / 2];
  EXPECT_NEAR(Red(centre), 128, 20);
  EXPECT_NEAR(Blue(centre), 128, 20);
  EXPECT_EQ(Green(centre), 0);
  // Two seconds after the cut only the new view remains.
  for (int i = 0; i < 11; ++i) pixels = Frame(0xFF0000FF, dt);
  EXPECT_EQ(controller->fade, 0);
  EXPECT_EQ(pixels[(Height / 2) * Width + Width / 2] & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
