// The lamp glow on a point light: a camera-facing square that real
// occlusion queries on the offscreen device hide one frame late.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/files/TextFileWriter.h"
#include "nodes/objects/Model.h"
#include "nodes/objects/PointLight.h"
#include "nodes/objects/PtLFlare.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "tests/nodes/objects/FlareSceneDevice.h"

namespace {

// The wall over the sphere of a lamp 4 ahead, and a pixel of its square
// beside the wall.
const float kWallLeft = 24, kWallRight = 40;
const UINT kBesideX = 18, kBesideY = 32;

class PtLFlareTest : public test::FlareSceneDevice {
 protected:
  // A lamp 4 ahead with a glow of edge 4: 32 pixels across.
  PtLFlare* MakeLampGlow() {
    PointLight* light = Make<PointLight>();
    light->SetPosition(0.0f, 0.0f, 4.0f);
    PtLFlare* glow = static_cast<PtLFlare*>(PtLFlare::Descriptor()->Create());
    glow->AttachTo(light);
    glow->Size = 4.0f;
    light->extensions.push_back(glow);
    glows_.push_back(glow);
    return glow;
  }

  void TearDown() override {
    for (PtLFlare* glow : glows_) DestroyGfx(glow);
    FlareSceneDevice::TearDown();
  }

  std::vector<uint32_t> WalledFrame(PtLFlare* glow) {
    return Frame(kWallLeft, kWallLeft, kWallRight, kWallRight, glow);
  }

  std::vector<PtLFlare*> glows_;
};

}  // namespace

TEST_F(PtLFlareTest, ALampHiddenBehindAWallLosesItsSquareOneFrameLater) {
  ProvideMeshes();
  PtLFlare* glow = MakeLampGlow();
  ASSERT_TRUE(glow->queriesSupported);
  EXPECT_EQ(255, Red(At(Frame(0, 0, 0, 0, glow), kBesideX, kBesideY))) << "nothing counted yet: full";
  EXPECT_EQ(255, Red(At(WalledFrame(glow), kBesideX, kBesideY)))
      << "the wall's own frame reads the clear one";
  EXPECT_GT(glow->lastTotal, 20u);
  EXPECT_EQ(0, Red(At(WalledFrame(glow), kBesideX, kBesideY)));
  EXPECT_EQ(0u, glow->lastVisible);
  DWORD mask = 0;
  g_RenderDevice.GetRenderState(D3DRS_COLORWRITEENABLE, &mask);
  EXPECT_EQ(7u, mask) << "colour writes are left at red, green and blue";
}

TEST_F(PtLFlareTest, WithoutQueriesOrWithoutTheSphereItShinesAtFullBrightness) {
  struct Case {
    const char* name;
    bool noQueries, sphere;
  } cases[] = {{"no sphere mesh", false, false}, {"no occlusion queries", true, true}};
  for (const Case& c : cases) {
    D3D9ReportNoOcclusionQueries(c.noQueries);
    if (c.sphere) ProvideMeshes();
    PtLFlare* glow = MakeLampGlow();
    EXPECT_EQ(!c.noQueries, glow->queriesSupported) << c.name;
    for (int frame = 0; frame < 3; ++frame) WalledFrame(glow);
    EXPECT_EQ(255, Red(At(WalledFrame(glow), kBesideX, kBesideY))) << c.name;
  }
}

// With no query (so no sphere drawn) nothing touches the blend factors: an
// opaque grey glow over a Back2D replaces the blue with the inverse source
// alpha the backdrop left, where the frame's own factors would add to it.
TEST_F(PtLFlareTest, WithoutQueriesItBlendsWithTheFactorsABack2DLeft) {
  D3D9ReportNoOcclusionQueries(true);
  ASSERT_TRUE(CreateFolders(CurrentFolder() + "/Data/Textures"));
  test::WriteFile("Data/Textures/Grey.bmp", SolidBmp(8, 8, 128, 128, 128));
  Back2D* backdrop = MakeBlueBackdrop();
  PtLFlare* glow = MakeLampGlow();
  snprintf(glow->TexName, sizeof glow->TexName, "%s", "Grey.bmp");
  glow->texture = g_TextureManager.Load(glow->TexName, "Data/Textures/", true);
  const uint32_t pixel = At(Frame(0, 0, 0, 0, backdrop, glow), kBesideX, kBesideY);
  EXPECT_NEAR(128, Red(pixel), 2);
  EXPECT_NEAR(128, Blue(pixel), 2) << "the backdrop's blue replaced, not added to";
}

