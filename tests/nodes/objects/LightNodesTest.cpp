#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/RenderDevice.h"
#include "nodes/objects/AmbientLight.h"
#include "nodes/objects/DirectionLight.h"
#include "nodes/objects/PointLight.h"
#include "platform/system/System.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/support/TestSupport.h"

namespace {

// Lights made through their descriptors, as the scene reader makes them, and
// released at the end of the test so the render queue starts empty each time.
class LightNodesTest : public ::testing::Test {
 protected:
  template <class T>
  T* Make() {
    T* light = static_cast<T*>(T::Descriptor()->Create());
    made_.push_back(light);
    return light;
  }
  void TearDown() override {
    for (SceneNode* node : made_) DestroyNode(node);
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  }
  // One frame walk, after the lists of the last frame were emptied.
  void RenderFrame() {
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
    SceneManager::Instance().Render(0.0f, false);
  }

  test::MessageBoxLog boxes_;  // the marker meshes are not in this test's folder

 private:
  std::vector<SceneNode*> made_;
};

}  // namespace

TEST_F(LightNodesTest, EachTypeHandsOverItsLightRecord) {
  Make<DirectionLight>();  // unturned
  DirectionLight* turned = Make<DirectionLight>();
  D3DXMatrixRotationY(&turned->rotation, D3DX_PI / 2);
  turned->power = 0.25f;
  PointLight* point = Make<PointLight>();
  point->SetPosition(1.0f, 2.0f, 3.0f);
  point->power = 0.5f;
  AmbientLight* ambient = Make<AmbientLight>();
  RenderFrame();

  LightRecord light;
  g_RenderDevice.GetAmbientLight(light);
  EXPECT_FLOAT_EQ(light.r, 0.2f);
  EXPECT_FLOAT_EQ(light.a, 1.0f);

  ASSERT_EQ(g_RenderDevice.GetDirectionalLightCount(), 2);
  g_RenderDevice.GetDirectionalLight(light, 0);
  EXPECT_FLOAT_EQ(light.directionZ, -1.0f);
  EXPECT_FLOAT_EQ(light.a, 1.0f);
  g_RenderDevice.GetDirectionalLight(light, 1);
  // The node's -Z axis turned a quarter about Y points along -X.
  EXPECT_NEAR(light.directionX, -1.0f, 1e-6f);
  EXPECT_NEAR(light.directionZ, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(light.a, 0.25f);

  ASSERT_EQ(g_RenderDevice.GetPointLightCount(), 1);
  g_RenderDevice.GetPointLight(light, 0);
  EXPECT_FLOAT_EQ(light.range, 10.01f);
  EXPECT_FLOAT_EQ(light.a, 0.5f);
  EXPECT_FLOAT_EQ(light.positionY, 2.0f);
  EXPECT_EQ(NamedGroups::Instance().Find("AmbientLight")->members.front(), ambient);
}

TEST_F(LightNodesTest, HiddenLightsAddNothingAndTheLaterAmbientWins) {
  PointLight* hidden = Make<PointLight>();
  hidden->SetVisible(false);
  AmbientLight* first = Make<AmbientLight>();
  AmbientLight* second = Make<AmbientLight>();
  first->color = Color4(1, 0, 0, 1);
  second->color = Color4(0, 0, 1, 1);
  RenderFrame();

  EXPECT_EQ(g_RenderDevice.GetPointLightCount(), 0);
  LightRecord light;
  g_RenderDevice.GetAmbientLight(light);
  EXPECT_EQ(light.b, 1.0f);
  EXPECT_EQ(light.r, 0.0f);
}

TEST_F(LightNodesTest, FlickerWavesWithinItsDepthAndSteadiesWithoutOne) {
  CrtSrand(7);
  PointLight* light = Make<PointLight>();
  light->Fickering = true;
  float lowest = 1.0f;
  for (int frame = 0; frame < 2000; ++frame) {
    light->Update(0.02f, 0);
    lowest = std::min(lowest, light->flickerValue);
    ASSERT_GE(light->flickerTarget, 0.5f);
    ASSERT_LE(light->flickerTarget, 1.0f);
  }
  EXPECT_LT(lowest, 0.8f);

  light->Flick_delta = 0.0f;
  light->Flick_time = 0.0f;  // a rate of 1/0 must not turn the value into NaN
  for (int frame = 0; frame < 100; ++frame) light->Update(0.02f, 0);
  EXPECT_EQ(light->flickerValue, 1.0f);
}
