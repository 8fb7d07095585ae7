#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/animwriter/MeshMotions.h"
#include "tools/animwriter/SequenceFileWriter.h"
#include "tools/emdconv/MarkerShapes.h"

namespace {

EmdContents Column() {
  EmdContents column;
  MarkerShapes::Build(MarkerShapes::kColumn, &column);
  return column;
}

template <class Sequence>
void LoadImage(Sequence* sequence, const std::string& image) {
  ASSERT_TRUE(
      sequence->Load("Motion", "", reinterpret_cast<const unsigned char*>(image.data()), image.size()));
}

// Where a bind-pose point goes under bone `bone` at time t: the palette
// entry is the inverse bind pose times the sampled pose.
D3DXVECTOR3 Skinned(EsaSequence& sequence, const EmdContents& mesh, int bone, int t, const D3DXVECTOR3& at) {
  D3DXMATRIX sampled, palette;
  sequence.SampleBone(&sampled, t, bone);
  palette = mesh.bones[bone].inverseBind * sampled;
  D3DXVECTOR3 moved;
  D3DXVec3TransformCoord(&moved, &at, &palette);
  return moved;
}

void ExpectNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

}  // namespace

TEST(MeshMotions, TheBendTurnsTheChildBoneAboutItsJointAndLoops) {
  EmdContents column = Column();
  MotionTiming timing;
  EsaSequence bend;
  LoadImage(&bend, SequenceFileWriter::WriteEsa(timing.length, timing.frameTime,
                                                MeshMotions::Bend(column, 1, 2, 60.0f, timing)));
  EXPECT_EQ(2000, bend.GetLength());
  EXPECT_EQ(100, bend.GetFrameTime());
  const D3DXVECTOR3 tip(0, 2, 0), foot(0.25f, 0, 0);
  struct Case {
    int t;
    float degrees;
  };
  // 0 at both ends, the full angle half way, a quarter of the way 30 degrees.
  const Case cases[] = {{0, 0}, {500, 30}, {1000, 60}, {2000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    float r = D3DXToRadian(c.degrees);
    // Turning Z by r in row-vector form: (x, y) -> (x cos - y sin, x sin + y cos) about the joint.
    ExpectNear(D3DXVECTOR3(-std::sin(r), 1 + std::cos(r), 0), Skinned(bend, column, 1, c.t, tip), "tip");
    ExpectNear(foot, Skinned(bend, column, 0, c.t, foot), "the root bone keeps still");
  }
}

TEST(MeshMotions, TheSwayMovesHigherPointsFurtherAndKeepsNormals) {
  EmdContents column = Column();
  MotionTiming timing;
  EfaSequence sway;
  LoadImage(&sway, SequenceFileWriter::WriteEfa(timing.length, timing.frameTime,
                                                MeshMotions::Sway(column, 0.4f, timing)));
  EXPECT_EQ(0, sway.FindPart("COLUMN"));
  const std::vector<EmdPoint>& points = column.parts[0].points;
  for (size_t j = 0; j < points.size(); ++j) {
    D3DXVECTOR3 at, normal;
    sway.SamplePoint(&at, 500, 0, static_cast<int>(j));
    float reach = 0.4f * points[j].position.y / MarkerShapes::kColumnHeight;
    ExpectNear(points[j].position + D3DXVECTOR3(reach, 0, 0), at, "a quarter of the way: the full swing");
    sway.SampleNormal(&normal, 1234, 0, static_cast<int>(j), 0);
    ExpectNear(points[j].normals[0], normal, "normal");
  }
}
