// The terrain grid, its file elements and its mesh, read back from the
// buffers of a real device.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/LogFile.h"
#include "engine/files/TextFileWriter.h"
#include "nodes/landscape/Terrain.h"
#include "scene/SceneBudget.h"
#include "tests/nodes/landscape/TerrainDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds terrains on a real device, changes them through Resize, LoadProperties, Clone or direct
// writes to cells, and checks the resulting fields, heights, and vertex and index buffers. Points
// are stored row by row from the corner at -x, +z, so columns run towards +x and rows towards -z.
// Resize and LoadProperties leave the meshes ready to read, while a test that writes cells itself
// calls RebuildChunks before it reads a mesh. GetHeightAt needs no such call, as it follows the
// cells directly. The two helpers wrap terrain elements in a Properties root, one through the
// terrain's own writer and a file, the other from text in memory.
class TerrainTest : public test::TerrainDevice {};

// One Properties element of the terrain's own writer, read back as a document.
void SaveAndParse(Terrain* terrain, TiXmlDocument& document) {
  const std::string path = test::TempFolder() + "/terrain.xml";
  {
    // Nothing closes the writer explicitly: the inner block ends its life before LoadFile opens
    // the same path, so keep the two apart.
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.WriteIndented(4, "<Properties>\n");
    terrain->SaveProperties(writer);
    writer.WriteIndented(4, "</Properties>\n");
  }
  ASSERT_TRUE(document.LoadFile(path.c_str()));
}

// LoadProperties is handed the root element and looks for its settings among the children, so the
// bare elements in text need this one parent; several top-level elements would give it only the
// first.
void Parse(const std::string& text, TiXmlDocument& document) {
  document.Parse(("<Properties>" + text + "</Properties>").c_str());
  ASSERT_FALSE(document.Error()) << text;
}

}  // namespace

// 18 points a side make 17 cells, hence the 120 / 17 width and the 2 * 17 * 17 = 578 triangles.
// With the black base layer alone, those triangles are opaque on layer 0 although the points name
// layer 1, and currentLayer is -1 because no paintable layer exists.
TEST_F(TerrainTest, InitMakesTheDefaultGrid) {
  Terrain* terrain = MakeTerrain();
  EXPECT_EQ(18, terrain->NumX);
  EXPECT_EQ(18, terrain->NumZ);
  EXPECT_FLOAT_EQ(120.0f / 17.0f, terrain->cellWidth);
  EXPECT_EQ(1, terrain->layerCount);
  EXPECT_STREQ("Black.bmp", terrain->layers[0].TexName);
  EXPECT_EQ(-1, terrain->currentLayer);
  EXPECT_TRUE(terrain->isFogged);
  EXPECT_FLOAT_EQ(300.0f, terrain->fgDistance);
  EXPECT_FLOAT_EQ(-60.0f, terrain->Cell(0, 0).x);
  EXPECT_FLOAT_EQ(60.0f, terrain->Cell(0, 0).z);
  EXPECT_EQ(1, terrain->Cell(5, 5).TextIndex);
  EXPECT_EQ(2 * 17 * 17, terrain->chunks[0].layers[0].solidCount);
}

