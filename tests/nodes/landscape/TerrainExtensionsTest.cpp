// Decals, grass, the shadow copy and the hide extension on a terrain, their
// meshes read back from the buffers.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "nodes/landscape/Decals.h"
#include "nodes/landscape/GlobalShadow.h"
#include "nodes/landscape/Grass.h"
#include "nodes/landscape/TerraHide.h"
#include "scene/RenderQueue.h"
#include "tests/nodes/landscape/TerrainDevice.h"

namespace {

using TerrainExtensionsTest = test::TerrainDevice;

// A 21 x 21 grid over 20 x 20: cells of one unit, point (c, r) at (c - 10, 10 - r).
Terrain* UnitGrid(Terrain* terrain) {
  terrain->Resize(20.0f, 20.0f, 21, 21);
  return terrain;
}

}  // namespace

TEST_F(TerrainExtensionsTest, ADecalCoversTheQuadsUnderItsTurnedRectangle) {
  struct Case {
    const char* name;
    float x, z, dx, dz, angle;
    int columns, rows;  // quads covered
  };
  const Case cases[] = {
      {"angle 0, 10 x 4", 0.5f, 0.5f, 10.0f, 4.0f, 0.0f, 11, 5},
      {"angle 90, 4 x 10", 0.5f, 0.5f, 10.0f, 4.0f, 90.0f, 5, 11},
      {"centred outside: the border quads", 30.0f, 0.5f, 4.0f, 4.0f, 0.0f, 1, 5},
      {"no width: nothing", 0.5f, 0.5f, 0.0f, 4.0f, 0.0f, 0, 0},
  };
  for (const Case& test : cases) {
    Terrain* terrain = UnitGrid(MakeTerrain());
    Decals* decals = Attach<Decals>(terrain);
    Decal decal;
    decal.x = test.x;
    decal.z = test.z;
    decal.dx = test.dx;
    decal.dz = test.dz;
    decal.angle = test.angle;
    decals->decals.push_back(decal);
    decals->BuildDecal(decals->decals[0]);
    EXPECT_EQ(2 * test.columns * test.rows, decals->decals[0].triangleCount) << test.name;
  }
  Terrain* terrain = UnitGrid(MakeTerrain());
  Decals* decals = Attach<Decals>(terrain);
  Decal decal;
  decal.x = 0.0f;
  decal.z = 0.0f;
  decal.dx = 10.0f;
  decal.dz = 4.0f;
  decal.alpha = 0.5f;
  decals->decals.push_back(decal);
  decals->BuildDecal(decals->decals[0]);
  for (const MeshVertex& vertex : ReadVertices(decals->decals[0].vertexBuffer, 0, 1000)) {
    if (vertex.x == 5.0f && vertex.z == -2.0f) {
      EXPECT_FLOAT_EQ(0.0f, vertex.u);
      EXPECT_FLOAT_EQ(0.0f, vertex.v);
    }
    if (vertex.x == -5.0f && vertex.z == 2.0f) {
      EXPECT_FLOAT_EQ(1.0f, vertex.u);
      EXPECT_FLOAT_EQ(1.0f, vertex.v);
    }
    EXPECT_EQ(127u, vertex.colour >> 24);
  }
}

TEST_F(TerrainExtensionsTest, ACopiedDecalDrawsOpaqueFromTheNextFrame) {
  Terrain* terrain = UnitGrid(MakeTerrain());
  Decals* decals = Attach<Decals>(terrain);
  decals->AddDecal();
  decals->decals[0].alpha = 0.5f;
  decals->Update(0.0f, 0);
  decals->CopySelected();
  ASSERT_EQ(2u, decals->decals.size());
  EXPECT_FLOAT_EQ(1.0f, decals->decals[1].alpha);
  BeginFrame(0xFF000000);
  decals->Render(0.0f, 0);
  EndFrame();
  terrain->transformDirty = 0;
  decals->Update(0.0f, 0);
  EXPECT_GT(decals->decals[1].triangleCount, 0);

  Decals* copy = CloneOf(decals);
  EXPECT_EQ(-1, copy->decals[0].vertexBuffer);
  copy->Update(0.0f, 0);
  EXPECT_NE(decals->decals[0].vertexBuffer, copy->decals[0].vertexBuffer);
}

TEST_F(TerrainExtensionsTest, GrassBuildsFourTrianglesATuft) {
  Terrain* terrain = MakeTerrain();
  Grass* grass = Attach<Grass>(terrain);
  TiXmlDocument document;
  std::string text = "<Properties><Grass><TexName val=\"Tuft.tga\"/>";
  for (int i = 0; i < 18 * 18; ++i) text += i == 40 ? "<Intencity val=\"3\"/>" : "<Intencity val=\"0\"/>";
  text += "</Grass><Grass><Intencity val=\"-5\"/><Intencity val=\"900\"/></Grass></Properties>";
  document.Parse(text.c_str());
  grass->Load(document.RootElement());
  ASSERT_EQ(2u, grass->layers.size());
  EXPECT_EQ(12, grass->layers[0].chunks[0].triangleCount);
  EXPECT_EQ(36, VertexCount(grass->layers[0].chunks[0].vertexBuffer));
  EXPECT_EQ(0, grass->layers[1].density[0]);
  EXPECT_EQ(Grass::MaxDensity, grass->layers[1].density[1]);
  EXPECT_EQ(0, grass->layers[1].density[2]);

  terrain->Resize(120.0f, 120.0f, 20, 10);
  grass->RebuildAll();
  EXPECT_EQ(200u, grass->layers[0].density.size());
  EXPECT_EQ(3, grass->layers[0].density[4 + 2 * 20]);  // point 40 of 18 x 18 is (4, 2)

  Grass* copy = CloneOf(grass);
  copy->selectedLayer = 0;
  copy->DeleteSelectedLayer();
  EXPECT_EQ(2u, grass->layers.size());
  EXPECT_NE(grass->layers[1].chunks[0].vertexBuffer, copy->layers[0].chunks[0].vertexBuffer);
}

TEST_F(TerrainExtensionsTest, TheShadowCopiesEveryQuadAndHidingLeavesTheExtensions) {
  Terrain* terrain = MakeTerrain();
  GlobalShadow* shadow = Attach<GlobalShadow>(terrain);
  EXPECT_EQ(578, shadow->triangleCount);
  float largest = 0.0f;
  for (const MeshVertex& vertex : ReadVertices(shadow->vertexBuffer, 0, 3 * 578))
    largest = std::max(largest, vertex.u);
  EXPECT_FLOAT_EQ(17.0f / 18.0f, largest);

  TerraHide* first = Attach<TerraHide>(terrain);
  Attach<TerraHide>(terrain);
  EXPECT_FALSE(RenderQueue::IsNodeDrawn(terrain));
  first->Release();
  EXPECT_TRUE(RenderQueue::IsNodeDrawn(terrain));
}
