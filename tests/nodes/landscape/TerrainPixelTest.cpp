// The terrain drawn through the shipped "Terra" effect, one quad filling the
// view from above, read back pixel by pixel.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "engine/assets/EffectManager.h"
#include "nodes/landscape/Terrain.h"
#include "nodes/objects/AmbientLight.h"
#include "nodes/objects/DirectionLight.h"
#include "tests/nodes/landscape/TerrainDevice.h"
#include "tests/support/TestSupport.h"

namespace {

class TerrainPixelTest : public test::TerrainDevice {
 protected:
  void SetUp() override {
    TerrainDevice::SetUp();
    mkdir("Data", 0755);
    mkdir("Data/Shaders", 0755);
    test::WriteFile("Data/Shaders/Terra.fx",
                    test::ReadFile(std::string(TESSARY_DATA_FOLDER) + "/Shaders/Terra.fx"));
    g_EffectManager.CompileFolder("Data\\Shaders");
    ASSERT_NE(-1, g_EffectManager.Find("Terra").index);
    mkdir("Data/Textures", 0755);
    mkdir("Data/Textures/Terra", 0755);
    test::WriteFile("Data/Textures/Terra/Black.bmp", SolidBmp(8, 8, 0, 0, 0));
    test::WriteFile("Data/Textures/Terra/Red.bmp", SolidBmp(8, 8, 255, 0, 0));
    test::WriteFile("Data/Textures/Terra/Blue.bmp", SolidBmp(8, 8, 0, 0, 255));
    test::WriteFile("Data/Textures/Terra/White.bmp", SolidBmp(8, 8, 255, 255, 255));
    D3DXVECTOR3 eye(0, 10, 0), at(0, 0, 0), up(0, 0, 1);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(90.0f, 1.0f, 100.0f);
  }

  void TearDown() override {
    for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
    g_EffectManager.entries.clear();
    TerrainDevice::TearDown();
  }

  // One flat quad of 24 x 24 under the camera, its corners on the layers
  // given row by row, the pictures loaded as layers 1 and 2.
  Terrain* MakeQuad(const char* first, const char* second, const int (&layerOf)[4]) {
    Terrain* terrain = MakeTerrain();
    const std::string text =
        std::string("<Material><TexName val=\"") + first + "\"/></Material><Material><TexName val=\"" +
        second + "\"/></Material><sizeX val=\"24\"/><sizeZ val=\"24\"/><NumX val=\"2\"/><NumZ val=\"2\"/>";
    std::string cells;
    for (int layer : layerOf)
      cells += "<LandCell><TextIndex val=\"" + std::to_string(layer) + "\"/></LandCell>";
    TiXmlDocument document;
    document.Parse(("<Properties>" + text + cells + "</Properties>").c_str());
    terrain->LoadProperties(document.RootElement());
    terrain->Update(0.0f, 0);
    return terrain;
  }

  AmbientLight* MakeAmbient(float level) {
    AmbientLight* ambient = Make<AmbientLight>();
    ambient->color = Color4(level, level, level, 1.0f);
    return ambient;
  }

  // A light whose -Y axis points up, towards a light above the ground.
  DirectionLight* MakeLightFromAbove(float level) {
    DirectionLight* light = Make<DirectionLight>();
    D3DXMatrixRotationX(&light->rotation, D3DX_PI);
    light->color = Color4(level, level, level, 1.0f);
    return light;
  }

  uint32_t CentreAfterDrawing(Terrain* terrain) {
    BeginFrame(0xFF000000);
    terrain->Render(0.0f, 0);
    const std::vector<uint32_t> pixels = EndFrame();
    return At(pixels, Width / 2, Height / 2);
  }

  static void ExpectGrey(uint32_t pixel, int level, const char* what) {
    EXPECT_NEAR(level, Red(pixel), 3) << what;
    EXPECT_NEAR(level, Green(pixel), 3) << what;
    EXPECT_NEAR(level, Blue(pixel), 3) << what;
  }
};
}  // namespace

// Rows 0 on red, row 1 on blue: the centre lies half way between them.
TEST_F(TerrainPixelTest, ATwoLayerQuadsCentreIsTheMeanOfBothPictures) {
  MakeAmbient(1.0f);
  Terrain* terrain = MakeQuad("Red.bmp", "Blue.bmp", {1, 1, 2, 2});
  terrain->isFogged = false;
  const uint32_t centre = CentreAfterDrawing(terrain);
  EXPECT_NEAR(128, Red(centre), 6);
  EXPECT_NEAR(128, Blue(centre), 6);
  EXPECT_EQ(0, Green(centre));
}

TEST_F(TerrainPixelTest, LightFromAboveAddsToTheAmbient) {
  struct Case {
    const char* name;
    int lightsFromAbove;
    bool fromBelow;
    int level;
  };
  const Case cases[] = {
      {"no directional light: the ambient alone", 0, false, 51},
      {"one light from above", 1, false, 51 + 26},
      {"a light from below adds nothing", 0, true, 51},
      {"of six lights only the first four count", 6, false, 51 + 4 * 26},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TearDown();
    SetUp();
    MakeAmbient(0.2f);
    for (int i = 0; i < test.lightsFromAbove; ++i) MakeLightFromAbove(0.1f);
    if (test.fromBelow) Make<DirectionLight>()->color = Color4(1, 1, 1, 1);
    Terrain* terrain = MakeQuad("White.bmp", "White.bmp", {1, 1, 1, 1});
    terrain->isFogged = false;
    ExpectGrey(CentreAfterDrawing(terrain), test.level, test.name);
  }
}

TEST_F(TerrainPixelTest, FogBlendsInTheFogColourByDepth) {
  MakeAmbient(1.0f);
  Terrain* terrain = MakeQuad("White.bmp", "White.bmp", {1, 1, 1, 1});
  terrain->fogColor = Color4(0.0f, 1.0f, 0.0f, 1.0f);
  terrain->isFogged = false;
  ExpectGrey(CentreAfterDrawing(terrain), 255, "fog off");
  terrain->isFogged = true;
  terrain->fgDistance = 5.0f;  // the ground is 10 away: full fog
  uint32_t fogged = CentreAfterDrawing(terrain);
  EXPECT_EQ(0, Red(fogged));
  EXPECT_NEAR(255, Green(fogged), 2);
  terrain->fgDistance = 40.0f;  // a quarter of the way
  fogged = CentreAfterDrawing(terrain);
  EXPECT_NEAR(191, Red(fogged), 4);
  EXPECT_NEAR(255, Green(fogged), 2);
}