// Per-layer triangle counts from the corners' layers: opaque where all three
// corners share the reference corner's layer, else a blended copy on each
// layer involved and an opaque one on the black base layer.
TEST_F(TerrainTest, CornerLayersGiveEachLayerItsTriangles) {
  // The counts are copies drawn, not distinct triangles. In "two rows" the quad has two triangles,
  // both mixed, so the base layer gets 2 opaque ones; layer 2 still expects 3 blended ones, so one
  // triangle is blended onto it twice. In the 3 x 3 case with one odd point, all 8 triangles touch
  // the centre, and layer 2 expects 10 for the same reason.
  struct Case {
    const char* name;
    int points;  // square grid
    int layerCount;
    int layerOf[9];  // row by row; empty: every point on layer 1
    int solid[3];
    int blended[3];
  };
  const Case cases[] = {
      {"2 x 2, one layer", 2, 1, {}, {2, 0, 0}, {0, 0, 0}},
      {"one layer ignores the points' layers", 2, 1, {2, 0, 1, 2}, {2, 0, 0}, {0, 0, 0}},
      {"all on layer 2", 3, 3, {2, 2, 2, 2, 2, 2, 2, 2, 2}, {0, 0, 8}, {0, 0, 0}},
      {"one point of layer 1 among 2", 3, 3, {2, 2, 2, 2, 1, 2, 2, 2, 2}, {8, 0, 0}, {0, 8, 10}},
      {"two rows", 2, 3, {1, 1, 2, 2}, {2, 0, 0}, {0, 2, 3}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Terrain* terrain = MakeTerrain();
    // The count is set without loading any pictures, since only the sorting of triangles is
    // tested. It decides whether the points' layers matter at all: with a count of 1 everything
    // falls to layer 0.
    terrain->layerCount = test.layerCount;
    terrain->Resize(10.0f, 10.0f, test.points, test.points);
    // An empty list leaves layerOf all zero, and the points then keep the layer 1 that Resize gave
    // them. A case whose first two points are both on layer 0 would be taken for an empty list, so
    // a new case has to avoid that start.
    const bool layered = test.layerOf[0] || test.layerOf[1];
    for (int i = 0; layered && i < test.points * test.points; ++i)
      terrain->cells[i].TextIndex = test.layerOf[i];
    terrain->RebuildChunks();
    const TerraChunk& chunk = terrain->chunks[0];
    // The base buffer holds each triangle of the grid once, whatever its layers: 2 for 2 x 2
    // points, 8 for 3 x 3.
    EXPECT_EQ(2 * (test.points - 1) * (test.points - 1), chunk.baseCount);
    for (int layer = 0; layer < 3; ++layer) {
      EXPECT_EQ(test.solid[layer], chunk.layers[layer].solidCount) << "layer " << layer;
      EXPECT_EQ(test.blended[layer], chunk.layers[layer].blendedCount) << "layer " << layer;
      const int triangles = chunk.layers[layer].solidCount + chunk.layers[layer].blendedCount;
      // The vertex buffer is checked only for a layer that draws something, and only for a
      // minimum, so a buffer with spare room passes.
      if (triangles > 0) {
        EXPECT_GE(VertexCount(chunk.layers[layer].buffer), 3 * triangles) << "layer " << layer;
      }
    }
  }
}

// All 8 triangles of the 3 x 3 grid meet at the centre point, so layer 1 gets 8 blended triangles
// with 24 vertices. The vertex alpha is what fades the picture: full at the one point on layer 1
// and zero at the points on layer 2.
TEST_F(TerrainTest, ABlendedLayerIsOpaqueOnlyAtItsOwnCorners) {
  Terrain* terrain = MakeTerrain();
  terrain->layerCount = 3;
  terrain->Resize(10.0f, 10.0f, 3, 3);
  for (LandCell& cell : terrain->cells) cell.TextIndex = 2;
  terrain->Cell(1, 1).TextIndex = 1;
  terrain->RebuildChunks();
  const TerraLayerSlot& slot = terrain->chunks[0].layers[1];
  // Blended triangles share the buffer with the opaque ones and begin at blendedStart, which
  // counts vertices; the triangle count is therefore multiplied by 3 for the length.
  const std::vector<MeshVertex> vertices =
      ReadVertices(slot.buffer, slot.blendedStart, 3 * slot.blendedCount);
  ASSERT_EQ(24u, vertices.size());
  for (const MeshVertex& vertex : vertices) {
    // On a 10 x 10 grid of 3 x 3 points the spacing is 5, so point (1, 1) lies at -5 + 5 = 0 on
    // both axes and can be compared exactly.
    const bool atCentre = vertex.x == 0.0f && vertex.z == 0.0f;
    EXPECT_EQ(atCentre ? 0xFFu : 0u, vertex.colour >> 24) << vertex.x << ", " << vertex.z;
    // The lower three bytes stay white at each vertex, so the layers differ in alpha alone.
    EXPECT_EQ(0xFFFFFFu, vertex.colour & 0xFFFFFF);
  }
}

// Even and odd quads split along opposite diagonals, here (0, 0)-(1, 1) and (1, 1)-(2, 0), which
// meet at point (1, 1). The order of the corners is checked too, not just the set of triangles.
TEST_F(TerrainTest, QuadsSplitAlongTheCheckerboardDiagonal) {
  Terrain* terrain = MakeTerrain();
  terrain->Resize(2.0f, 1.0f, 3, 2);  // quads (0, 0) and (1, 0), cells 1 x 1
  const std::vector<MeshVertex> base = ReadVertices(terrain->chunks[0].baseBuffer, 0, 12);
  // Corners as (column, row): x = c - 1, z = 0.5 - r.
  const int expected[4][3][2] = {
      {{0, 0}, {1, 0}, {1, 1}}, {{0, 1}, {0, 0}, {1, 1}}, {{1, 1}, {1, 0}, {2, 0}}, {{1, 1}, {2, 0}, {2, 1}}};
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_FLOAT_EQ(expected[t][i][0] - 1.0f, base[3 * t + i].x) << "triangle " << t << " corner " << i;
      EXPECT_FLOAT_EQ(0.5f - expected[t][i][1], base[3 * t + i].z) << "triangle " << t << " corner " << i;
      // The picture's axes are turned against the grid: u falls with the row and v grows with the
      // column, by half a picture per cell here. Corner (2, 1) has u = -0.5 and v = 1.
      EXPECT_FLOAT_EQ(-expected[t][i][1] * 0.5f, base[3 * t + i].u);
      EXPECT_FLOAT_EQ(expected[t][i][0] * 0.5f, base[3 * t + i].v);
      EXPECT_FLOAT_EQ(1.0f, base[3 * t + i].ny);
    }
  }
}

