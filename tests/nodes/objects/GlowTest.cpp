/*
 * Checks how Glow nodes drive the one post effect chain named "Glow" in the global registry: who
 * declares it, whose values it carries, when it is switched on and off, and what happens when
 * nodes go. The fixture's tests read the registry's tables directly through FindChain and
 * ChainParam, while the last test draws frames through the chain and compares pixels. The registry
 * and the scene's playing flag outlive a test, so the fixture empties the chain list on both sides
 * of each one and turns playing off at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/PostEffectRegistry.h"
#include "nodes/objects/Glow.h"
#include "scene/NodeCommand.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/nodes/objects/ScreenEffectChains.h"

namespace {

const PostEffect* FindChain(const char* name) {
  for (int i = 0; i < g_PostEffectRegistry.chainCount; ++i)
    if (strcmp(g_PostEffectRegistry.chains[i].name, name) == 0) return &g_PostEffectRegistry.chains[i];
  return nullptr;
}

// Gives -1 both for a chain that is not there and for a parameter it lacks. No test here expects
// -1, so a wrong name shows up as a failed comparison and not as a crash.
float ChainParam(const char* chain, const char* name) {
  const PostEffect* effect = FindChain(chain);
  for (int i = 0; effect && i < effect->paramCount; ++i)
    if (strcmp(effect->params[i].name, name) == 0) return effect->params[i].value;
  return -1.0f;
}

void Send(SceneNode* node, const char* command, std::vector<const char*> args) {
  NodeCommand sent(command, static_cast<int>(args.size()), args.data());
  node->HandleCommand(sent.command, sent.argCount, sent.args);
}

// Glow nodes against the global registry, without a device.
class GlowTest : public ::testing::Test {
 protected:
  void SetUp() override { g_PostEffectRegistry.chainCount = 0; }
  void TearDown() override {
    // The nodes go while the chain is still in the list, because releasing the last one switches
    // the chain off. Clearing the count first would leave them without an entry to work on.
    for (SceneNode* node : made_) DestroyNode(node);
    SceneManager::Instance().playing = false;
    g_PostEffectRegistry.chainCount = 0;
  }
  Glow* Make() {
    Glow* glow = static_cast<Glow*>(Glow::Descriptor()->Create());
    made_.push_back(glow);
    return glow;
  }
  // Takes the node out of made_ first, so that TearDown does not destroy it a second time. The
  // node must come from Make: erasing the end iterator is undefined.
  void Destroy(Glow* glow) {
    made_.erase(std::find(made_.begin(), made_.end(), glow));
    DestroyNode(glow);
  }

 private:
  std::vector<SceneNode*> made_;
};

}  // namespace

TEST_F(GlowTest, InitDeclaresTheSharedChainOnce) {
  Make();
  Make();
  ASSERT_EQ(1, g_PostEffectRegistry.chainCount);
  const PostEffect& chain = g_PostEffectRegistry.chains[0];
  EXPECT_STREQ("Glow", chain.name);
  const char* passes[] = {"DownFilter", "Glow", "Bloom", "Bloom", "Bloom", "Bloom", "Screen"};
  ASSERT_EQ(7, chain.passCount);
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(passes[i], chain.passes[i]);
  EXPECT_FLOAT_EQ(0.08f, ChainParam("Glow", "fLuminance"));
  EXPECT_FLOAT_EQ(0.4f, ChainParam("Glow", "fWhiteCutoff"));
  EXPECT_FLOAT_EQ(0.25f, ChainParam("Glow", "fPower"));
  EXPECT_EQ(1, chain.enabled);
}

TEST_F(GlowTest, TheNodeUpdatedLastSetsTheChainsParameters) {
  Glow* first = Make();
  Glow* second = Make();
  first->Luminance = 0.3f;
  second->Luminance = 0.6f;
  second->WhiteCutoff = 0.9f;
  // Both nodes write into the same entry, so the second Update replaces the 0.3 of the first with
  // 0.6.
  first->Update(0.0f, 0);
  second->Update(0.0f, 0);
  EXPECT_FLOAT_EQ(0.6f, ChainParam("Glow", "fLuminance"));
  EXPECT_FLOAT_EQ(0.9f, ChainParam("Glow", "fWhiteCutoff"));
}

// The chain follows the activity during play only; outside play it is on.
TEST_F(GlowTest, ActivitySwitchesTheChainOnlyDuringPlay) {
  Glow* glow = Make();
  glow->active = true;
  glow->SetActive(false);
  EXPECT_EQ(1, FindChain("Glow")->enabled);
  EXPECT_TRUE(glow->active) << "the flag stays outside play";
  SceneManager::Instance().playing = true;
  glow->SetActive(false);
  EXPECT_EQ(0, FindChain("Glow")->enabled);
  Send(glow, "Activate", {});
  EXPECT_EQ(1, FindChain("Glow")->enabled);
}

TEST_F(GlowTest, SetPowerRampsThePowerWhilePlaying) {
  Glow* glow = Make();
  // The arguments are the target and the seconds to reach it.
  Send(glow, "setPower", {"0", "2"});
  glow->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(0.25f, glow->power) << "nothing moves outside play";
  SceneManager::Instance().playing = true;
  glow->BeginPlay();
  // From 0.25 to 0 in 2 seconds is 0.125 a second: 0.125 after the first Update, 0 after the
  // second.
  Send(glow, "setPower", {"0", "2"});
  glow->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(0.125f, ChainParam("Glow", "fPower"));
  glow->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(0.0f, glow->power);
  // A step past the end of the ramp must hold 0 and not run on to -0.125.
  glow->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(0.0f, ChainParam("Glow", "fPower"));
  glow->EndPlay();
  EXPECT_FLOAT_EQ(0.25f, glow->power);
}

// Deleting one of two nodes leaves the shared chain on; the last one off.
TEST_F(GlowTest, ReleasingTheLastNodeDisablesTheChain) {
  Glow* first = Make();
  Glow* second = Make();
  Destroy(first);
  EXPECT_EQ(1, FindChain("Glow")->enabled);
  Destroy(second);
  EXPECT_EQ(0, FindChain("Glow")->enabled);
}

TEST_F(GlowTest, CloneCopiesTheValues) {
  Glow* source = Make();
  source->Luminance = 0.5f;
  source->power = 0.75f;
  Glow* copy = static_cast<Glow*>(Glow::Descriptor()->Clone(source));
  EXPECT_FLOAT_EQ(0.5f, copy->Luminance);
  EXPECT_FLOAT_EQ(0.75f, copy->power);
  // The copy was not made by Make, so TearDown does not know it and the test releases it itself.
  DestroyNode(copy);
}

namespace {

using GlowPixelTest = test::ScreenEffectChains;

}  // namespace

// A Glow node's chain spreads a bright spot over its neighbourhood and
// leaves the far corners dark; at power 0 the effect file adds nothing.
TEST_F(GlowPixelTest, TheNodesChainBrightensAroundABrightSpot) {
  Glow* glow = Make<Glow>();
  auto frame = [&]() {
    BeginFrame(0xFF000000);
    FillRect(112, 80, 144, 112, 0xFFFFFFFF);
    // Update hands the node's current power to the chain before Apply draws with it; without it
    // the second frame would repeat the first one's power.
    glow->Update(0.0f, 0);
    g_PostEffectRegistry.Apply();
    return EndFrame();
  };
  std::vector<uint32_t> glowing = frame();
  // Column 146 lies just outside the square, which ends at 144, and row 96 is the middle of its
  // height, so green here can only come from the spread.
  EXPECT_GT(Green(At(glowing, 146, 96)), 8);
  EXPECT_EQ(0u, At(glowing, 8, 8) & 0xFFFFFF);

  glow->power = 0.0f;
  std::vector<uint32_t> unlit = frame();
  EXPECT_LT(Green(At(unlit, 146, 96)), Green(At(glowing, 146, 96)));
}
