// Flare and Sun: where the corona and chain go, and how real occlusion
// queries on the offscreen device dim them one frame late.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/EmdMesh.h"
#include "nodes/objects/DirectionLight.h"
#include "nodes/objects/Flare.h"
#include "nodes/objects/Sun.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "tests/nodes/objects/FlareSceneDevice.h"

namespace {

const float kPi = 3.14159265f;

class FlareTest : public test::FlareSceneDevice {
 protected:
  Flare* MakeFlare(float x, float y, float z) {
    Flare* flare = Make<Flare>();
    flare->SetPosition(x, y, z);
    flare->color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
    return flare;
  }
};

}  // namespace

TEST_F(FlareTest, GeometryOfTheCoronaAndTheChain) {
  const float tan30 = std::tan(30.0f * kPi / 180.0f), tan10 = std::tan(10.0f * kPi / 180.0f);
  struct Case {
    const char* name;
    D3DXVECTOR3 position;
    bool drawn;
    float coronaHeight;
    float screenX;
  } cases[] = {
      {"straight ahead", {0, 0, 10}, true, 1.1f, 0.5f},
      {"10 degrees off", {10 * tan10, 0, 10}, true, 0.35f + 0.75f * 12.0f / 22.0f, 0.5f + tan10 / 2},
      {"30 degrees off", {10 * tan30, 0, 10}, true, 0.35f, 0.5f + tan30 / 2},
      {"36 degrees off", {10 * std::tan(36.0f * kPi / 180.0f), 0, 10}, false, 0, 0},
      {"behind the eye", {0, 0, -10}, false, 0, 0},
      {"at view depth 0", {1, 0, 0}, false, 0, 0},
      {"at the eye", {0, 0, 0}, false, 0, 0},
  };
  for (const Case& c : cases) {
    Flare* flare = MakeFlare(c.position.x, c.position.y, c.position.z);
    LensFlare::SourceView view;
    ASSERT_EQ(c.drawn, flare->FindSource(view)) << c.name;
    Frame(0, 0, 0, 0, flare);
    EXPECT_EQ(c.drawn ? 1 : 0, flare->resources.half) << c.name << ": a query pair only when drawn";
    if (!c.drawn) continue;
    FlareQuad quads[LensFlare::QuadCount];
    flare->LayOutQuads(view, 1.0f, quads);
    EXPECT_NEAR(c.coronaHeight, quads[0].height, 1e-4f) << c.name;
    EXPECT_NEAR(0.75f * c.coronaHeight, quads[0].width, 1e-4f) << c.name;
    EXPECT_NEAR(c.screenX, quads[0].x + quads[0].width / 2, 1e-4f) << c.name;
    EXPECT_NEAR(0.5f, quads[0].y + quads[0].height / 2, 1e-4f) << c.name;
    EXPECT_EQ(0xFFFFFFFFu, quads[0].colour) << c.name;
    const float dx = c.screenX - 0.5f;
    for (int i = 0; i < LensFlare::ElementCount; ++i) {
      const FlareQuad& element = quads[1 + i];
      const float centreX = element.x + element.width / 2, centreY = element.y + element.height / 2;
      ASSERT_TRUE(std::isfinite(centreX) && std::isfinite(centreY)) << c.name << " element " << i;
      EXPECT_NEAR(0.5f - flare->elements[i].offset * dx, centreX, 1e-4f) << c.name << " element " << i;
      EXPECT_NEAR(0.5f, centreY, 1e-4f) << c.name << " element " << i;
      EXPECT_FLOAT_EQ(flare->elements[i].size, element.height);
      EXPECT_EQ(0xFFu, element.colour >> 24) << c.name;
    }
  }
}