// The heights are written after Resize and never followed by RebuildChunks, so the answers must
// come from the cells and not from the flat mesh.
TEST_F(TerrainTest, HeightsFollowTheGridAndItsPlanes) {
  Terrain* terrain = MakeTerrain();
  terrain->Resize(20.0f, 10.0f, 3, 3);  // cells 10 wide, 5 deep; point (c, r) at (10c - 10, 5 - 5r)
  terrain->Cell(0, 1).Height = 10.0f;
  terrain->Cell(2, 0).Height = 4.0f;
  terrain->Cell(1, 1).Height = 2.0f;
  struct Case {
    const char* name;
    float x, z, height;
  };
  // A query becomes a quad plus fractions across and down. For (-6, 2) that is 4 / 10 = 0.4 and 3
  // / 5 = 0.6, giving 10 * 0.2 + 2 * 0.4 = 2.8. Comparing distances in units, 4 against 3, would
  // pick the wrong triangle. Beyond the edge the border triangle's plane is continued, not
  // clamped: at x = -15 the slope from 10 to 2 runs half a cell backwards and gives 14.
  const Case cases[] = {
      {"grid point (0, 1)", -10.0f, 0.0f, 10.0f},
      {"grid point (2, 0)", 10.0f, 5.0f, 4.0f},
      {"grid point (1, 1)", 0.0f, 0.0f, 2.0f},
      // Quad (0, 0), split along (0, 0)-(1, 1): 0.4 across, 0.6 down lies
      // on the (0, 0), (0, 1), (1, 1) side though dz < dx in units.
      {"even quad, non-square cells", -6.0f, 2.0f, 10.0f * 0.6f + (2.0f - 10.0f) * 0.4f},
      // Quad (1, 0), split along (1, 1)-(2, 0).
      {"odd quad, first triangle", 2.0f, 4.0f, 4.0f * 0.2f + 2.0f * 0.2f},
      {"odd quad, second triangle", 9.0f, 2.5f, 4.0f * 0.5f + 2.0f * 0.1f},
      {"beyond the -x edge", -15.0f, 0.0f, 10.0f + (2.0f - 10.0f) * -0.5f},
      {"beyond the +z edge", -10.0f, 7.5f, 2.0f * -0.5f},
  };
  for (const Case& test : cases)
    EXPECT_NEAR(test.height, terrain->GetHeightAt(test.x, test.z), 1e-4f) << test.name;
}

