/*
 * Feeds OBJ text straight to ObjReader and checks the EmdContents it builds: parts from groups,
 * mirrored handedness, flipped V, fanned faces, generated normals and materials looked up in a
 * library file. The second test gives it unusable text and expects an error that locates the
 * fault, with no parts left in the contents.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"
#include "tools/emdconv/ObjReader.h"

namespace {

// A quad with texture coordinates and normals in group "Top", and a
// triangle in group "Side" given with negative indices and no normals.
const char* kTwoGroups =
    "# two groups\r\n"
    "mtllib walls.mtl\r\n"
    "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nv 0 1 0\r\n"
    "vt 0 0\r\nvt 1 0\r\nvt 1 1\r\nvt 0 1\r\n"
    "vn 0 0 1\r\n"
    "g Top\r\n"
    "usemtl Brick\r\n"
    "f 1/1/1 2/2/1 3/3/1 4/4/1\r\n"
    "o Side\r\n"
    "usemtl Plain\r\n"
    "f -4 -3 -1\r\n";

// Describes Brick but not Plain, so one of the two materials used above has no entry. The texture
// name carries a folder and a backslash, both of which must be gone from the result.
const char* kLibrary =
    "newmtl Brick\n"
    "Kd 1 1 1\n"
    "map_Kd textures\\brick.png\n";

// The cross product of two edges, left at its natural length: enough for a sign test, but the
// caller must normalize it before comparing it with a unit normal.
D3DXVECTOR3 FrontNormal(const EmdPart& part, const EmdFaceGroup& group, int face) {
  const D3DXVECTOR3& a = part.points[group.pointIndices[face * 3]].position;
  D3DXVECTOR3 ab = part.points[group.pointIndices[face * 3 + 1]].position - a;
  D3DXVECTOR3 ac = part.points[group.pointIndices[face * 3 + 2]].position - a, normal;
  D3DXVec3Cross(&normal, &ab, &ac);
  return normal;
}

}  // namespace

TEST(ObjReader, GroupsBecomePartsInTheEnginesHandedness) {
  // The OBJ text names walls.mtl without a folder, and the reader looks in the folder it was
  // constructed with, so the file has to be there before Read.
  test::WriteFile(test::TempFolder() + "/walls.mtl", kLibrary);
  EmdContents contents;
  std::string error;
  ASSERT_TRUE(ObjReader(test::TempFolder()).Read(kTwoGroups, &contents, &error)) << error;
  ASSERT_EQ(2u, contents.parts.size());
  const EmdPart& top = contents.parts[0];
  EXPECT_STREQ("Top", top.name);
  ASSERT_EQ(4u, top.points.size());
  ASSERT_EQ(1u, top.groups.size());
  EXPECT_EQ(2, top.groups[0].faceCount) << "the quad is fanned into two triangles";
  // The OBJ normal (0, 0, 1) is mirrored into the left-handed (0, 0, -1),
  // and the corners are reversed so the front still faces along it.
  EXPECT_EQ(D3DXVECTOR3(0, 0, -1), top.points[0].normals[0]);
  for (int face = 0; face < 2; ++face) EXPECT_LT(FrontNormal(top, top.groups[0], face).z, 0.0f);
  // V grows downward: OBJ's v = 1 corner (point 3) gets V 0.
  int corner = 0;
  while (top.groups[0].pointIndices[corner] != 3) ++corner;
  // Point 3 comes from the fourth OBJ vertex, paired with texture coordinate (0, 1). Flipping
  // gives V = 1 - 1 = 0 and leaves U at 0.
  const D3DXVECTOR2& uv = top.points[3].uvChannels[0][top.groups[0].uvIndices[0][corner]];
  EXPECT_EQ(D3DXVECTOR2(0, 0), uv);

  const EmdPart& side = contents.parts[1];
  EXPECT_STREQ("Side", side.name);
  // Negative indices count back from the latest vertex. With four vertices, -4, -3 and -1 mean the
  // first, second and fourth, and the unused third is left out of the part.
  ASSERT_EQ(3u, side.points.size());
  EXPECT_TRUE(side.points[0].uvChannels.empty()) << "a part without texture coordinates has no channel";
  // Without OBJ normals each corner takes its face's front normal.
  D3DXVECTOR3 front = FrontNormal(side, side.groups[0], 0);
  D3DXVec3Normalize(&front, &front);
  // Exact comparison works because the triangle lies in the Z plane, so its unit normal has
  // components of 0 and 1 or -1.
  EXPECT_EQ(front, side.points[0].normals[0]);

  // Materials are numbered in the order of the usemtl lines: Brick 0, Plain 1. Plain is kept
  // without a texture although the library doesn't describe it.
  ASSERT_EQ(2u, contents.materials.size());
  EXPECT_EQ(1, contents.materials[0].textureCount);
  EXPECT_EQ("brick.png", contents.materials[0].textureNames[0]) << "textures load from the mesh's folder";
  EXPECT_EQ(0, contents.materials[1].textureCount);
  EXPECT_EQ(1, side.groups[0].material);
}

TEST(ObjReader, RefusesTextItCannotUseAndNamesTheLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  // In order: a face that names a third point of two, a face with two corners, a number that
  // doesn't parse, a texture index with no vt lines, index 0 where OBJ counts from 1, and text
  // without faces, which has no line to blame.
  const Case cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3"},
      {"v 0 0 zero\n", "line 1"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/4 2 3\n", "line 4"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4"},
      {"v 0 0 0\n", "no faces"},
  };
  for (const Case& c : cases) {
    EmdContents contents;
    std::string error;
    EXPECT_FALSE(ObjReader(".").Read(c.text, &contents, &error)) << c.text;
    EXPECT_NE(std::string::npos, error.find(c.line)) << c.text << " gave " << error;
    EXPECT_TRUE(contents.parts.empty());
  }
}
