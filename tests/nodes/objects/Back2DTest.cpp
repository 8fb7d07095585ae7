/*
 * Draws the Back2D backdrop through the scene manager's frame walk and reads pixels back to check
 * when it shows, what it shows and how it blends. A fixture test sets the node up, applies its
 * properties, chooses whether the scene is playing and then renders, because all of that feeds the
 * frame. The device, the texture manager and the scene manager are shared by the tests, so what a
 * test puts there has to be taken out again. Two tests draw nothing: one checks the packing of the
 * quad's colour, the other the values read from the demo scene.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "nodes/objects/Back2D.h"
#include "nodes/objects/Back2DQuad.h"
#include "nodes/objects/Fade.h"
#include "nodes/objects/Glow.h"
#include "platform/gdi/Gdi.h"
#include "scene/NodeTypeRegistry.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

class Back2DTest : public test::ScreenNodeDevice {
 protected:
  // Deletes a desktop bitmap that a test put into the shared texture manager. The pointer is
  // cleared as well, or the next test would find a handle to a deleted bitmap.
  void TearDown() override {
    if (g_TextureManager.desktopBitmap) DeleteObject(g_TextureManager.desktopBitmap);
    g_TextureManager.desktopBitmap = nullptr;
    ScreenNodeDevice::TearDown();
  }

  // A blue picture in the working folder, named by the node's "Texture".
  Back2D* MakeWithPicture() {
    test::WriteFile("Backdrop.bmp", SolidBmp(8, 8, 0, 0, 255));
    Back2D* node = Make<Back2D>();
    snprintf(node->Texture.fileName, sizeof node->Texture.fileName, "%s", "Backdrop.bmp");
    snprintf(node->Texture.folder, sizeof node->Texture.folder, "%s", "./");
    // The file name and folder must be filled in before this call, which takes the picture from
    // them.
    node->ApplyProperties();
    return node;
  }

  // The frame walk over a grey background, with a red rectangle of scene
  // geometry drawn after the walk at the centre.
  std::vector<uint32_t> RenderFrame() {
    BeginFrame(0xFF404040);
    SetFrameBlendDefaults();
    SceneManager::Instance().Render(0.0f, false);
    // Turned off so that the rectangle replaces what is under it, whatever blending the nodes left
    // on. It spans 24 to 40 both ways, so the corner pixels that the tests sample lie outside it.
    g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    FillRect(24, 24, 40, 40, 0xFFFF0000);
    return EndFrame();
  }
};

}  // namespace

TEST_F(Back2DTest, ItsPictureCoversTheViewportBehindTheScene) {
  MakeWithPicture();
  SetPlaying(true);
  std::vector<uint32_t> frame = RenderFrame();
  // Setting the alpha byte on the pixel read back leaves only its colour to be compared.
  EXPECT_EQ(0xFF0000FFu, At(frame, 4, 4) | 0xFF000000) << "the backdrop";
  EXPECT_EQ(0xFF0000FFu, At(frame, 60, 60) | 0xFF000000);
  EXPECT_EQ(0xFFFF0000u, At(frame, 32, 32) | 0xFF000000) << "the scene in front of it";
}

// Half power blends the tinted picture half over what was there; the tint
// multiplies the picture.
TEST_F(Back2DTest, PowerIsTheQuadsAlphaAndTheTintMultiplies) {
  Back2D* node = MakeWithPicture();
  node->Power = 0.5f;
  SetPlaying(true);
  // Row 4, column 4 of a frame stored row by row. Grey 0x40 halved leaves red at 0x20, since the
  // picture has none; blue is 32 of the grey plus 127 of the picture, 159. The tolerance of 2
  // takes up rounding.
  uint32_t half = RenderFrame()[4 * width_ + 4];
  EXPECT_NEAR(Red(half), 0x20, 2);
  EXPECT_NEAR(Blue(half), 0x40 / 2 + 127, 2);

  node->Power = 1.0f;
  node->color = Color4(1.0f, 1.0f, 0.0f, 1.0f);
  EXPECT_EQ(0u, RenderFrame()[4 * width_ + 4] & 0xFFFFFF) << "blue picture times a yellow tint";
}

TEST_F(Back2DTest, DrawnOnlyInPlayOrWhenSelectedAndNeverAtPowerZero) {
  struct Case {
    bool playing;
    bool selected;
    float power;
    bool shown;
  } cases[] = {
      {true, false, 1.0f, true}, {false, false, 1.0f, false}, {false, true, 1.0f, true},
      {true, true, 0.0f, false}, {true, false, 0.01f, true},
  };
  Back2D* node = MakeWithPicture();
  for (const Case& c : cases) {
    SetPlaying(c.playing);
    node->selected = c.selected;
    node->Power = c.power;
    uint32_t corner = RenderFrame()[4 * width_ + 4] & 0xFFFFFF;
    EXPECT_EQ(c.shown, corner != 0x404040u) << c.playing << c.selected << c.power;
  }
}

TEST_F(Back2DTest, WithUseDesktopItShowsTheDesktopTakenAtStartUp) {
  std::vector<uint32_t> green(16 * 16, 0xFF00FF00);
  g_TextureManager.desktopBitmap = CreateBitmap(16, 16, 1, 32, green.data());
  Back2D* node = MakeWithPicture();
  // Switched after the properties were applied and not applied again: the flag is followed by the
  // next frame in both directions.
  node->UseDesktop = true;
  SetPlaying(true);
  EXPECT_EQ(0x00FF00u, RenderFrame()[4 * width_ + 4] & 0xFFFFFF);
  node->UseDesktop = false;
  EXPECT_EQ(0x0000FFu, RenderFrame()[4 * width_ + 4] & 0xFFFFFF);
}

TEST_F(Back2DTest, AMissingPictureShowsTheTintAlone) {
  Back2D* node = Make<Back2D>();
  snprintf(node->Texture.fileName, sizeof node->Texture.fileName, "%s", "Missing.bmp");
  node->ApplyProperties();
  // With no picture to multiply, the tint comes through unchanged, and the quad is still drawn.
  node->color = Color4(0.0f, 1.0f, 0.0f, 1.0f);
  SetPlaying(true);
  EXPECT_EQ(0x00FF00u, RenderFrame()[4 * width_ + 4] & 0xFFFFFF);
}

// The backdrop leaves inverse source alpha set: a later drawer that relies
// on the frame's factors blends over the scene instead of adding to it.
TEST_F(Back2DTest, ItsBlendFactorsStaySetForTheRestOfTheFrame) {
  MakeWithPicture();
  SetPlaying(true);
  // RenderFrame would switch blending off after the walk, so the frame is built by hand here and
  // the states are read right after the nodes have drawn.
  BeginFrame(0xFF000000);
  SetFrameBlendDefaults();
  SceneManager::Instance().Render(0.0f, false);
  DWORD source = 0, destination = 0;
  g_RenderDevice.GetRenderState(D3DRS_SRCBLEND, &source);
  g_RenderDevice.GetRenderState(D3DRS_DESTBLEND, &destination);
  EXPECT_EQ(DWORD(D3DBLEND_SRCALPHA), source);
  EXPECT_EQ(DWORD(D3DBLEND_INVSRCALPHA), destination);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  // An alpha of 0x80 is about one half: red becomes 128 and the blue backdrop keeps 127. With a
  // destination factor of one, blue would have stayed at 255.
  FillRect(0, 0, 16, 16, 0x80FF0000);
  uint32_t blended = EndFrame()[4 * width_ + 4];
  EXPECT_NEAR(Red(blended), 128, 2);
  EXPECT_NEAR(Blue(blended), 127, 2) << "half of the blue backdrop kept, not all of it";
}

TEST(Back2DQuadColour, ChannelsAreTruncatedAndKeptWithinAByte) {
  // The power supplies the alpha byte. A half is 127.5 and becomes 0x7F, a quarter is 63.75 and
  // becomes 0x3F; 1.2 and a power of 2 stop at 0xFF, and negative values at 0.
  struct Case {
    Color4 tint;
    float power;
    D3DCOLOR colour;
  } cases[] = {
      {Color4(1, 1, 1, 1), 0.5f, 0x7FFFFFFF},
      {Color4(0.5f, 0.25f, 0, 1), 1.0f, 0xFF7F3F00},
      {Color4(1.2f, 1, 1, 1), 2.0f, 0xFFFFFFFF},
      {Color4(-1, 0, 0, 1), -0.5f, 0x00000000},
  };
  for (const auto& c : cases) EXPECT_EQ(c.colour, Back2DQuad::QuadColour(c.tint, c.power)) << c.power;
}

// A copy takes the source's values and picture but draws through its own quad.
TEST_F(Back2DTest, CloneTakesTheValuesAndThePicture) {
  Back2D* source = MakeWithPicture();
  source->Power = 0.25f;
  Back2D* copy = static_cast<Back2D*>(Back2D::Descriptor()->Clone(source));
  EXPECT_EQ(source->picture.index, copy->picture.index);
  EXPECT_FLOAT_EQ(0.25f, copy->Power);
  EXPECT_STREQ("Backdrop.bmp", copy->Texture.fileName);
  EXPECT_NE(source->quad.buffer, copy->quad.buffer);
  // The copy came from the descriptor and not from Make, so the test destroys it itself.
  DestroyNode(copy);
}

namespace {

// The demo scene in the source tree's content folder.
std::string DemoScenePath() { return std::string(TESSARY_DATA_FOLDER) + "/Scene.xml"; }

// Returns null when no node has the name. The cast is not checked, so the caller must ask for the
// type that the scene file gives that node.
template <class T>
T* FindNode(const char* name) {
  for (SceneNode* node : SceneManager::Instance().Objects())
    if (strcmp(node->Name, name) == 0) return static_cast<T*>(node);
  return nullptr;
}

}  // namespace

// The demo scene's backdrop picture, its black veil over the scene and its
// glow, read through the scene file reader.
TEST(Back2DDemoScene, TheBackdropTheVeilAndTheGlowLoad) {
  NodeTypeRegistry& types = NodeTypeRegistry::Instance();
  for (NodeTypeDesc* type : {Back2D::Descriptor(), Fade::Descriptor(), Glow::Descriptor()})
    types.Register(type);
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  ASSERT_EQ(S_OK, scene.LoadScene(DemoScenePath().c_str()));
  Back2D* backdrop = FindNode<Back2D>("SkyBackdrop");
  ASSERT_NE(nullptr, backdrop);
  EXPECT_STREQ("Back2DSky.bmp", backdrop->Texture.fileName);
  EXPECT_STREQ("Data\\Textures\\", backdrop->Texture.folder);
  EXPECT_FALSE(backdrop->UseDesktop);
  Fade* veil = FindNode<Fade>("SceneFade");
  ASSERT_NE(nullptr, veil);
  EXPECT_TRUE(veil->UseAlpha);
  EXPECT_FLOAT_EQ(0.0f, veil->color.r);
  EXPECT_FLOAT_EQ(1.0f, veil->Power);
  Glow* glow = FindNode<Glow>("SceneGlow");
  ASSERT_NE(nullptr, glow);
  EXPECT_FLOAT_EQ(0.25f, glow->power);
  // Empties the shared scene manager, since this test has no fixture to do it.
  scene.Clear();
}