// Far beyond the grid, or at no place at all, the query still picks a border
// quad: the quad index must not come from a cast of a number no int holds.
TEST_F(TerrainTest, HeightsFarBeyondTheGridComeFromTheBorderQuads) {
  Terrain* terrain = MakeTerrain();
  terrain->Resize(20.0f, 20.0f, 3, 3);
  for (LandCell& cell : terrain->cells) cell.Height = 3.0f;
  const float nan = std::nanf("");
  struct Case {
    float x, z;
  };
  // On level ground the continued plane stays at 3 however far out the query is, so the result
  // shows that a valid quad was picked and that no intermediate value overflowed.
  const Case finite[] = {{1e20f, 0}, {-1e20f, 0}, {0, 1e20f}, {-3e38f, 3e38f}};
  for (const Case& c : finite) EXPECT_FLOAT_EQ(3.0f, terrain->GetHeightAt(c.x, c.z)) << c.x << ", " << c.z;
  // No number is as good an answer as any for a place that is none: NaN passes through the plane
  // to the caller, while the quad index still has to stay inside the grid.
  EXPECT_TRUE(std::isnan(terrain->GetHeightAt(nan, 0)));
  EXPECT_TRUE(std::isnan(terrain->GetHeightAt(0, nan)));
}

// A slope through the local origin: the plane's solution has no corner
// fallback there.
TEST_F(TerrainTest, ASlopeThroughTheOriginKeepsItsPlane) {
  Terrain* terrain = MakeTerrain();
  terrain->Resize(20.0f, 20.0f, 3, 3);
  // All triangles lie in the single plane y = 0.5x, which contains the origin, so its constant
  // term is zero and a height of 0 is a real answer. The samples include points on the grid lines
  // x = 0 and z = 0, where neighbouring quads must agree.
  for (LandCell& cell : terrain->cells) cell.Height = cell.x * 0.5f;
  for (float x : {-7.0f, -0.5f, 0.0f, 0.25f, 3.0f})
    for (float z : {-4.0f, 0.0f, 0.1f, 6.0f})
      EXPECT_NEAR(x * 0.5f, terrain->GetHeightAt(x, z), 1e-5f) << x << ", " << z;
}

// Every drawn triangle's centre lies on the surface GetHeightAt answers.
TEST_F(TerrainTest, HeightsMatchTheDrawnTriangles) {
  Terrain* terrain = MakeTerrain();
  terrain->Resize(9.0f, 6.0f, 5, 4);
  // The remainders give the first five points the heights 0, 2, 4, 1 and 3, so neighbouring
  // columns differ and the triangles slope.
  for (size_t i = 0; i < terrain->cells.size(); ++i)
    terrain->cells[i].Height = static_cast<float>((i * 7) % 5);
  terrain->RebuildChunks();
  const std::vector<MeshVertex> base =
      ReadVertices(terrain->chunks[0].baseBuffer, 0, 3 * terrain->chunks[0].baseCount);
  // 5 x 4 points make 4 * 3 quads, 24 triangles and 72 vertices.
  ASSERT_EQ(3u * 24u, base.size());
  for (size_t t = 0; t < base.size(); t += 3) {
    // A triangle's centre is strictly inside it, so rounding cannot move the query across an edge
    // into the neighbour.
    const float x = (base[t].x + base[t + 1].x + base[t + 2].x) / 3.0f;
    const float y = (base[t].y + base[t + 1].y + base[t + 2].y) / 3.0f;
    const float z = (base[t].z + base[t + 1].z + base[t + 2].z) / 3.0f;
    EXPECT_NEAR(y, terrain->GetHeightAt(x, z), 1e-4f) << "triangle " << t / 3;
  }
}