// Each type's occlusion mesh where it measures: the Flare's 1.1 high at its
// position, the Sun's 25 high at the eye plus its direction.
TEST_F(FlareTest, TheOcclusionMeshStandsAtTheSourceAtTheTypesHeight) {
  ProvideMeshes();
  ViewCamera::xc = 1.0f;
  ViewCamera::yc = 2.0f;
  Flare* flare = MakeFlare(0.0f, 0.0f, 10.0f);
  Sun* sun = Make<Sun>();
  D3DXMatrixRotationX(&sun->rotation, kPi / 2);  // +Y turned to +Z
  struct Case {
    const char* type;
    LensFlare* node;
    float height;
    D3DXVECTOR3 at;
  } cases[] = {
      {"Flare", flare, 1.1f, {0.0f, 0.0f, 10.0f}},
      {"Sun", sun, 25.0f, {1.0f, 2.0f, Sun::Distance}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Frame(0, 0, 0, 0, c.node);
    EmdMesh* mesh = g_ModelManager.GetMesh(c.node->marker.handle);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(c.height, mesh->scaledBoxMax.y - mesh->scaledBoxMin.y, 1e-3f);
    EXPECT_NEAR(c.at.x, mesh->position.x, 1e-3f);
    EXPECT_NEAR(c.at.y, mesh->position.y, 1e-3f);
    EXPECT_NEAR(c.at.z, mesh->position.z, 1e-3f);
  }
}

// Turned a quarter about X, only a DirectionLight turns its editor and pick
// box with it; the Sun's box stays the mesh's own, as a Flare's does.
TEST_F(FlareTest, OnlyADirectionLightsPickBoxTurnsWithIt) {
  ProvideMeshes();
  SetPlaying(false);
  struct Case {
    const char* type;
    std::function<SceneNode*()> make;
    bool turnsBox;
  } cases[] = {
      {"Sun", [this] { return Make<Sun>(); }, false},
      {"DirectionLight", [this] { return Make<DirectionLight>(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SceneNode* straight = c.make();
    SceneNode* turned = c.make();
    D3DXMatrixRotationX(&turned->rotation, kPi / 2);
    for (SceneNode* node : {straight, turned}) {
      node->Update(0.0f, SceneManager::UpdateCode);
      node->Update(0.0f, SceneManager::UpdateCode);
    }
    const BoundingBox& a = straight->box;
    const BoundingBox& b = turned->box;
    ASSERT_GT(std::fabs((a.maxY - a.minY) - (a.maxZ - a.minZ)), 0.1f) << "a mesh as tall as deep";
    if (c.turnsBox) {
      EXPECT_NEAR(a.maxY - a.minY, b.maxZ - b.minZ, 1e-3f);
      EXPECT_NEAR(a.maxZ - a.minZ, b.maxY - b.minY, 1e-3f);
    } else {
      EXPECT_NEAR(a.maxY, b.maxY, 1e-4f);
      EXPECT_NEAR(a.minY, b.minY, 1e-4f);
      EXPECT_NEAR(a.maxZ, b.maxZ, 1e-4f);
      EXPECT_NEAR(a.minZ, b.minZ, 1e-4f);
    }
  }
}

// "lens_pow" 0 leaves the corona; an over-bright power stays white instead of
// wrapping dark.
TEST_F(FlareTest, SunChainStrengthAndOverBrightPower) {
  Sun* sun = Make<Sun>();
  D3DXMatrixRotationX(&sun->rotation, kPi / 2);  // +Y turned to +Z: straight ahead
  sun->color = Color4(1.0f, 1.0f, 1.0f, 1.0f);
  LensFlare::SourceView view;
  ASSERT_TRUE(sun->FindSource(view));
  EXPECT_NEAR(0.0f, view.angle, 1e-3f);
  EXPECT_NEAR(Sun::Distance, view.meshPosition.z, 1e-3f) << "the mesh at the eye plus the direction";
  struct Case {
    float lensPower, intensity;
    D3DCOLOR corona, chainAlpha;
  } cases[] = {{1.0f, 1.0f, 0xFFFFFFFF, 0xFF},
               {0.0f, 1.0f, 0xFFFFFFFF, 0x00},
               {1.0f, 2.0f, 0xFFFFFFFF, 0xFF},
               {0.5f, 0.5f, 0x7F7F7F7F, 0x3F}};
  for (const Case& c : cases) {
    sun->lens_pow = c.lensPower;
    FlareQuad quads[LensFlare::QuadCount];
    sun->LayOutQuads(view, c.intensity, quads);
    EXPECT_EQ(c.corona, quads[0].colour) << c.lensPower << " " << c.intensity;
    for (int i = 1; i < LensFlare::QuadCount; ++i) EXPECT_EQ(c.chainAlpha, quads[i].colour >> 24);
  }
}

// Half the sphere behind a wall: the pair read in the next frame is the one
// of the frame before, and only the frame after that is dimmed.
TEST_F(FlareTest, AWallHalfHidingTheSourceHalvesTheCoronaOneFrameLate) {
  ProvideMeshes();
  Flare* flare = MakeFlare(0.0f, 0.0f, 2.0f);
  const UINT x = 50, y = 32;  // inside the corona, right of the wall, clear of the chain
  EXPECT_EQ(255, Red(At(Frame(0, 0, 0, 0, flare), x, y)))
      << "the first frame reads a pair never issued: full";
  EXPECT_EQ(255, Red(At(Frame(0, 0, 32, 64, flare), x, y)))
      << "the wall's own frame still reads the clear one";
  ASSERT_GT(flare->resources.lastTotal, 100u);
  EXPECT_EQ(flare->resources.lastVisible, flare->resources.lastTotal);
  const int dimmed = Red(At(Frame(0, 0, 32, 64, flare), x, y));
  const float share = float(flare->resources.lastVisible) / float(flare->resources.lastTotal);
  EXPECT_NEAR(0.5f, share, 0.1f);
  const int level = int(share * 255.0f);
  EXPECT_NEAR(level * level / 255, dimmed, 3) << "colour and alpha both scaled";
}

// Without queries from the device, or with a mesh that covers no pixel, the
// total reads 0 and the flare shines at its full power behind any wall.
TEST_F(FlareTest, WithoutACountShinesAtFullPower) {
  ProvideMeshes();
  struct Case {
    const char* name;
    bool noQueries;
    float z;
  } cases[] = {{"no occlusion queries", true, 2.0f}, {"a sphere too far to cover a pixel", false, 5000.0f}};
  for (const Case& c : cases) {
    D3D9ReportNoOcclusionQueries(c.noQueries);
    Flare* flare = MakeFlare(0.0f, 0.0f, c.z);
    for (int frame = 0; frame < 3; ++frame) Frame(0, 0, 64, 64, flare);
    EXPECT_EQ(0u, flare->resources.lastTotal) << c.name;
    EXPECT_EQ(255, Red(At(Frame(0, 0, 64, 64, flare), 50, 32))) << c.name;
  }
}

// The flare sets no blend factors of its own: after a Back2D it blends over
// the scene with inverse source alpha. (With an occlusion mesh drawn, the
// mesh's own draw leaves the destination factor at one.)
TEST_F(FlareTest, BlendsWithTheFactorsABack2DLeft) {
  Back2D* backdrop = MakeBlueBackdrop();
  Flare* flare = MakeFlare(0.0f, 0.0f, 2.0f);
  flare->power = 0.5f;
  const uint32_t pixel = At(Frame(0, 0, 0, 0, backdrop, flare), 50, 32);
  EXPECT_NEAR(63, Red(pixel), 3) << "half of the half-bright corona";
  EXPECT_NEAR(63 + 128, Blue(pixel), 3) << "half of the blue backdrop kept, not all of it";
}

TEST_F(FlareTest, ACopyKeepsItsOwnQueriesBufferAndTextures) {
  const std::string folder = CurrentFolder() + "/Data/Textures/Sun/";
  ASSERT_TRUE(CreateFolders(folder));
  for (const char* picture : {"corona.tga", "coronacircle.tga", "coronaringa.tga"})
    test::WriteFile(folder + picture,
                    test::ReadFile(std::string(SCENE_PICTURES) + "/Textures/Sun/" + picture));
  Flare* source = MakeFlare(1.0f, 2.0f, 3.0f);
  source->power = 0.25f;
  source->SizeMin = 0.5f;
  Flare* copy = static_cast<Flare*>(Flare::Descriptor()->Clone(source));
  EXPECT_FLOAT_EQ(0.25f, copy->power);
  EXPECT_FLOAT_EQ(0.5f, copy->SizeMin);
  EXPECT_FLOAT_EQ(3.0f, copy->z);
  EXPECT_NE(source->resources.totalQueries[0], copy->resources.totalQueries[0]);
  EXPECT_NE(source->resources.visibleQueries[1], copy->resources.visibleQueries[1]);
  EXPECT_NE(source->resources.quadBuffer, copy->resources.quadBuffer);
  ASSERT_GE(source->resources.textures[0].index, 0);
  EXPECT_NE(source->resources.textures[0].index, copy->resources.textures[0].index);
  EXPECT_GE(copy->resources.textures[3].index, 0);
  EXPECT_EQ(LensFlare::TextureSlotCount, static_cast<int>(copy->resources.textures.size()));
  DestroyNode(copy);
}

// The Sun's own elements: each of m11..m33 that is present turns it, the
// others stay as they were; what was saved reads back.
TEST_F(FlareTest, TheSunsRotationElementsReadBackAsSaved) {
  NodeTypeRegistry::Instance().Register(Sun::Descriptor());
  test::WriteFile("Sun.xml",
                  "<Scene><NumofNodes val=\"1\"></NumofNodes><SceneObjects><Node><Name val=\"Sun\"></Name>"
                  "<Type val=\"Sun\"></Type><Properties><m22 val=\"0\">\n</m22><m23 val=\"1\">\n</m23>"
                  "<lens_pow val=\"0.5\"></lens_pow><G val=\"0.7\">\n</G></Properties></Node></SceneObjects>"
                  "<SceneControllers></SceneControllers></Scene>");
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  for (const char* file : {"Sun.xml", "SavedSun.xml"}) {
    ASSERT_EQ(S_OK, scene.LoadScene(file)) << file;
    ASSERT_EQ(1u, scene.Objects().size());
    const Sun* sun = static_cast<const Sun*>(scene.Objects()[0]);
    EXPECT_FLOAT_EQ(1.0f, sun->rotation._11) << file;
    EXPECT_FLOAT_EQ(0.0f, sun->rotation._22) << file;
    EXPECT_FLOAT_EQ(1.0f, sun->rotation._23) << file;
    EXPECT_FLOAT_EQ(1.0f, sun->rotation._33) << file;
    EXPECT_FLOAT_EQ(0.5f, sun->lens_pow) << file;
    EXPECT_FLOAT_EQ(0.2f, sun->R) << file;
    EXPECT_FLOAT_EQ(0.7f, sun->G) << file;
    ASSERT_EQ(S_OK, scene.SaveScene("SavedSun.xml"));
    scene.Clear();
  }
}

// The colour ramp moves the colour the corona is drawn with, only in play,
// and play's end puts the edited colour back.
TEST_F(FlareTest, SetColorRampsTheCoronasColourWhilePlaying) {
  Flare* flare = MakeFlare(0.0f, 0.0f, 10.0f);
  flare->BeginPlay();
  const CommandArg args[5] = {"255", "0", "0", "1", ""};
  flare->HandleCommand("setColor", 5, args);
  flare->Update(1.0f, SceneManager::UpdateCode);
  EXPECT_FLOAT_EQ(1.0f, flare->color.r);
  EXPECT_FLOAT_EQ(0.0f, flare->color.g);
  EXPECT_FLOAT_EQ(0.0f, flare->color.b);
  LensFlare::SourceView view;
  ASSERT_TRUE(flare->FindSource(view));
  FlareQuad quads[LensFlare::QuadCount];
  flare->LayOutQuads(view, 1.0f, quads);
  EXPECT_EQ(0xFFFF0000u, quads[0].colour);
  flare->EndPlay();
  EXPECT_FLOAT_EQ(1.0f, flare->color.g);
}
