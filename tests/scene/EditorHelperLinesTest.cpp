/*
 * Checks the vertex lists of the editor's grid and box, in which each pair of vertices is one
 * line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene/EditorHelperLines.h"

namespace {

// Each of the 15 positions from -7 to 7 adds two lines, thus 30 lines and 60 vertices. Position p
// starts at vertex 4 * (p + 7), so the darker axes begin at 28.
TEST(EditorHelperLines, GridRunsFromMinus7To7WithTheAxesDarker) {
  MeshVertex grid[GridVertexCount];
  BuildGridLines(grid);
  EXPECT_EQ(GridLineCount, 30);
  struct Case {
    int vertex;
    float x, z;
    D3DCOLOR colour;
  };
  const Case cases[] = {
      {0, -7, -7, 0xff777777}, {1, 7, -7, 0xff777777}, {2, -7, -7, 0xff777777}, {3, -7, 7, 0xff777777},
      {28, -7, 0, 0xff333333}, {31, 0, 7, 0xff333333}, {59, 7, 7, 0xff777777},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(grid[c.vertex].x, c.x) << c.vertex;
    EXPECT_FLOAT_EQ(grid[c.vertex].y, 0) << c.vertex;
    EXPECT_FLOAT_EQ(grid[c.vertex].z, c.z) << c.vertex;
    EXPECT_EQ(grid[c.vertex].colour, c.colour) << c.vertex;
  }
}

TEST(EditorHelperLines, BoxLinesJoinCornersThatDifferInOneAxis) {
  MeshVertex box[BoxVertexCount];
  BuildBoxLines(box);
  for (int line = 0; line < BoxLineCount; ++line) {
    const MeshVertex& a = box[2 * line];
    const MeshVertex& b = box[2 * line + 1];
    int differing = (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
    EXPECT_EQ(differing, 1) << line;
    // Every corner lies half a unit from the centre on each axis, and 3 * 0.5 = 1.5.
    EXPECT_FLOAT_EQ(std::fabs(a.x) + std::fabs(a.y) + std::fabs(a.z), 1.5f) << line;
    EXPECT_EQ(a.colour, 0xffffffffu) << line;
  }
}

}  // namespace