// "Size" 3 gives a square of edge 3 at the lamp in the plane facing the eye.
TEST_F(PtLFlareTest, TheSquareFacesTheCamera) {
  PtLFlare* glow = MakeLampGlow();
  glow->Size = 3.0f;
  D3DXMATRIX view;
  D3DXMatrixRotationY(&view, 0.5f);
  view._41 = 1.0f;
  g_RenderDevice.SetViewMatrix(view);
  ASSERT_TRUE(glow->WriteSquare(0.5f));
  const MeshVertex* vertices =
      static_cast<const MeshVertex*>(g_BufferManager.LockVertexBuffer(glow->vertexBuffer));
  ASSERT_NE(nullptr, vertices);
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, nullptr, &view);
  const D3DXVECTOR3 forward(inverse._31, inverse._32, inverse._33);
  const D3DXVECTOR3 lamp(0, 0, 4);
  for (int i = 0; i < 6; ++i) {
    D3DXVECTOR3 offset = D3DXVECTOR3(vertices[i].x, vertices[i].y, vertices[i].z) - lamp;
    EXPECT_NEAR(0.0f, D3DXVec3Dot(&offset, &forward), 1e-4f) << i;
    EXPECT_NEAR(1.5f * std::sqrt(2.0f), D3DXVec3Length(&offset), 1e-4f) << i;
    EXPECT_EQ(0x7F7F7F7Fu, vertices[i].colour);
  }
  g_BufferManager.UnlockVertexBuffer(glow->vertexBuffer);
  D3DXMatrixIdentity(&view);
  g_RenderDevice.SetViewMatrix(view);
  glow->parent->SetPosition(1.0f, 0.0f, 0.0f);
  EXPECT_FALSE(glow->WriteSquare(1.0f)) << "a lamp at view depth 0";
}

// A copy takes the values but makes queries of its own: releasing both
// releases each query once.
TEST_F(PtLFlareTest, ACopyHasQueriesOfItsOwn) {
  PtLFlare* glow = MakeLampGlow();
  snprintf(glow->TexName, sizeof glow->TexName, "%s", "lamp.tga");
  PtLFlare* copy = static_cast<PtLFlare*>(PtLFlare::Descriptor()->Clone(glow));
  ASSERT_NE(nullptr, copy);
  EXPECT_STREQ("lamp.tga", copy->TexName);
  EXPECT_FLOAT_EQ(4.0f, copy->Size);
  ASSERT_TRUE(copy->queriesSupported);
  for (int i = 0; i < 2; ++i) EXPECT_NE(glow->totalQueries[i], copy->totalQueries[i]);
  DestroyGfx(copy);
}

// "TexName" and "Size" read back as saved, a name longer than its field cut
// to fit; the extension is made only under a PointLight.
TEST_F(PtLFlareTest, TheSceneFileKeepsItsValuesAndOnlyAPointLightCarriesIt) {
  NodeTypeRegistry::Instance().Register(PointLight::Descriptor());
  NodeTypeRegistry::Instance().Register(Model::Descriptor());
  GfxTypeRegistry::Instance().Register(PtLFlare::Descriptor());
  const std::string longName(300, 'a');
  const std::string glow = "<GFX><Type val=\"PtL Flare\"></Type><Properties><TexName val=\"" + longName +
                           "&amp;.tga\"></TexName><Size val=\"-2.5\"></Size></Properties></GFX>";
  test::WriteFile("Glow.xml",
                  "<Scene><NumofNodes val=\"4\"></NumofNodes><SceneObjects>"
                  "<Node><Name val=\"Lamp\"></Name><Type val=\"PointLight\"></Type><Properties>"
                  "</Properties>" +
                      glow +
                      "</Node>"
                      "<Node><Name val=\"Column\"></Name><Type val=\"Model\"></Type><Properties>"
                      "</Properties>" +
                      glow +
                      "</Node>"
                      "</SceneObjects><SceneControllers></SceneControllers></Scene>");
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  for (const char* file : {"Glow.xml", "Saved.xml"}) {
    ASSERT_EQ(S_OK, scene.LoadScene(file)) << file;
    ASSERT_EQ(2u, scene.Objects().size());
    ASSERT_EQ(1u, scene.Objects()[0]->extensions.size()) << file;
    EXPECT_EQ(0u, scene.Objects()[1]->extensions.size()) << file << ": not under a Model";
    const PtLFlare* loaded = static_cast<const PtLFlare*>(scene.Objects()[0]->extensions[0]);
    EXPECT_EQ(std::string(PtLFlare::NameSize - 1, 'a'), loaded->TexName) << file;
    EXPECT_FLOAT_EQ(-2.5f, loaded->Size) << file;
    ASSERT_EQ(S_OK, scene.SaveScene("Saved.xml"));
    scene.Clear();
  }
}
