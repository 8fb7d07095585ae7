#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/PostEffectRegistry.h"

namespace {

// A fresh registry for each case (the record table is large for the stack).
struct PostEffectRegistryTest : ::testing::Test {
  std::unique_ptr<PostEffectRegistry> owner = std::make_unique<PostEffectRegistry>();
  PostEffectRegistry& registry = *owner;

  void DeclareGlow(float luminance) {
    registry.Register("Glow", 0);
    const char* const passes[] = {"DownFilter", "Glow", "Bloom", "Bloom", "Bloom", "Bloom", "Screen"};
    for (const char* pass : passes) registry.AddPass(pass);
    registry.AddParam("fLuminance", luminance);
    registry.AddParam("fWhiteCutoff", 0.4f);
    registry.AddParam("fPower", 0.25f);
    registry.EndEffect();
  }
};

TEST_F(PostEffectRegistryTest, StartsWithNoChainsAndNoTargets) {
  EXPECT_EQ(0, registry.chainCount);
  EXPECT_EQ(-1, registry.current);
  EXPECT_EQ(-1, registry.screenQuad);
  EXPECT_EQ(-1, registry.SceneTargetIndex());
  for (const TextureHandle& target : registry.targets) EXPECT_EQ(-1, target.index);
  EXPECT_EQ(1, registry.chains[PostEffectRegistry::MaxChains - 1].enabled);
  EXPECT_FALSE(registry.IsCaptureEnabled());
  EXPECT_FLOAT_EQ(5.0f, g_FrontFocal);
  EXPECT_FLOAT_EQ(150.0f, g_FarFocal);
}

TEST_F(PostEffectRegistryTest, AChainIsDeclaredInOrder) {
  DeclareGlow(0.08f);
  ASSERT_EQ(1, registry.chainCount);
  const PostEffect& glow = registry.chains[0];
  EXPECT_STREQ("Glow", glow.name);
  ASSERT_EQ(7, glow.passCount);
  EXPECT_STREQ("DownFilter", glow.passes[0]);
  EXPECT_STREQ("Screen", glow.passes[6]);
  ASSERT_EQ(3, glow.paramCount);
  EXPECT_STREQ("fPower", glow.params[2].name);
  EXPECT_FLOAT_EQ(0.25f, glow.params[2].value);
  EXPECT_EQ(1, glow.enabled);
}

// A second node declaring the same chain rebuilds it in place: tag and
// enabled stay, passes and parameters are the new declaration's.
TEST_F(PostEffectRegistryTest, RegisteringANameAgainRebuildsThatChain) {
  registry.Register("DOF", 7);
  registry.AddPass("Bloom");
  registry.AddParam("fPower", 1.0f);
  DeclareGlow(0.08f);
  registry.SetEnabled("dof", 0);
  registry.Register("dOf", 3);
  registry.AddPass("Screen");
  ASSERT_EQ(2, registry.chainCount);
  EXPECT_EQ(0, registry.current);
  const PostEffect& dof = registry.chains[0];
  EXPECT_STREQ("DOF", dof.name);
  EXPECT_EQ(7, dof.tag);
  EXPECT_EQ(0, dof.enabled);
  ASSERT_EQ(1, dof.passCount);
  EXPECT_STREQ("Screen", dof.passes[0]);
  EXPECT_EQ(0, dof.paramCount);
}

TEST_F(PostEffectRegistryTest, SettersFindChainsAndParametersWithoutRegardToCase) {
  DeclareGlow(0.08f);
  registry.Register("DOF", 0);
  registry.AddParam("fPower", 1.0f);
  registry.AddParam("FPOWER", 1.0f);
  registry.SetParam("glow", "FLUMINANCE", 0.5f);
  EXPECT_EQ(0, registry.current);
  EXPECT_FLOAT_EQ(0.5f, registry.chains[0].params[0].value);
  registry.SetParam("Dof", "fpower", 2.0f);
  EXPECT_EQ(1, registry.current);
  EXPECT_FLOAT_EQ(2.0f, registry.chains[1].params[0].value);
  EXPECT_FLOAT_EQ(2.0f, registry.chains[1].params[1].value) << "every parameter of the name";
  EXPECT_FLOAT_EQ(0.25f, registry.chains[0].params[2].value) << "other chains keep theirs";
  registry.SetParam("Fade", "fPower", 3.0f);
  EXPECT_EQ(1, registry.current) << "an unknown chain changes nothing";
  registry.SetEnabled("GLOW", 0);
  registry.SetTag("glow", 9);
  EXPECT_EQ(0, registry.chains[0].enabled);
  EXPECT_EQ(9, registry.chains[0].tag);
  EXPECT_EQ(1, registry.chains[1].enabled);
}

// The records have fixed room: what does not fit is left out, never
// written past the tables, and long names are cut to their fields.
TEST_F(PostEffectRegistryTest, DeclarationsBeyondTheLimitsAreLeftOut) {
  registry.Register(std::string(300, 'n').c_str(), 0);
  for (int i = 0; i < PostEffect::MaxPasses + 5; ++i) registry.AddPass(("Pass" + std::to_string(i)).c_str());
  for (int i = 0; i < PostEffect::MaxParams + 5; ++i) registry.AddParam(std::string(200, 'p').c_str(), 1.0f);
  const PostEffect& chain = registry.chains[0];
  EXPECT_EQ(PostEffect::NameSize - 1, int(std::string(chain.name).size()));
  EXPECT_EQ(PostEffect::MaxPasses, chain.passCount);
  EXPECT_STREQ("Pass29", chain.passes[PostEffect::MaxPasses - 1]);
  EXPECT_EQ(PostEffect::MaxParams, chain.paramCount);
  EXPECT_EQ(PostEffect::ParamNameSize - 1, int(std::string(chain.params[0].name).size()));
  registry.AddPass(std::string(40, 'x').c_str());
  registry.Register("Short", 0);
  registry.AddPass(std::string(40, 'x').c_str());
  EXPECT_EQ(std::string(PostEffect::PassNameSize - 1, 'x'), registry.chains[1].passes[0]);

  for (int i = 2; i < PostEffectRegistry::MaxChains; ++i) registry.Register(std::to_string(i).c_str(), 0);
  EXPECT_EQ(PostEffectRegistry::MaxChains, registry.chainCount);
  registry.Register("OneTooMany", 0);
  registry.AddPass("Screen");
  registry.AddParam("fPower", 1.0f);
  EXPECT_EQ(PostEffectRegistry::MaxChains, registry.chainCount);
  EXPECT_EQ(-1, registry.current);
  EXPECT_EQ(0, registry.chains[PostEffectRegistry::MaxChains - 1].passCount);
}

// The depth of view distance d under a left-handed perspective with near
// 1 and far 101: (d - 1) x 101 / (100 d).
TEST(PostEffectDepthSlices, DepthsAndAlphasFollowTheFocalPlanes) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 4.0f / 3.0f, 1.0f, 101.0f);
  auto depth = [](float d) { return (d - 1.0f) * 101.0f / (100.0f * d); };
  EXPECT_NEAR(depth(20.0f), PostEffectRegistry::ProjectedDepth(projection, 20.0f), 1e-5f);

  // Front 5, far 45: the far blend runs from depth(35) (alpha 0) to depth(45) (alpha 1).
  struct Case {
    int s;
    float alpha;
  };
  const Case farCases[] = {{0, 1.0f}, {1, 25.0f / 36.0f}, {3, 0.25f}, {6, 0.0f}};
  for (const Case& c : farCases) {
    float alpha = -1, z = -1;
    PostEffectRegistry::FarSlice(projection, 5.0f, 45.0f, c.s, &alpha, &z);
    EXPECT_NEAR(c.alpha, alpha, 1e-6f) << "far slice " << c.s;
    EXPECT_NEAR(depth(35.0f) + (depth(45.0f) - depth(35.0f)) * c.alpha, z, 1e-5f) << "far slice " << c.s;
  }
  // The near blend runs from depth(15) (alpha 0) to depth(5); its last slice lies at 0.
  const Case nearCases[] = {{0, 0.0f}, {1, 1.0f - 0.5625f}, {2, 0.75f}, {3, 1.0f - 0.0625f}, {4, 1.0f}};
  for (const Case& c : nearCases) {
    float alpha = -1, z = -1;
    PostEffectRegistry::NearSlice(projection, 5.0f, c.s, &alpha, &z);
    EXPECT_NEAR(c.alpha, alpha, 1e-6f) << "near slice " << c.s;
    float expected = c.s == 4 ? 0.0f : depth(5.0f) + (depth(15.0f) - depth(5.0f)) * (1.0f - c.alpha);
    EXPECT_NEAR(expected, z, 1e-5f) << "near slice " << c.s;
  }
}

// A focal plane at the eye or behind it has no depth in front of the near
// plane: the slices stay on the depth range instead of going infinite.
TEST(PostEffectDepthSlices, DistancesWithoutADepthStayInRange) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 4.0f / 3.0f, 1.0f, 101.0f);
  const float distances[] = {0.0f, -3.0f, 0.5f, 1e9f};
  for (float d : distances) {
    float z = PostEffectRegistry::ProjectedDepth(projection, d);
    EXPECT_GE(z, 0.0f) << d;
    EXPECT_LE(z, 1.0f) << d;
  }
  float alpha = 0, z = 0;
  PostEffectRegistry::NearSlice(projection, 0.0f, 2, &alpha, &z);
  EXPECT_TRUE(z >= 0.0f && z <= 1.0f) << z;
}

}  // namespace
