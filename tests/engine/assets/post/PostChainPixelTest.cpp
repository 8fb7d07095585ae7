// The post-effect chains over real frames: a device on SDL's offscreen
// driver, the shipped Glow and DOF effects compiled from their sources, two
// small probe effects, and the presented pixels read back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "engine/assets/PostEffectRegistry.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ScreenVertex.h"
#include "engine/render/TextureManager.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// Shared pieces of the probe effects: a pass that writes `expression` of
// the source texel `c`, with no depth test and no blending.
std::string ProbeEffect(const std::vector<std::pair<std::string, std::string>>& techniques) {
  std::string text =
      "float fTexelSizeX;\nfloat fTexelSizeY;\nsampler Source : 0;\nsampler Captured : 1;\n"
      "vertexshader VS %{\n in vec4 position;\n in vec2 texcoord0;\n layout(location = 0) out vec2 uv;\n"
      " void main() { uv = texcoord0; gl_Position = position; }\n%}\n";
  for (const auto& technique : techniques) {
    text += "pixelshader " + technique.first +
            "PS %{\n layout(location = 0) in vec2 uv;\n out vec4 color;\n" +
            " void main() { vec4 c = texture(Source, uv); color = " + technique.second + "; }\n%}\n";
    text += "technique " + technique.first +
            " {\n pass P0 {\n  VertexShader = VS;\n  PixelShader = " + technique.first +
            "PS;\n  ZENABLE = FALSE;\n  ALPHABLENDENABLE = FALSE;\n }\n}\n";
  }
  return text;
}

struct PostChainPixelTest : test::OffscreenDevice {
  static constexpr UINT ScreenWidth = 256;
  static constexpr UINT ScreenHeight = 192;

  std::unique_ptr<PostEffectRegistry> owner = std::make_unique<PostEffectRegistry>();
  PostEffectRegistry& registry = *owner;

  void SetUp() override {
    StartWithShaders(true);
    for (const char* name : {"Glow", "DOF", "Probe", "Invert"}) {
      ASSERT_NE(-1, g_EffectManager.Find(name).index) << name;
    }
  }

  void StartWithShaders(bool shaders) {
    D3D9ReportNoShaders(!shaders);
    Start(ScreenWidth, ScreenHeight);
    D3D9ReportNoShaders(false);
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    WriteEffects();
    g_EffectManager.CompileFolder("Data\\Shaders");
    registry.CreateTargets();
  }

  void TearDown() override {
    for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
    g_EffectManager.entries.clear();
    g_TextureManager.ReleaseAll();
    g_FrontFocal = 5.0f;
    g_FarFocal = 150.0f;
    OffscreenDevice::TearDown();
  }

  static void WriteEffects() {
    mkdir("Data", 0755);
    mkdir("Data/Shaders", 0755);
    for (const char* name : {"Glow.fx", "DOF.fx"}) {
      test::WriteFile(std::string("Data/Shaders/") + name,
                      test::ReadFile(std::string(TESSARY_SHADER_SOURCES) + "/" + name));
    }
    test::WriteFile("Data/Shaders/Probe.fx", ProbeEffect({{"AddRed", "vec4(c.r + 0.25, c.g, c.b, 1.0)"},
                                                          {"Copy", "c"},
                                                          {"ShowCapture", "texture(Captured, uv)"}}));
    test::WriteFile("Data/Shaders/Invert.fx", ProbeEffect({{"Invert", "vec4(1.0 - c.rgb, 1.0)"}}));
  }

  // A chain as the node types declare it.
  void Declare(const char* name, const std::vector<const char*>& passes,
               const std::vector<std::pair<const char*, float>>& params = {}) {
    registry.Register(name, 0);
    for (const char* pass : passes) registry.AddPass(pass);
    for (const auto& param : params) registry.AddParam(param.first, param.second);
    registry.EndEffect();
  }

  void DeclareGlow() {
    Declare("Glow", {"DownFilter", "Glow", "Bloom", "Bloom", "Bloom", "Bloom", "Screen"},
            {{"fLuminance", 0.08f}, {"fWhiteCutoff", 0.4f}, {"fPower", 0.25f}});
  }

  // The frame: a blue left half on black.
  void DrawProbeFrame() {
    BeginFrame(0xFF000000);
    FillRect(0, 0, ScreenWidth / 2, ScreenHeight, 0xFF000080);
  }
};