// The values are chosen to strain the text format: a name with an ampersand and quotes must be
// escaped and restored, and 1.2345678 is expected back as six decimals, 1.234568. Point (3, 2) is
// the last of the 4 x 3 grid, so a lost or shifted cell would show there.
TEST_F(TerrainTest, SavedTerrainsReadBack) {
  Terrain* source = MakeTerrain();
  source->layerCount = 3;
  snprintf(source->layers[1].TexName, sizeof source->layers[1].TexName, "%s", "Rocks & \"moss\".jpg");
  snprintf(source->layers[2].TexName, sizeof source->layers[2].TexName, "%s", "Sand.jpg");
  source->Resize(30.0f, 12.0f, 4, 3);
  source->Cell(2, 1).Height = 1.2345678f;
  source->Cell(3, 2).TextIndex = 2;
  source->fogColor = Color4(0.25f, 0.5f, 0.75f, 1.0f);
  source->fgDistance = 90.0f;
  source->isFogged = false;
  TiXmlDocument document;
  SaveAndParse(source, document);
  Terrain* copy = MakeTerrain();
  copy->LoadProperties(document.RootElement());
  EXPECT_EQ(3, copy->layerCount);
  EXPECT_STREQ("Rocks & \"moss\".jpg", copy->layers[1].TexName);
  EXPECT_EQ(4, copy->NumX);
  EXPECT_EQ(3, copy->NumZ);
  EXPECT_FLOAT_EQ(10.0f, copy->cellWidth);
  EXPECT_FLOAT_EQ(1.234568f, copy->Cell(2, 1).Height);
  EXPECT_EQ(2, copy->Cell(3, 2).TextIndex);
  EXPECT_EQ(1, copy->Cell(0, 0).TextIndex);
  // Loading layers beyond the base one selects the first of them; the bare copy below has none and
  // goes back to -1.
  EXPECT_EQ(1, copy->currentLayer);
  EXPECT_FLOAT_EQ(0.75f, copy->fogColor.b);
  EXPECT_FLOAT_EQ(90.0f, copy->fgDistance);
  EXPECT_FALSE(copy->isFogged);

  // The base layer is not written, so a terrain with nothing else saves no Material element, and
  // reading that back must still give the one base layer.
  Terrain* bare = MakeTerrain();
  TiXmlDocument bareDocument;
  SaveAndParse(bare, bareDocument);
  EXPECT_EQ(nullptr, bareDocument.RootElement()->FirstChildElement("Material"));
  Terrain* bareCopy = MakeTerrain();
  // A stale count of 4 shows that loading starts the layers anew instead of adding to or keeping
  // what the terrain had.
  bareCopy->layerCount = 4;
  bareCopy->LoadProperties(bareDocument.RootElement());
  EXPECT_EQ(1, bareCopy->layerCount);
  EXPECT_EQ(-1, bareCopy->currentLayer);
  EXPECT_EQ(2 * 17 * 17, bareCopy->chunks[0].layers[0].solidCount);
}

// The 2 x 2 grid has 4 points. With 3 cells the last point keeps its default of layer 1 and height
// 0; with 6 the surplus two are ignored and the grid does not grow. The two materials are needed
// so that index 2 names an existing layer.
TEST_F(TerrainTest, LandCellsFillThePointsRowByRow) {
  const char* grid =
      "<sizeX val=\"10\"/><sizeZ val=\"10\"/><NumX val=\"2\"/><NumZ val=\"2\"/><Material><TexName "
      "val=\"a.jpg\"/>"
      "</Material><Material><TexName val=\"b.jpg\"/></Material>";
  const char* cell = "<LandCell><TextIndex val=\"2\"/><Height val=\"3.5\"/></LandCell>";
  struct Case {
    const char* name;
    int cellCount;
  };
  for (const Case& test : {Case{"too few", 3}, Case{"too many", 6}}) {
    std::string text = grid;
    for (int i = 0; i < test.cellCount; ++i) text += cell;
    TiXmlDocument document;
    Parse(text, document);
    Terrain* terrain = MakeTerrain();
    terrain->LoadProperties(document.RootElement());
    ASSERT_EQ(4u, terrain->cells.size()) << test.name;
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(i < test.cellCount ? 2 : 1, terrain->cells[i].TextIndex) << test.name << " point " << i;
      EXPECT_FLOAT_EQ(i < test.cellCount ? 3.5f : 0.0f, terrain->cells[i].Height)
          << test.name << " point " << i;
    }
  }
}

