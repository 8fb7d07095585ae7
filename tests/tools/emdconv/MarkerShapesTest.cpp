/*
 * Checks the built-in shapes after a full trip through EmdFileWriter and EmdFileReader, so the
 * geometry tested is what the engine gets to see. One test looks for the expected names, one
 * checks winding and normals on each face of each shape, and one checks the column's two bones,
 * its locator and how its points are bound to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/EmdFileReader.h"
#include "tools/emdconv/EmdFileWriter.h"
#include "tools/emdconv/MarkerShapes.h"

namespace {

// The shape as the engine reads it back from its file.
EmdContents Written(const std::string& shape) {
  // These checks are EXPECT and not ASSERT because ASSERT returns from the function without a
  // value, which doesn't compile here. After a failure the caller gets whatever was read.
  EmdContents built, read;
  std::string image, error;
  EXPECT_TRUE(MarkerShapes::Build(shape, &built));
  EXPECT_TRUE(EmdFileWriter(MarkerShapes::VersionOf(shape)).Write(built, &image, &error)) << error;
  EXPECT_TRUE(EmdFileReader(reinterpret_cast<const unsigned char*>(image.data()), image.size()).Read(&read));
  return read;
}

}  // namespace

TEST(MarkerShapes, EveryNameTheNodesLoadIsThere) {
  std::vector<std::string> markers = MarkerShapes::Markers();
  for (const char* name : {"Sphere", "arrow", "arrow_z", "camera", "fonar", "Lamp", "speaker"}) {
    EXPECT_NE(markers.end(), std::find(markers.begin(), markers.end(), name)) << name;
  }
  EmdContents contents;
  EXPECT_FALSE(MarkerShapes::Build("teapot", &contents));
}

// Every face is wound clockwise seen from where its corners' normals point,
// as Direct3D culls, and every normal has unit length.
TEST(MarkerShapes, FacesFrontTheirNormals) {
  std::vector<std::string> shapes = MarkerShapes::Markers();
  shapes.push_back(MarkerShapes::kColumn);
  for (const std::string& shape : shapes) {
    SCOPED_TRACE(shape);
    EmdContents contents = Written(shape);
    EXPECT_EQ(MarkerShapes::VersionOf(shape), contents.version);
    ASSERT_EQ(1u, contents.parts.size());
    const EmdPart& part = contents.parts[0];
    // Counted over all groups and checked at the end, since a shape without faces would pass the
    // loops without a single comparison.
    int faces = 0;
    for (const EmdFaceGroup& group : part.groups) {
      for (int f = 0; f < group.faceCount; ++f, ++faces) {
        const EmdPoint* p[3];
        D3DXVECTOR3 normals(0, 0, 0);
        for (int c = 0; c < 3; ++c) {
          p[c] = &part.points[group.pointIndices[f * 3 + c]];
          // The normal index counts within the point's own list of normals, not within a list for
          // the whole part.
          const D3DXVECTOR3& n = p[c]->normals[group.normalIndices[f * 3 + c]];
          EXPECT_NEAR(1.0f, D3DXVec3Length(&n), 1e-4f);
          normals += n;
        }
        // For a = (0, 0, 0), b = (0, 1, 0), c = (1, 0, 0) the cross product is (0, 0, -1). In
        // left-handed space a viewer on the -Z side sees these corners run clockwise, so the
        // product points toward the front.
        D3DXVECTOR3 ab = p[1]->position - p[0]->position, ac = p[2]->position - p[0]->position, front;
        D3DXVec3Cross(&front, &ab, &ac);
        // The sum of the three corner normals is used because smooth normals may lean away from
        // the face; it has to lie on the front side, not match exactly.
        EXPECT_GT(D3DXVec3Dot(&front, &normals), 0.0f) << "face " << f;
      }
    }
    EXPECT_GT(faces, 10);
  }
}

TEST(MarkerShapes, TheColumnBendsAtItsJointAndCarriesATipLocator) {
  EmdContents column = Written(MarkerShapes::kColumn);
  ASSERT_EQ(2u, column.bones.size());
  EXPECT_STREQ("Root", column.bones[0].name);
  EXPECT_EQ(0, column.bones[1].parent);
  EXPECT_FLOAT_EQ(MarkerShapes::kColumnJoint, column.bones[1].bind._42);
  ASSERT_EQ(1u, column.locators.size());
  EXPECT_STREQ("Tip", column.locators[0].name);
  EXPECT_EQ(1, column.locators[0].parent);
  // The locator's height is measured from the mesh's origin. Relative to its parent bone it would
  // be smaller by kColumnJoint.
  EXPECT_FLOAT_EQ(MarkerShapes::kColumnHeight, column.locators[0].bind._42);
  for (const EmdPoint& point : column.parts[0].points) {
    float y = point.position.y;
    SCOPED_TRACE(y);
    ASSERT_FALSE(point.influences.empty());
    // The comparisons are exact, so the joint's ring must lie at precisely kColumnJoint to reach
    // the last branch.
    if (y < MarkerShapes::kColumnJoint) {
      EXPECT_EQ(0, point.influences[0].bone);
    } else if (y > MarkerShapes::kColumnJoint) {
      EXPECT_EQ(1, point.influences[0].bone);
    } else {
      EXPECT_EQ(2u, point.influences.size()) << "the joint's ring follows both bones";
    }
    ASSERT_EQ(1u, point.uvChannels.size());
  }
}