// Every target at its fixed size whatever the screen's, and the screen quad
// whole: the quad writers leave rhw alone, so it is set when the quad is made.
TEST_F(PostChainPixelTest, TargetsAndTheScreenQuadAreCreatedWhole) {
  for (int t = 0; t < PostEffectRegistry::TargetCount; ++t) {
    bool small = t == PostEffectRegistry::SmallPing || t == PostEffectRegistry::SmallPong;
    ASSERT_TRUE(g_TextureManager.IsLoaded(registry.targets[t])) << t;
    const TextureSlot& slot = g_TextureManager.slots[registry.targets[t].index];
    EXPECT_EQ(TextureRenderTarget, slot.type) << t;
    EXPECT_EQ(small ? 200 : 1024, slot.width) << t;
    EXPECT_EQ(small ? 120 : 768, slot.height) << t;
  }
  EXPECT_EQ(TextureDepthStencil, g_TextureManager.slots[registry.depthSurface.index].type);
  EXPECT_EQ(registry.targets[PostEffectRegistry::SceneTarget].index, registry.SceneTargetIndex());
  const ScreenVertex* quad =
      static_cast<const ScreenVertex*>(g_BufferManager.LockVertexBuffer(registry.screenQuad));
  ASSERT_NE(nullptr, quad);
  const float corners[4][4] = {{0, 192, 0, 1}, {0, 0, 0, 0}, {256, 192, 1, 1}, {256, 0, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(1.0f, quad[i].rhw) << i;
    EXPECT_FLOAT_EQ(0.75f, quad[i].z) << i;
    EXPECT_EQ(0xFFFFFFFFu, quad[i].colour) << i;
    EXPECT_FLOAT_EQ(corners[i][0], quad[i].x) << i;
    EXPECT_FLOAT_EQ(corners[i][1], quad[i].y) << i;
    EXPECT_FLOAT_EQ(corners[i][2], quad[i].u) << i;
    EXPECT_FLOAT_EQ(corners[i][3], quad[i].v) << i;
  }
  g_BufferManager.UnlockVertexBuffer(registry.screenQuad);
}

TEST_F(PostChainPixelTest, ChainsRunOverTheRenderedFrameAndLeaveTheScreenDrawable) {
  struct Case {
    const char* chain;
    std::vector<const char*> passes;
    int addedRed;
  };
  const Case cases[] = {
      // Straight onto the screen from the frame's copy.
      {"Probe", {"AddRed"}, 64},
      // Through the full-size pair, the last pass onto the screen.
      {"Probe", {"AddRed", "AddRed", "Copy"}, 128},
      // Down to the small pair and back up; a filter at the wrong size does nothing.
      {"Probe", {"UpFilter", "DownFilter", "AddRed", "DownFilter", "AddRed", "UpFilter", "Copy"}, 128},
      // A chain that ends off the screen leaves the screen as it was.
      {"Probe", {"AddRed", "DownFilter"}, 0},
      // A chain whose effect is missing draws nothing.
      {"Missing", {"Bloom", "Bloom", "Screen"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.chain) + " with " + std::to_string(c.passes.size()) + " passes");
    Declare(c.chain, c.passes);
    // A declaration keeps the chain's switch as the case before left it.
    registry.SetEnabled(c.chain, 1);
    // More frames than the render-target stack has places.
    for (int frame = 0; frame < 7; ++frame) {
      DrawProbeFrame();
      registry.Apply();
      // Whatever the chain did, what follows it lands on the screen.
      FillRect(0, 0, 8, 8, 0xFF00FF00);
      std::vector<uint32_t> pixels = EndFrame();
      if (frame < 6) continue;
      EXPECT_EQ(0x00FF00u, At(pixels, 4, 4) & 0xFFFFFF);
      uint32_t blue = At(pixels, ScreenWidth / 4, ScreenHeight / 2);
      uint32_t black = At(pixels, ScreenWidth * 3 / 4, ScreenHeight / 2);
      EXPECT_NEAR(c.addedRed, Red(blue), 2) << std::hex << blue;
      EXPECT_NEAR(0x80, Blue(blue), 2) << std::hex << blue;
      EXPECT_NEAR(c.addedRed, Red(black), 2) << std::hex << black;
      EXPECT_NEAR(0, Blue(black), 2) << std::hex << black;
    }
    registry.SetEnabled(c.chain, 0);
  }
}

// Each enabled chain starts from the frame as the chains before it left it;
// a disabled one is skipped.
TEST_F(PostChainPixelTest, TheNextEnabledChainStartsFromThisFramesImage) {
  Declare("Probe", {"AddRed"});
  Declare("Invert", {"Invert"});
  struct Case {
    unsigned char probe;
    int red;
  };
  const Case cases[] = {{1, 255 - 64}, {0, 255}};
  for (const Case& c : cases) {
    registry.SetEnabled("Probe", c.probe);
    DrawProbeFrame();
    registry.Apply();
    std::vector<uint32_t> pixels = EndFrame();
    uint32_t black = At(pixels, ScreenWidth * 3 / 4, ScreenHeight / 2);
    EXPECT_NEAR(c.red, Red(black), 2) << "probe " << int(c.probe) << " " << std::hex << black;
    EXPECT_NEAR(255, Blue(black), 2) << std::hex << black;
  }
}

TEST_F(PostChainPixelTest, GlowBrightensTheNeighbourhoodOfABrightSpotAndLeavesBlackBlack) {
  DeclareGlow();
  const float x0 = 112, y0 = 80, x1 = 144, y1 = 112;

  BeginFrame(0xFF000000);
  registry.Apply();
  std::vector<uint32_t> black = EndFrame();
  EXPECT_EQ(
      0, Changed(std::vector<uint32_t>(black.size(), 0xFF000000), black, 0, 0, ScreenWidth, ScreenHeight, 0));

  BeginFrame(0xFF000000);
  FillRect(x0, y0, x1, y1, 0xFFFFFFFF);
  registry.Apply();
  std::vector<uint32_t> glow = EndFrame();
  // Beside the spot: lit, more so nearer the spot; far away: still black.
  int near = Green(At(glow, UINT(x1) + 2, 96)), farther = Green(At(glow, UINT(x1) + 8, 96));
  EXPECT_GT(near, 8);
  EXPECT_GT(near, farther);
  EXPECT_EQ(0u, At(glow, 8, 8) & 0xFFFFFF);
  EXPECT_EQ(0xFFFFFFu, At(glow, 128, 96) & 0xFFFFFF);
}

// The chains' effects filter and clamp as they declare, whatever stage 0
// was left with: from a white band along the right edge, the blurs spread
// inward but never wrap round to the left edge.
TEST_F(PostChainPixelTest, BlursStopAtTheFrameEdgesWhateverTheStagesStates) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
  g_RenderDevice.SetProjectionMatrix(projection);
  const float beyondFocus = PostEffectRegistry::ProjectedDepth(projection, 500.0f);
  struct Case {
    const char* chain;
    std::vector<const char*> passes;
    std::vector<std::pair<const char*, float>> params;
  };
  const Case cases[] = {
      {"DOF", {"Bloom", "Bloom", "Screen"}, {{"fPower", 1.0f}}},
      {"Glow",
       {"DownFilter", "Glow", "Bloom", "Bloom", "Bloom", "Bloom", "Screen"},
       {{"fLuminance", 0.08f}, {"fWhiteCutoff", 0.4f}, {"fPower", 0.25f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chain);
    Declare(c.chain, c.passes, c.params);
    registry.SetEnabled(c.chain, 1);
    g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    g_RenderDevice.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    g_RenderDevice.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    BeginFrame(0xFF000000);
    FillRect(0, 0, ScreenWidth, ScreenHeight, 0xFF000000, beyondFocus);
    FillRect(ScreenWidth - 8, 0, ScreenWidth, ScreenHeight, 0xFFFFFFFF, beyondFocus);
    registry.Apply();
    std::vector<uint32_t> pixels = EndFrame();
    EXPECT_GT(Green(At(pixels, ScreenWidth - 9, ScreenHeight / 2)), 8) << "spread inward";
    for (UINT x = 0; x < 4; ++x) EXPECT_EQ(0u, At(pixels, x, ScreenHeight / 2) & 0xFFFFFF) << x;
    registry.SetEnabled(c.chain, 0);
  }
}

// Thin white stripes at three view distances: nearer than the front focal
// plane, between the planes, and beyond the far one. The depth of field
// blurs the first and the last and leaves the middle as it was.
TEST_F(PostChainPixelTest, DepthOfFieldChangesOnlyPixelsOutsideTheFocalRange) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
  g_RenderDevice.SetProjectionMatrix(projection);
  Declare("DOF", {"Bloom", "Bloom", "Screen"}, {{"fPower", 1.0f}});
  g_FrontFocal = 5.0f;
  g_FarFocal = 150.0f;
  const float distances[] = {3.0f, 50.0f, 500.0f};
  const UINT band = ScreenWidth / 3;

  auto drawFrame = [&]() {
    BeginFrame(0xFF000000);
    for (int b = 0; b < 3; ++b) {
      float z = PostEffectRegistry::ProjectedDepth(projection, distances[b]);
      FillRect(b * band, 0, (b + 1) * band, ScreenHeight, 0xFF000000, z);
      for (UINT x = b * band; x + 2 <= (b + 1) * band; x += 6)
        FillRect(x, 0, x + 2, ScreenHeight, 0xFFFFFFFF, z);
    }
  };
  drawFrame();
  std::vector<uint32_t> sharp = EndFrame();
  drawFrame();
  registry.Apply();
  std::vector<uint32_t> after = EndFrame();

  const UINT inner = 12;  // away from the bands' edges
  int area = (band - 2 * inner) * (ScreenHeight - 2 * inner);
  int nearChanged = Changed(sharp, after, inner, inner, band - inner, ScreenHeight - inner);
  int focusChanged = Changed(sharp, after, band + inner, inner, 2 * band - inner, ScreenHeight - inner);
  int farChanged = Changed(sharp, after, 2 * band + inner, inner, 3 * band - inner, ScreenHeight - inner);
  EXPECT_GT(nearChanged, area / 2);
  EXPECT_EQ(0, focusChanged);
  EXPECT_GT(farChanged, area / 2);

  registry.SetEnabled("DOF", 0);
  drawFrame();
  registry.Apply();
  EXPECT_EQ(0, Changed(sharp, EndFrame(), 0, 0, ScreenWidth, ScreenHeight))
      << "a disabled chain draws nothing";
}

// The capture pass draws into its own target, cleared to white, and the
// screen comes back after it; the chains then read the capture on stage 1.
TEST_F(PostChainPixelTest, TheCapturePassDrawsIntoItsTargetForTheChains) {
  registry.captureEnabled = 1;
  Declare("Probe", {"ShowCapture"});
  BeginFrame(0xFF000000);
  registry.BeginCapture();
  FillRect(0, 0, PostEffectRegistry::FullWidth / 2, PostEffectRegistry::FullHeight, 0xFF00FF00);
  registry.EndCapture();
  ViewportRect viewport = g_RenderDevice.GetViewport();
  EXPECT_EQ(int(ScreenWidth), viewport.width);
  EXPECT_EQ(int(ScreenHeight), viewport.height);
  FillRect(0, 0, 8, 8, 0xFF0000FF);
  std::vector<uint32_t> screen = EndFrame();
  EXPECT_EQ(0x0000FFu, At(screen, 4, 4) & 0xFFFFFF);
  EXPECT_EQ(0u, At(screen, ScreenWidth / 4, ScreenHeight / 2) & 0xFFFFFF)
      << "nothing of the capture on screen";

  BeginFrame(0xFF000000);
  registry.BeginCapture();
  FillRect(0, 0, PostEffectRegistry::FullWidth / 2, PostEffectRegistry::FullHeight, 0xFF00FF00);
  registry.EndCapture();
  registry.Apply();
  std::vector<uint32_t> shown = EndFrame();
  EXPECT_EQ(0x00FF00u, At(shown, ScreenWidth / 4, ScreenHeight / 2) & 0xFFFFFF);
  EXPECT_EQ(0xFFFFFFu, At(shown, ScreenWidth * 3 / 4, ScreenHeight / 2) & 0xFFFFFF);
}

struct PostChainWithoutShaders : PostChainPixelTest {
  void SetUp() override { StartWithShaders(false); }
};

TEST_F(PostChainWithoutShaders, NoChainRuns) {
  ASSERT_FALSE(g_RenderDevice.SupportsVertexShader(2, 0));
  Declare("Probe", {"AddRed", "AddRed", "Copy"});
  DeclareGlow();
  DrawProbeFrame();
  std::vector<uint32_t> before = EndFrame();
  DrawProbeFrame();
  registry.Apply();
  EXPECT_EQ(0, Changed(before, EndFrame(), 0, 0, ScreenWidth, ScreenHeight));
}

}  // namespace