TEST_F(TerrainTest, BadGridsLayersAndIndicesAreBounded) {
  struct Case {
    const char* name;
    const char* text;
    int numX, numZ, layerCount;
  };
  // One bad count or size leaves the whole default grid in place, not just the bad axis. A single
  // row or column is refused because it has no quads, while 513 is still accepted. None of the
  // cases gives a usable sizeX, so the width is 120 throughout.
  const Case cases[] = {
      {"a count of 1", "<NumX val=\"1\"/>", 18, 18, 1},
      {"a count of 0", "<NumZ val=\"0\"/>", 18, 18, 1},
      {"a negative count", "<NumX val=\"-40\"/>", 18, 18, 1},
      {"a huge count", "<NumX val=\"2000000000\"/><NumZ val=\"2000000000\"/>", 18, 18, 1},
      {"a zero size", "<sizeX val=\"0\"/>", 18, 18, 1},
      {"a negative size", "<sizeZ val=\"-5\"/>", 18, 18, 1},
      {"an infinite size", "<sizeX val=\"inf\"/>", 18, 18, 1},
      {"a size that is no number", "<sizeX val=\"nan\"/>", 18, 18, 1},
      {"only counts: the sizes stay", "<NumX val=\"3\"/><NumZ val=\"5\"/>", 3, 5, 1},
      {"the largest grid", "<NumX val=\"513\"/><NumZ val=\"2\"/>", 513, 2, 1},
  };
  for (const Case& test : cases) {
    TiXmlDocument document;
    Parse(test.text, document);
    Terrain* terrain = MakeTerrain();
    terrain->LoadProperties(document.RootElement());
    EXPECT_EQ(test.numX, terrain->NumX) << test.name;
    EXPECT_EQ(test.numZ, terrain->NumZ) << test.name;
    EXPECT_FLOAT_EQ(120.0f, terrain->sizeX) << test.name;
    EXPECT_EQ(static_cast<size_t>(test.numX * test.numZ), terrain->cells.size()) << test.name;
  }

  std::string many;
  for (int i = 0; i < 40; ++i) many += "<Material><TexName val=\"layer.jpg\"/></Material>";
  // Indices outside the layers go to the nearest end: 99 becomes the last layer and -7 the base
  // layer. The layer limit includes the base layer, so not all 40 materials fit.
  many +=
      "<NumX val=\"2\"/><NumZ val=\"2\"/><LandCell><TextIndex val=\"99\"/></LandCell>"
      "<LandCell><TextIndex val=\"-7\"/></LandCell>";
  TiXmlDocument document;
  Parse(many, document);
  Terrain* terrain = MakeTerrain();
  terrain->LoadProperties(document.RootElement());
  EXPECT_EQ(Terrain::MaxLayers, terrain->layerCount);
  EXPECT_EQ(Terrain::MaxLayers - 1, terrain->cells[0].TextIndex);
  EXPECT_EQ(0, terrain->cells[1].TextIndex);
}

// A count element of 30 bytes asks for a grid of 263,169 points, some 320 MB
// of meshes: the scene's terrains hold two grids of that size; the third
// terrain, and a copy of the first, get no grid and draw nothing, and the
// bound is logged once.
TEST_F(TerrainTest, TheScenesTerrainsHoldTwoGridsOfTheLargestSize) {
  const std::string logPath = test::TempFolder() + "/terrain-log.txt";
  g_Log.Open(logPath.c_str());
  TiXmlDocument document;
  Parse("<sizeX val=\"512\"/><sizeZ val=\"512\"/><NumX val=\"513\"/><NumZ val=\"513\"/>", document);
  std::vector<Terrain*> terrains;
  // The order matters: the two large grids must be held while the third is asked for, as the bound
  // covers all terrains of the scene together.
  const int expected[] = {513, 513, 0};
  for (int numX : expected) {
    terrains.push_back(MakeTerrain());
    terrains.back()->LoadProperties(document.RootElement());
    EXPECT_EQ(numX, terrains.back()->NumX);
    EXPECT_EQ(static_cast<size_t>(numX * numX), terrains.back()->cells.size());
  }
  EXPECT_TRUE(terrains[2]->chunks.empty());
  // A clone needs points of its own, so it is bound by the same budget as a loaded grid and ends
  // up empty rather than sharing the source's cells.
  Terrain* copy = Clone(terrains[0]);
  EXPECT_EQ(0, copy->NumX);
  EXPECT_TRUE(copy->cells.empty());
  EXPECT_TRUE(copy->chunks.empty());
  // Only the two grids that were granted count, 526,338 points; the refused load and the refused
  // copy leave nothing behind. The exact figure requires that no other terrain holds points when
  // the test starts.
  EXPECT_EQ(2u * 513 * 513, SceneBudget::TerrainPoints().InUse());
  g_Log.Close();
  const std::string log = test::ReadFile(logPath);
  const size_t line = log.find("terrain points");
  // One match must exist and a search from just after it must find none, although two requests
  // were refused.
  EXPECT_NE(std::string::npos, line) << log;
  EXPECT_EQ(std::string::npos, log.find("terrain points", line + 1)) << log;
}

