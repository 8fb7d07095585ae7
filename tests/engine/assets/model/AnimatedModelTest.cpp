#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/AnimController.h"
#include "engine/assets/AnimGraphCache.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "platform/system/System.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/SkinEffect.h"
#include "tests/support/TestSupport.h"

namespace {

const D3DCOLOR kBackground = 0xFF000080;

// The column stands 2 high with its joint at its centre; placed at the
// origin, the joint sits there and the upper half bends about Z.
class AnimatedModelTest : public test::OffscreenDevice {
 protected:
  void SetUp() override {
    test::OffscreenDevice::SetUp();
    std::string meshes = CurrentFolder() + "/Data/Meshes/";
    std::string shaders = CurrentFolder() + "/Data/Shaders/EMD/";
    ASSERT_TRUE(CreateFolders(meshes) && CreateFolders(shaders));
    for (const char* file : {"Column.EMD", "Column.eap", "Bend.ESA", "Rest.ESA", "Sway.EFA"}) {
      test::WriteFile(meshes + file, test::ReadFile(std::string(DEMO_MESHES) + "/" + file));
    }
    test::WriteFile(shaders + "Skin.fx", test::kSkinEffect);
    g_EffectManager.Init(nullptr);
    effect_ = g_EffectManager.Find("Skin");
    model_ = g_ModelManager.Load("Column.EMD", "Data/Meshes/");
    mesh_ = g_ModelManager.GetMesh(model_);
    ASSERT_NE(nullptr, mesh_);
    g_AnimGraphCache.Load("Column.eap", "Data/Meshes/", &controller_);
    mesh_->SetAnimController(&controller_);
    mesh_->SetPosition(0, 0, 0);
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  }

  // Plays node `node` from its start for `seconds`, then draws.
  std::vector<uint32_t> DrawAt(const char* node, float seconds) {
    controller_.Transition(controller_.FindNode(node), 0.0f);
    controller_.Update(seconds);
    D3DXMATRIX view, projection;
    g_RenderDevice.GetViewMatrix(view);
    g_RenderDevice.GetProjectionMatrix(projection);
    g_EffectManager.SetMatrix(effect_, "matWorldViewProj", mesh_->world * view * projection);
    BeginFrame(kBackground);
    mesh_->RenderWithEffect(effect_, "RenderEMD", false, 0);
    return EndFrame();
  }

  // The pixel where a world point of the z = 0 plane shows.
  static uint32_t PixelAt(const std::vector<uint32_t>& pixels, float x, float y) {
    float half = 5.0f * std::tan(D3DXToRadian(22.5f));
    int column = static_cast<int>((x / half + 1.0f) * Width / 2),
        row = static_cast<int>((1.0f - y / half) * Height / 2);
    return pixels[row * Width + column];
  }

  EffectHandle effect_;
  ModelHandle model_;
  EmdMesh* mesh_ = nullptr;
  AnimController controller_;
};

}  // namespace

TEST_F(AnimatedModelTest, TheBendPosesTheUpperHalfAtEachTime) {
  ASSERT_GE(effect_.index, 0) << "the shipped effect Skin did not build";
  // Upright at the start: the upper half covers the axis, nothing left of it.
  std::vector<uint32_t> upright = DrawAt("Bend", 0.0f);
  EXPECT_NE(kBackground, PixelAt(upright, 0.0f, 0.8f));
  EXPECT_NE(kBackground, PixelAt(upright, 0.0f, -0.8f));
  EXPECT_EQ(kBackground, PixelAt(upright, -0.52f, 0.3f));
  // Half way through the 2 s bend the upper half leans 60 degrees to the
  // left: along the leaning axis 0.6 up from the joint is (-sin 60, cos 60) x 0.6.
  std::vector<uint32_t> bent = DrawAt("Bend", 1.0f);
  EXPECT_EQ(kBackground, PixelAt(bent, 0.0f, 0.8f));
  EXPECT_NE(kBackground, PixelAt(bent, -0.52f, 0.3f));
  EXPECT_NE(kBackground, PixelAt(bent, 0.0f, -0.8f)) << "the lower half keeps still";
  // The tip locator follows its bone: (0, 2, 0) in the mesh, the joint at the origin.
  D3DXMATRIX tip;
  mesh_->GetLocatorMatrixByName("Tip", &tip);
  EXPECT_NEAR(-std::sin(D3DXToRadian(60.0f)), tip._41, 1e-4f);
  EXPECT_NEAR(std::cos(D3DXToRadian(60.0f)), tip._42, 1e-4f);
}

TEST_F(AnimatedModelTest, TheSwayRewritesThePointsAndDrawsUnskinned) {
  ASSERT_GE(effect_.index, 0) << "the shipped effect Skin did not build";
  ASSERT_TRUE(controller_.Play("sway"));
  // A quarter into the 2 s sway the top has moved its full 0.4 to the right.
  std::vector<uint32_t> swayed = DrawAt("Sway", 0.5f);
  EXPECT_NE(kBackground, PixelAt(swayed, 0.5f, 0.9f));
  EXPECT_EQ(kBackground, PixelAt(swayed, -0.2f, 0.9f));
  EXPECT_NE(kBackground, PixelAt(swayed, -0.1f, -0.9f)) << "the foot hardly moves";
}
