#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "nodes/objects/Fade.h"
#include "scene/NodeCommand.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

class FadeTest : public test::ScreenNodeDevice {
 protected:
  // A black veil over the scene.
  Fade* MakeBlackVeil() {
    Fade* fade = Make<Fade>();
    fade->color = Color4(0.0f, 0.0f, 0.0f, 1.0f);
    fade->UseAlpha = true;
    return fade;
  }

  // The frame walk over a background of (200, 100, 40).
  uint32_t RenderCentre() {
    BeginFrame(0xFFC86428);
    SetFrameBlendDefaults();
    SceneManager::Instance().Render(0.0f, false);
    return EndFrame()[32 * width_ + 32];
  }

  static void Send(SceneNode* node, const char* command, const char* argument) {
    const char* args[] = {argument};
    NodeCommand sent(command, argument ? 1 : 0, args);
    node->HandleCommand(sent.command, sent.argCount, sent.args);
  }
};

}  // namespace

// Over the scene with inverse source alpha, the power darkens the frame by
// its own fraction.
TEST_F(FadeTest, ABlackVeilDarkensTheFrameByItsPower) {
  struct Case {
    float power;
    int red, green, blue;
  } cases[] = {{1.0f, 0, 0, 0}, {0.5f, 100, 50, 20}, {0.25f, 150, 75, 30}, {0.0f, 200, 100, 40}};
  Fade* fade = MakeBlackVeil();
  SetPlaying(true);
  for (const Case& c : cases) {
    fade->Power = c.power;
    uint32_t pixel = RenderCentre();
    EXPECT_NEAR(c.red, Red(pixel), 2) << c.power;
    EXPECT_NEAR(c.green, Green(pixel), 2) << c.power;
    EXPECT_NEAR(c.blue, Blue(pixel), 2) << c.power;
  }
}

// Without "UseAlpha" the veil adds its tint times its power to the scene,
// and leaves that factor set for the rest of the frame.
TEST_F(FadeTest, WithoutUseAlphaTheVeilAdds) {
  Fade* fade = Make<Fade>();
  fade->color = Color4(0.0f, 0.0f, 1.0f, 1.0f);
  fade->Power = 0.5f;
  SetPlaying(true);
  uint32_t pixel = RenderCentre();
  EXPECT_NEAR(200, Red(pixel), 2);
  EXPECT_NEAR(40 + 127, Blue(pixel), 2);
  DWORD destination = 0;
  g_RenderDevice.GetRenderState(D3DRS_DESTBLEND, &destination);
  EXPECT_EQ(DWORD(D3DBLEND_ONE), destination);
}

TEST_F(FadeTest, OutsidePlayOnlyASelectedVeilShows) {
  Fade* fade = MakeBlackVeil();
  EXPECT_EQ(200, Red(RenderCentre()));
  fade->selected = true;
  EXPECT_EQ(0, Red(RenderCentre()));
}

TEST_F(FadeTest, AnOverlayPictureIsTintedByTheColour) {
  test::WriteFile("Overlay.bmp", SolidBmp(4, 4, 255, 255, 255));
  Fade* fade = Make<Fade>();
  snprintf(fade->Texture.fileName, sizeof fade->Texture.fileName, "%s", "Overlay.bmp");
  snprintf(fade->Texture.folder, sizeof fade->Texture.folder, "%s", "./");
  fade->ApplyProperties();
  ASSERT_TRUE(g_TextureManager.IsLoaded(fade->picture));
  fade->color = Color4(0.0f, 1.0f, 0.0f, 1.0f);
  fade->UseAlpha = true;
  SetPlaying(true);
  uint32_t pixel = RenderCentre();
  EXPECT_EQ(0, Red(pixel));
  EXPECT_EQ(255, Green(pixel));
}

// "appear" over two seconds of play fades to black, "vanish" brings the scene
// back, and play end restores the edited power.
TEST_F(FadeTest, AppearAndVanishRampThePowerDuringPlay) {
  Fade* fade = MakeBlackVeil();
  fade->Power = 0.0f;
  SetPlaying(true);
  fade->BeginPlay();
  Send(fade, "appear", "2");
  fade->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(0.5f, fade->Power);
  fade->Update(1.5f, 0);
  EXPECT_FLOAT_EQ(1.0f, fade->Power);
  EXPECT_EQ(0, Red(RenderCentre()));
  Send(fade, "vanish", "1");
  fade->Update(1.0f, 0);
  EXPECT_EQ(200, Red(RenderCentre()));
  Send(fade, "setPower", "0.5");
  fade->Update(1.0f, 0);
  EXPECT_FLOAT_EQ(0.0f, fade->Power) << "setPower without a time is ignored";
  Send(fade, "setColor", "255");
  fade->EndPlay();
  EXPECT_FLOAT_EQ(0.0f, fade->Power);
  EXPECT_FLOAT_EQ(0.0f, fade->color.r) << "no colour ramp";
}

TEST_F(FadeTest, OutsidePlayCommandsMoveNothing) {
  Fade* fade = MakeBlackVeil();
  Send(fade, "vanish", "1");
  fade->Update(5.0f, 0);
  EXPECT_FLOAT_EQ(1.0f, fade->Power);
  Send(fade, "Hide", nullptr);
  EXPECT_FALSE(fade->IsVisible()) << "other names reach the base handling";
}