// Points are matched by column and row, not by position in the array, whose row length changes
// from 18 to 20. Point (5, 2) moves from index 41 to 45 and keeps its height of 205. Columns 18
// and 19 are new and get the defaults, rows 10 to 17 are dropped, and the spacing becomes 57 / 19
// = 27 / 9 = 3.
TEST_F(TerrainTest, ResizeKeepsTheOverlapAndMovesEveryPoint) {
  Terrain* terrain = MakeTerrain();
  terrain->layerCount = 3;
  for (int r = 0; r < 18; ++r)
    for (int c = 0; c < 18; ++c) {
      terrain->Cell(c, r).Height = static_cast<float>(c + 100 * r);
      terrain->Cell(c, r).TextIndex = 2;
    }
  terrain->Resize(57.0f, 27.0f, 20, 10);
  ASSERT_EQ(200u, terrain->cells.size());
  for (int r = 0; r < 10; ++r) {
    for (int c = 0; c < 20; ++c) {
      const LandCell& cell = terrain->Cell(c, r);
      EXPECT_FLOAT_EQ(c * 3.0f - 28.5f, cell.x);
      EXPECT_FLOAT_EQ(13.5f - r * 3.0f, cell.z);
      EXPECT_FLOAT_EQ(c < 18 ? static_cast<float>(c + 100 * r) : 0.0f, cell.Height) << c << ", " << r;
      EXPECT_EQ(c < 18 ? 2 : 1, cell.TextIndex) << c << ", " << r;
    }
  }
}

// The copy draws from buffers of its own, which the source's rebuilds and
// resizes never reach.
TEST_F(TerrainTest, ACloneKeepsItsBuffersThroughTheSourcesRebuild) {
  Terrain* source = MakeTerrain();
  source->layerCount = 2;
  source->Resize(10.0f, 10.0f, 3, 3);
  for (LandCell& cell : source->cells) cell.Height = 2.0f;
  // The buffers must hold height 2 before the copy is made, since that is the value looked for in
  // them at the end.
  source->RebuildChunks();
  Terrain* copy = Clone(source);
  const TerraChunk& copied = copy->chunks[0];
  const TerraChunk& original = source->chunks[0];
  EXPECT_NE(original.baseBuffer, copied.baseBuffer);
  EXPECT_NE(original.layers[1].buffer, copied.layers[1].buffer);
  EXPECT_NE(original.baseIndices.buffer, copied.baseIndices.buffer);
  EXPECT_NE(original.layers[1].indices.buffer, copied.layers[1].indices.buffer);
  // The source is changed in both ways that write meshes: a rebuild at the same size and a resize
  // to more points. Had the copy shared a buffer, height 9 or other contents could turn up in it.
  for (LandCell& cell : source->cells) cell.Height = 9.0f;
  source->RebuildChunks();
  source->Resize(10.0f, 10.0f, 5, 5);
  // The copied grid has 8 triangles, so 24 vertices cover its base mesh, and also layer 1, on
  // which all its points lie.
  for (int buffer : {copied.baseBuffer, copied.layers[1].buffer}) {
    const std::vector<MeshVertex> vertices = ReadVertices(buffer, 0, 24);
    for (const MeshVertex& vertex : vertices) EXPECT_FLOAT_EQ(2.0f, vertex.y);
  }
}

