// The terrain drawn through the shipped "Terra" and "Grass" effects, one quad
// filling the view from above, with its decals, grass and shadow copy, read
// back pixel by pixel.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "engine/assets/EffectManager.h"
#include "nodes/landscape/Decals.h"
#include "nodes/landscape/GlobalShadow.h"
#include "nodes/landscape/Grass.h"
#include "nodes/landscape/Terrain.h"
#include "nodes/objects/AmbientLight.h"
#include "nodes/objects/DirectionLight.h"
#include "tests/nodes/landscape/TerrainDevice.h"
#include "tests/support/TestSupport.h"
#include "tools/hudtextures/Canvas.h"

namespace {

class TerrainPixelTest : public test::TerrainDevice {
 protected:
  void SetUp() override {
    TerrainDevice::SetUp();
    mkdir("Data", 0755);
    mkdir("Data/Shaders", 0755);
    for (const char* effect : {"Terra.fx", "Grass.fx"}) {
      test::WriteFile(std::string("Data/Shaders/") + effect,
                      test::ReadFile(std::string(TESSARY_DATA_FOLDER) + "/Shaders/" + effect));
    }
    g_EffectManager.CompileFolder("Data\\Shaders");
    ASSERT_NE(-1, g_EffectManager.Find("Terra").index);
    ASSERT_NE(-1, g_EffectManager.Find("Grass").index);
    mkdir("Data/Textures", 0755);
    mkdir("Data/Textures/Terra", 0755);
    test::WriteFile("Data/Textures/Terra/Black.bmp", SolidBmp(8, 8, 0, 0, 0));
    test::WriteFile("Data/Textures/Terra/Red.bmp", SolidBmp(8, 8, 255, 0, 0));
    test::WriteFile("Data/Textures/Terra/Blue.bmp", SolidBmp(8, 8, 0, 0, 255));
    test::WriteFile("Data/Textures/Terra/White.bmp", SolidBmp(8, 8, 255, 255, 255));
    mkdir("Data/Textures/Decals", 0755);
    // Decal pictures carry alpha, so the border outside them is transparent.
    Canvas red(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) red.Set(x, y, {255, 0, 0, 255});
    ASSERT_TRUE(red.SaveTga("Data/Textures/Decals/Red.tga"));
    mkdir("Data/Textures/Grass", 0755);
    test::WriteFile("Data/Textures/Grass/Red.bmp", SolidBmp(8, 8, 255, 0, 0));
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

  // The ground point (x, z) on the screen of the camera above the origin:
  // 20 x 20 units across the 64 x 64 pixels, +x right, +z up.
  uint32_t GroundPixel(const std::vector<uint32_t>& pixels, float groundX, float groundZ) const {
    const float perUnit = static_cast<float>(Width) / 20.0f;
    return At(pixels, static_cast<UINT>(Width / 2 + groundX * perUnit),
              static_cast<UINT>(Height / 2 - groundZ * perUnit));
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

// A red 8 x 4 decal turned by 45 degrees over white ground: its picture fills
// the turned rectangle, the ground stays bare outside it, and at alpha 0.5
// the picture lies half way between the ground and red.
TEST_F(TerrainPixelTest, ADecalShowsItsPictureInsideItsTurnedRectangleOnly) {
  struct Point {
    float x, z;
    bool inside;
  };
  // The long side runs along x = z, the short side along x = -z; the
  // points off the diagonals lie on the other side of the edge than they
  // would for an unturned rectangle.
  const Point points[] = {{0.0f, 0.0f, true},   {2.2f, 2.2f, true},   {-2.2f, -2.2f, true},
                          {1.8f, -1.8f, false}, {-1.8f, 1.8f, false}, {6.0f, 0.0f, false}};
  struct Case {
    const char* name;
    float alpha;
    int greenInside;
  };
  const Case cases[] = {{"opaque", 1.0f, 0}, {"alpha 0.5", 0.5f, 128}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TearDown();
    SetUp();
    MakeAmbient(1.0f);
    Terrain* terrain = MakeQuad("White.bmp", "White.bmp", {1, 1, 1, 1});
    terrain->isFogged = false;
    Decals* decals = Attach<Decals>(terrain);
    Decal decal;
    decal.dx = 8.0f;
    decal.dz = 4.0f;
    decal.angle = 45.0f;
    decal.alpha = test.alpha;
    decal.texture = g_TextureManager.Load("Red.tga", "Data/Textures/Decals/", true);
    decals->decals.push_back(decal);
    decals->Update(0.0f, 0);
    BeginFrame(0xFF000000);
    terrain->Render(0.0f, 0);
    decals->Render(0.0f, Decals::RenderLevel);
    const std::vector<uint32_t> pixels = EndFrame();
    for (const Point& point : points) {
      SCOPED_TRACE(testing::Message() << "ground " << point.x << ", " << point.z);
      const uint32_t pixel = GroundPixel(pixels, point.x, point.z);
      if (!point.inside) {
        ExpectGrey(pixel, 255, "bare ground");
        continue;
      }
      EXPECT_NEAR(255, Red(pixel), 3);
      EXPECT_NEAR(test.greenInside, Green(pixel), 4);
      EXPECT_NEAR(test.greenInside, Blue(pixel), 4);
    }
  }
}

// A camera one unit above flat ground looks level across it: the ground
// fills the lower half, the sky above the horizon stays black until red
// tufts on the middle point stand up into it.
TEST_F(TerrainPixelTest, GrassTuftsStandAboveTheGround) {
  MakeAmbient(1.0f);
  Terrain* terrain = MakeTerrain();
  terrain->Resize(24.0f, 24.0f, 5, 5);
  terrain->isFogged = false;
  terrain->Update(0.0f, 0);
  D3DXVECTOR3 eye(0, 1, -8), at(0, 1, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  auto redAboveHorizon = [&](Grass* grass) {
    BeginFrame(0xFF000000);
    terrain->Render(0.0f, 0);
    if (grass) grass->Render(0.0f, Grass::RenderLevel);
    const std::vector<uint32_t> pixels = EndFrame();
    int count = 0;
    for (UINT y = 0; y < Height / 2 - 1; ++y)
      for (UINT x = 0; x < Width; ++x) count += Red(At(pixels, x, y)) > 128 && Green(At(pixels, x, y)) < 64;
    return count;
  };
  EXPECT_EQ(0, redAboveHorizon(nullptr));
  Grass* grass = Attach<Grass>(terrain);
  grass->AddLayer("Red.bmp");
  grass->layers[0].MinHgt = grass->layers[0].MaxHgt = 2.0f;
  grass->brush = Grass::MaxDensity;
  grass->PaintPoint(2, 2);
  EXPECT_GT(redAboveHorizon(grass), 20);
}

// The shadow copy shows nothing, even over states that earlier nodes left
// set for an opaque draw.
TEST_F(TerrainPixelTest, ATerrainWithItsShadowCopyReadsTheSamePixels) {
  MakeAmbient(0.6f);
  MakeLightFromAbove(0.3f);
  Terrain* terrain = MakeQuad("Red.bmp", "Blue.bmp", {1, 2, 2, 1});
  terrain->fgDistance = 30.0f;
  auto draw = [&](GlobalShadow* shadow) {
    BeginFrame(0xFF000000);
    terrain->Render(0.0f, 0);
    g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    if (shadow) shadow->Render(0.0f, GlobalShadow::RenderLevel);
    return EndFrame();
  };
  const std::vector<uint32_t> bare = draw(nullptr);
  GlobalShadow* shadow = Attach<GlobalShadow>(terrain);
  const std::vector<uint32_t> shadowed = draw(shadow);
  EXPECT_EQ(0, Changed(bare, shadowed, 0, 0, Width, Height, 1));
  EXPECT_GT(Red(At(bare, Width / 2, Height / 2)), 32);
}
