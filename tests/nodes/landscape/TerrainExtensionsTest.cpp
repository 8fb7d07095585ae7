// Decals, grass, the shadow copy and the hide extension on a terrain, their
// meshes read back from the buffers.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/files/LogFile.h"
#include "nodes/landscape/Decals.h"
#include "nodes/landscape/GlobalShadow.h"
#include "nodes/landscape/Grass.h"
#include "nodes/landscape/TerraHide.h"
#include "scene/RenderQueue.h"
#include "scene/SceneBudget.h"
#include "tests/nodes/landscape/TerrainDevice.h"
#include "tests/support/TestSupport.h"

namespace {

using TerrainExtensionsTest = test::TerrainDevice;

// A 21 x 21 grid over 20 x 20: cells of one unit, point (c, r) at (c - 10, 10 - r).
Terrain* UnitGrid(Terrain* terrain) {
  terrain->Resize(20.0f, 20.0f, 21, 21);
  return terrain;
}

// One extension's Properties element as the scene file holds it.
template <class T>
void LoadFrom(T* extension, const std::string& elements) {
  TiXmlDocument document;
  document.Parse(("<Properties>" + elements + "</Properties>").c_str());
  ASSERT_FALSE(document.Error());
  extension->Load(document.RootElement());
}

// A grass layer of `points` points with `density` tufts on each.
std::string GrassLayerText(int points, int density) {
  std::string text = "<Grass><TexName val=\"Tuft.tga\"/>";
  const std::string point = "<Intencity val=\"" + std::to_string(density) + "\"/>";
  for (int i = 0; i < points; ++i) text += point;
  return text + "</Grass>";
}

// Decals of the size given, centred on (x, z).
std::string DecalsText(int count, float x, float z, float size) {
  const std::string decal = "<Decal><x val=\"" + std::to_string(x) + "\"/><z val=\"" + std::to_string(z) +
                            "\"/><dx val=\"" + std::to_string(size) + "\"/><dz val=\"" +
                            std::to_string(size) + "\"/></Decal>";
  std::string text;
  for (int i = 0; i < count; ++i) text += decal;
  return text;
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Collects the log of the test's scope.
class LogCapture {
 public:
  LogCapture() : path_(test::TempFolder() + "/bounds-log.txt") { g_Log.Open(path_.c_str()); }
  std::string Text() {
    g_Log.Close();
    return test::ReadFile(path_);
  }

 private:
  std::string path_;
};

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

// Adding or deleting a layer rebuilds the others: each gives back what it
// held before it takes again, so the scene's bound counts what is built now
// and all of it comes back when the grass goes away.
TEST_F(TerrainExtensionsTest, RebuiltGrassLayersGiveBackWhatTheyHeld) {
  SceneBudget& budget = SceneBudget::GroundVertices();
  const size_t before = budget.InUse();
  Terrain* terrain = UnitGrid(MakeTerrain());
  Grass* grass = Attach<Grass>(terrain);
  LoadFrom(grass, GrassLayerText(21 * 21, 2));
  const size_t oneLayer = 12u * 2 * 21 * 21;
  ASSERT_EQ(before + oneLayer, budget.InUse());

  const struct {
    const char* step;
    std::function<void()> edit;
    size_t layers;
  } steps[] = {
      {"add a layer", [&] { grass->AddLayer("Tuft.tga"); }, 2},
      {"add another", [&] { grass->AddLayer("Tuft.tga"); }, 3},
      {"delete the last", [&] { grass->DeleteSelectedLayer(); }, 2},
      {"rebuild on the same grid", [&] { grass->RebuildAll(); }, 2},
  };
  for (const auto& step : steps) {
    step.edit();
    ASSERT_EQ(step.layers, grass->layers.size()) << step.step;
    EXPECT_EQ(before + oneLayer, budget.InUse()) << step.step;  // the added layers are empty
  }
  Grass* copy = CloneOf(grass);
  EXPECT_EQ(before + 2 * oneLayer, budget.InUse()) << "a copy";
  copy->Release();
  grass->Release();
  EXPECT_EQ(before, budget.InUse());
}

// 40 tufts on each of 150 x 150 points ask for 900,000 tufts (10.8 million
// vertices): a terrain's grass layers hold 87,381 tufts together, built in
// row order, and the scene's bound on grass and decal vertices leaves the
// fifth terrain one tuft. Each terrain's cut is logged once; an extension
// that goes away gives its vertices back.
TEST_F(TerrainExtensionsTest, GrassIsBoundedByTheTerrainsLayersAndTheScene) {
  LogCapture log;
  const int points = 150 * 150;
  const int fullTufts = static_cast<int>(Grass::MaxVertices / 12);
  std::vector<Grass*> grasses;
  for (int i = 0; i < 5; ++i) {
    Terrain* terrain = MakeTerrain();
    terrain->Resize(300.0f, 300.0f, 150, 150);
    grasses.push_back(Attach<Grass>(terrain));
    LoadFrom(grasses.back(), GrassLayerText(points, 40));
  }
  const int expected[] = {fullTufts, fullTufts, fullTufts, fullTufts, 1};
  for (int i = 0; i < 5; ++i) {
    const GrassLayer::Chunk& chunk = grasses[i]->layers[0].chunks[0];
    EXPECT_EQ(4 * expected[i], chunk.triangleCount) << i;
    EXPECT_EQ(12 * expected[i], VertexCount(chunk.vertexBuffer)) << i;
  }
  // Built in row order from the +z edge, 6,000 tufts a row: the last tuft
  // stands around point (84, 14).
  const std::vector<MeshVertex> last =
      ReadVertices(grasses[0]->layers[0].chunks[0].vertexBuffer, 12 * (fullTufts - 1), 12);
  ASSERT_EQ(12u, last.size());
  const LandCell& point = grasses[0]->GetTerrain()->Cell(84, 14);
  const float cell = 300.0f / 149.0f;
  EXPECT_NEAR(point.x, last[0].nx, cell / 2);
  EXPECT_NEAR(point.z, last[0].nz, cell / 2);
  EXPECT_GT(SceneBudget::GroundVertices().InUse() + 12, SceneBudget::GroundVertices().Limit()) << "full";

  grasses[0]->Release();
  EXPECT_EQ(-1, grasses[0]->layers[0].chunks[0].vertexBuffer);
  grasses[4]->BuildLayerMesh(grasses[4]->layers[0]);
  EXPECT_EQ(4 * fullTufts, grasses[4]->layers[0].chunks[0].triangleCount);

  Terrain* shared = MakeTerrain();
  shared->Resize(300.0f, 300.0f, 150, 150);
  Grass* layered = Attach<Grass>(shared);
  grasses[1]->Release();
  LoadFrom(layered, GrassLayerText(2000, 30) + GrassLayerText(points, 40));
  EXPECT_EQ(4 * 60000, layered->layers[0].chunks[0].triangleCount);
  EXPECT_EQ(4 * (fullTufts - 60000), layered->layers[1].chunks[0].triangleCount);

  const std::string text = log.Text();
  EXPECT_EQ(6, Occurrences(text, "tufts of a layer are built")) << text;
  EXPECT_EQ(1, Occurrences(text, "grass and decal vertices")) << text;
}

// One element of a few hundred bytes could cover a whole 513 x 513 grid, 57
// MB of vertices: a decal covers 1,024 quads at most, the decals of a
// terrain hold 1,048,576 vertices and the scene 16,384 decals. A decal past
// a bound has no buffer; each terrain logs its first.
TEST_F(TerrainExtensionsTest, DecalsAreBoundedBySizeByTheTerrainsDecalsAndByTheScene) {
  LogCapture log;
  Terrain* large = MakeTerrain();
  large->Resize(512.0f, 512.0f, 513, 513);  // cells of one unit
  Decals* sized = Attach<Decals>(large);
  // 31 units at a cell's centre cover 32 x 32 quads, 32 units 33 x 33.
  LoadFrom(sized, DecalsText(1, 0.5f, 0.5f, 31.0f) + DecalsText(1, 0.5f, 0.5f, 32.0f) +
                      DecalsText(1, 0.0f, 0.0f, 2000.0f));
  sized->Update(0.0f, 0);
  EXPECT_EQ(2 * 1024, sized->decals[0].triangleCount);
  for (int i : {1, 2}) {
    EXPECT_EQ(0, sized->decals[i].triangleCount) << i;
    EXPECT_EQ(-1, sized->decals[i].vertexBuffer) << i;
  }
  Decals* many = Attach<Decals>(large);
  const int fit = static_cast<int>(Decals::MaxVertices / (6 * Decals::MaxQuads));
  LoadFrom(many, DecalsText(fit + 1, 0.5f, 0.5f, 31.0f));
  many->Update(0.0f, 0);
  EXPECT_EQ(2 * 1024, many->decals[fit - 1].triangleCount);
  EXPECT_EQ(0, many->decals[fit].triangleCount);
  sized->Release();
  many->Release();
  EXPECT_EQ(0u, SceneBudget::GroundVertices().InUse());

  Decals* crowd = Attach<Decals>(UnitGrid(MakeTerrain()));
  const int sceneDecals = static_cast<int>(SceneBudget::Decals().Limit());
  LoadFrom(crowd, DecalsText(sceneDecals + 1, 0.5f, 0.5f, 0.5f));
  crowd->Update(0.0f, 0);
  EXPECT_EQ(2, crowd->decals[sceneDecals - 1].triangleCount);
  EXPECT_EQ(0, crowd->decals[sceneDecals].triangleCount);

  const std::string text = log.Text();
  EXPECT_EQ(3, Occurrences(text, "is not drawn, nor any other")) << text;
  EXPECT_NE(std::string::npos, text.find("over 1089 quads")) << text;
}

// Deleting a decal in the editor frees its buffer and gives back what it
// held; so does the extension going away.
TEST_F(TerrainExtensionsTest, ADeletedDecalFreesItsBuffer) {
  Terrain* terrain = UnitGrid(MakeTerrain());
  Decals* decals = Attach<Decals>(terrain);
  decals->AddDecal();
  decals->AddDecal();
  decals->Update(0.0f, 0);
  const int deleted = decals->decals[1].vertexBuffer;
  ASSERT_NE(nullptr, g_BufferManager.vertexBuffers[deleted].buffer);
  decals->DeleteSelected();
  EXPECT_EQ(nullptr, g_BufferManager.vertexBuffers[deleted].buffer);
  EXPECT_FALSE(g_BufferManager.vertexBuffers[deleted].valid);
  EXPECT_EQ(1u, SceneBudget::Decals().InUse());
  const int kept = decals->decals[0].vertexBuffer;
  decals->Release();
  EXPECT_EQ(nullptr, g_BufferManager.vertexBuffers[kept].buffer);
  EXPECT_EQ(0u, SceneBudget::Decals().InUse());
  EXPECT_EQ(0u, SceneBudget::GroundVertices().InUse());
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