// Every buffer is drawn through indices, in pieces of at most 65536 vertices
// each: read back piece by piece, they give the buffer's own triangles in
// its order, so the picture is the one the plain triangle list would give.
TEST_F(TerrainTest, IndicesGiveEachBuffersTrianglesInOrder) {
  Terrain* terrain = MakeTerrain();
  terrain->layerCount = 3;
  // 139 * 139 quads give 38,642 triangles and 115,926 vertices, more than 16-bit indices can reach
  // from one start, so the base mesh has to be split.
  terrain->Resize(200.0f, 200.0f, 140, 140);
  for (int r = 0; r < terrain->NumZ; ++r) {
    for (int c = 0; c < terrain->NumX; ++c) {
      LandCell& cell = terrain->Cell(c, r);
      cell.Height = static_cast<float>((c * 7 + r * 3) % 11);
      // Blocks of 9 x 5 points alternate between layers 1 and 2: the insides of the blocks give
      // opaque triangles and their borders blended ones, so that each case below has something to
      // draw.
      cell.TextIndex = 1 + (c / 9 + r / 5) % 2;
    }
  }
  terrain->RebuildChunks();
  const TerraChunk& chunk = terrain->chunks[0];
  // An index list may serve two runs of one vertex buffer: 0 for the opaque triangles from the
  // start, 1 for the blended ones from blendedStart.
  struct Case {
    const char* name;
    int vertexBuffer;
    const TerraIndexList* indices;
    int run, firstVertex, triangles;
  };
  const TerraLayerSlot& grass = chunk.layers[1];
  const Case cases[] = {
      {"base", chunk.baseBuffer, &chunk.baseIndices, 0, 0, chunk.baseCount},
      {"base layer", chunk.layers[0].buffer, &chunk.layers[0].indices, 0, 0, chunk.layers[0].solidCount},
      {"solid", grass.buffer, &grass.indices, 0, 0, grass.solidCount},
      {"blended", grass.buffer, &grass.indices, 1, grass.blendedStart, grass.blendedCount},
  };
  ASSERT_GT(3 * chunk.baseCount, TerraIndexList::PieceSpan);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ASSERT_GT(test.triangles, 0);
    const std::vector<MeshVertex> soup = ReadVertices(test.vertexBuffer, 0, VertexCount(test.vertexBuffer));
    const uint16_t* indices =
        static_cast<const uint16_t*>(g_BufferManager.LockIndexBuffer(test.indices->buffer));
    ASSERT_NE(nullptr, indices);
    // next walks the plain triangle list while the pieces are read, and is not reset between them,
    // so a gap, an overlap or a swapped piece shows as a mismatch.
    int next = test.firstVertex, pieces = 0;
    for (const TerraIndexList::Piece& piece : test.indices->Pieces()) {
      if (piece.run != test.run) continue;
      ++pieces;
      EXPECT_LE(piece.vertexCount, TerraIndexList::PieceSpan);
      for (int i = 0; i < 3 * piece.triangleCount; ++i, ++next) {
        // Indices count from the piece's baseVertex, which is how they fit into 16 bits; the
        // absolute vertex is the sum of the two.
        const int index = indices[piece.startIndex + i];
        ASSERT_LT(index, piece.vertexCount);
        ASSERT_LT(next, static_cast<int>(soup.size()));
        // The contents are compared, not the positions, because an index may point to an earlier
        // vertex with the same bytes instead of the one at next.
        EXPECT_EQ(0, memcmp(&soup[next], &soup[piece.baseVertex + index], sizeof(MeshVertex))) << next;
      }
    }
    g_BufferManager.UnlockIndexBuffer(test.indices->buffer);
    // Ending exactly here shows that the run's pieces left out no triangle at the end and added
    // none.
    EXPECT_EQ(test.firstVertex + 3 * test.triangles, next);
    if (3 * test.triangles > TerraIndexList::PieceSpan) {
      EXPECT_GT(pieces, 1);
    }
  }
}
