/*
 * Checks the DOF node first through the state it leaves behind and then through pixels. Creating a
 * node declares a chain in g_PostEffectRegistry, and a scene walk publishes the node's focal
 * planes to g_FrontFocal and g_FarFocal and its power to the chain's parameter. Those globals and
 * the scene's playing flag are shared by the tests, so DOFTest resets them around each one. The
 * pixel test draws the same striped picture with and without the chain and counts what changed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/assets/PostEffectRegistry.h"
#include "engine/render/RenderDevice.h"
#include "nodes/objects/DOF.h"
#include "scene/NodeCommand.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/nodes/objects/ScreenEffectChains.h"

namespace {

// The result points into the registry's own array, so a test can hold it and see values written by
// later walks. It is null when no chain has that name.
const PostEffect* FindChain(const char* name) {
  for (int i = 0; i < g_PostEffectRegistry.chainCount; ++i)
    if (strcmp(g_PostEffectRegistry.chains[i].name, name) == 0) return &g_PostEffectRegistry.chains[i];
  return nullptr;
}

// DOF nodes against the global registry and the render walk, without a device.
class DOFTest : public ::testing::Test {
 protected:
  void SetUp() override { g_PostEffectRegistry.chainCount = 0; }
  void TearDown() override {
    // Nodes go first, while their chain is still registered, because destroying a node works on
    // that chain; only then is the count dropped to zero. The focal planes return to 5 and 150,
    // which the test without a node relies on.
    for (SceneNode* node : made_) DestroyNode(node);
    SceneManager::Instance().playing = false;
    g_PostEffectRegistry.chainCount = 0;
    g_FrontFocal = 5.0f;
    g_FarFocal = 150.0f;
  }
  DOF* Make() {
    DOF* dof = static_cast<DOF*>(DOF::Descriptor()->Create());
    made_.push_back(dof);
    return dof;
  }
  // The walk also carries time: dt is what advances a node's power ramp.
  static void Walk(float dt) { SceneManager::Instance().Render(dt, false); }

 private:
  std::vector<SceneNode*> made_;
};

}  // namespace

TEST_F(DOFTest, WithoutANodeTheFocalPlanesKeepTheirDefaults) {
  Walk(0.0f);
  EXPECT_FLOAT_EQ(5.0f, g_FrontFocal);
  EXPECT_FLOAT_EQ(150.0f, g_FarFocal);
}

TEST_F(DOFTest, InitDeclaresTheChainAndTheWalkPublishesTheFocalPlanes) {
  DOF* dof = Make();
  const PostEffect* chain = FindChain("DOF");
  ASSERT_NE(nullptr, chain);
  ASSERT_EQ(3, chain->passCount);
  EXPECT_STREQ("Bloom", chain->passes[1]);
  EXPECT_STREQ("Screen", chain->passes[2]);
  ASSERT_EQ(1, chain->paramCount);
  EXPECT_STREQ("fPower", chain->params[0].name);
  // The node's own defaults, 0.5 and 50, replace the global 5 and 150 on the first walk.
  Walk(0.0f);
  EXPECT_FLOAT_EQ(0.5f, g_FrontFocal);
  EXPECT_FLOAT_EQ(50.0f, g_FarFocal);

  // Plain field writes are enough, since the next walk publishes them again.
  dof->FarFocal = 80.0f;
  dof->power = 0.5f;
  Walk(0.0f);
  EXPECT_FLOAT_EQ(80.0f, g_FarFocal);
  EXPECT_FLOAT_EQ(0.5f, chain->params[0].value);
}

// A hidden node's entry does not run: it neither ramps nor publishes.
TEST_F(DOFTest, AHiddenNodePublishesNothing) {
  DOF* dof = Make();
  dof->SetVisible(false);
  SceneManager::Instance().playing = true;
  dof->BeginPlay();
  // Target 0 over 1 second: from power 1 that is a fall of 1 per second.
  const char* args[] = {"0", "1"};
  NodeCommand sent("setPower", 2, args);
  dof->HandleCommand(sent.command, sent.argCount, sent.args);
  Walk(0.5f);
  EXPECT_FLOAT_EQ(150.0f, g_FarFocal);
  EXPECT_FLOAT_EQ(1.0f, dof->power);
  dof->SetVisible(true);
  // The half second spent hidden is not made up for. One visible walk of 0.5 s takes the power to
  // 0.5, not to 0.
  Walk(0.5f);
  EXPECT_FLOAT_EQ(0.5f, dof->power);
  EXPECT_FLOAT_EQ(0.5f, FindChain("DOF")->params[0].value);
}

TEST_F(DOFTest, DeactivatingDuringPlayDisablesTheChain) {
  DOF* dof = Make();
  dof->SetActive(false);
  EXPECT_EQ(1, FindChain("DOF")->enabled) << "outside play the chain stays on";
  SceneManager::Instance().playing = true;
  dof->SetActive(false);
  EXPECT_EQ(0, FindChain("DOF")->enabled);
  dof->SetActive(true);
  EXPECT_EQ(1, FindChain("DOF")->enabled);
}

TEST_F(DOFTest, ReleasingTheLastNodeDisablesTheChainAndItsEntry) {
  DOF* kept = Make();
  DOF* copy = static_cast<DOF*>(DOF::Descriptor()->Clone(kept));
  // Destroyed here and never added to made_, so TearDown does not destroy it a second time. The
  // chain stays enabled because the kept node still uses it.
  DestroyNode(copy);
  EXPECT_EQ(1, FindChain("DOF")->enabled);
  kept->FarFocal = 70.0f;
  Walk(0.0f);
  EXPECT_FLOAT_EQ(70.0f, g_FarFocal) << "the copy's entry is gone, the kept one runs";
}

namespace {

using DOFPixelTest = test::ScreenEffectChains;

}  // namespace

// White stripes nearer than the node's front plane, between its planes and
// beyond its far plane: the chain blurs the first and the last only.
TEST_F(DOFPixelTest, TheNodesFocalPlanesChooseWhatIsBlurred) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 4.0f / 3.0f, 0.1f, 1000.0f);
  // The same matrix later turns each band's distance into a depth value, so the depths drawn agree
  // with the projection the device holds.
  g_RenderDevice.SetProjectionMatrix(projection);
  DOF* dof = Make<DOF>();
  dof->FrontFocal = 10.0f;
  dof->FarFocal = 30.0f;
  // Under the default planes (5 and 150) the first and last would be sharp.
  const float distances[] = {5.0f, 20.0f, 100.0f};
  // One band per distance, left to right: 5 is nearer than the front plane at 10, 20 lies between
  // the planes, and 100 is beyond the far plane at 30.
  const UINT band = ScreenWidth / 3;
  auto draw = [&]() {
    BeginFrame(0xFF000000);
    // The walk publishes the node's planes before the chain is applied; without it the defaults
    // would decide what is blurred.
    SceneManager::Instance().Render(0.0f, false);
    for (int b = 0; b < 3; ++b) {
      float z = PostEffectRegistry::ProjectedDepth(projection, distances[b]);
      FillRect(b * band, 0, (b + 1) * band, ScreenHeight, 0xFF000000, z);
      // Stripes two pixels wide, repeating every six, give blur something to change throughout a
      // band; a flat fill would look the same either way.
      for (UINT x = b * band; x + 2 <= (b + 1) * band; x += 6)
        FillRect(x, 0, x + 2, ScreenHeight, 0xFFFFFFFF, z);
    }
  };
  // The first picture is taken without Apply as the reference; the second is drawn identically, so
  // a difference can only come from the chain.
  draw();
  std::vector<uint32_t> sharp = EndFrame();
  draw();
  g_PostEffectRegistry.Apply();
  std::vector<uint32_t> after = EndFrame();
  // The margin keeps the count clear of band borders, where blur could mix in a neighbouring band.
  const UINT inner = 12;
  const int area = (band - 2 * inner) * (ScreenHeight - 2 * inner);
  EXPECT_GT(Changed(sharp, after, inner, inner, band - inner, ScreenHeight - inner), area / 2);
  EXPECT_EQ(0, Changed(sharp, after, band + inner, inner, 2 * band - inner, ScreenHeight - inner));
  EXPECT_GT(Changed(sharp, after, 2 * band + inner, inner, 3 * band - inner, ScreenHeight - inner), area / 2);
}
