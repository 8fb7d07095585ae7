/*
 * Builds a mesh in memory, writes it with EmdFileWriter and reads the image back with the engine's
 * EmdFileReader, once per supported version, without touching the disk. The sample fills the
 * structures with values that differ from each other, so mixed-up fields or indices show. The
 * second test spoils a valid sample in one way at a time and expects the writer to refuse it with
 * a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/EmdFileReader.h"
#include "tools/emdconv/EmdFileWriter.h"

namespace {

// The matrices follow Direct3D's row-vector form, so the position goes in the fourth row after the
// rotation has filled the rest. The inverse is computed last, from the finished bind matrix;
// computed earlier it would miss the translation.
EmdBone Bone(const char* name, int parent, float angle, const D3DXVECTOR3& at) {
  EmdBone bone;
  snprintf(bone.name, sizeof bone.name, "%s", name);
  bone.parent = parent;
  D3DXMatrixRotationY(&bone.bind, angle);
  bone.bind._41 = at.x;
  bone.bind._42 = at.y;
  bone.bind._43 = at.z;
  D3DXMatrixInverse(&bone.inverseBind, nullptr, &bone.bind);
  return bone;
}

// Two points with two influences, normals and two UV channels, one face
// group per material, two textures per material, bones and a locator.
EmdContents Sample(bool withLocators) {
  EmdContents contents;
  contents.materials.resize(2);
  contents.materials[0].textureCount = 2;
  contents.materials[0].textureNames[0] = "Stone.bmp";
  contents.materials[0].textureNames[1] = "Moss.bmp";
  contents.materials[0].wrapU = 0;
  // A parent is an index into this same list: Knee hangs from bone 0, Hip, and -1 marks a bone
  // without a parent.
  contents.bones = {Bone("Hip", -1, 0.0f, {0, 1, 0}), Bone("Knee", 0, 0.5f, {0, 0.5f, 0.1f})};
  if (withLocators) contents.locators = {Bone("Hand", 1, 0.25f, {0.2f, 0.3f, 0.4f})};
  EmdPart part;
  snprintf(part.name, sizeof part.name, "Leg");
  for (int p = 0; p < 3; ++p) {
    EmdPoint point;
    // These products are exact in a float, for example (3, -4, 0.25) for p = 2, which lets the
    // test compare positions with == after the round trip.
    point.position = D3DXVECTOR3(p * 1.5f, p * -2.0f, 0.25f);
    point.influences = {{0, 0.75f}, {1, 0.25f}};
    point.normals = {D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(1, 0, 0)};
    // The first channel has one coordinate per point and the second has two, so a corner needs an
    // index to say which one it uses.
    point.uvChannels = {{D3DXVECTOR2(0.5f, p * 0.25f)}, {D3DXVECTOR2(1, 1), D3DXVECTOR2(0, 0)}};
    part.points.push_back(point);
  }
  // The second group has material -1, meaning none, which has to come back as -1 and not as a
  // large unsigned number.
  for (int material : {0, -1}) {
    EmdFaceGroup group;
    group.material = material;
    group.faceCount = 1;
    group.pointIndices = {0, 1, 2};
    // The two groups differ in their last normal index, 0 against 1, so swapping their lists would
    // be noticed.
    group.normalIndices = {0, 1, material == 0 ? 0 : 1};
    // One list per UV channel, with one entry per corner. An entry selects among the coordinates
    // of that corner's point: in channel 1 the first corner has 1 and so takes (0, 0) from point
    // 0.
    group.uvIndices = {{0, 0, 0}, {1, 0, 1}};
    part.groups.push_back(group);
  }
  contents.parts.push_back(part);
  return contents;
}

// The reader works on the bytes of image, so image must stay alive and unchanged during the call.
bool ReadBack(const std::string& image, EmdContents* contents) {
  return EmdFileReader(reinterpret_cast<const unsigned char*>(image.data()), image.size()).Read(contents);
}

// Entry i is row i / 4, column i % 4, so a failure at entry 13 means _42, the height. The small
// tolerance allows for rounding.
void ExpectSameMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b, const std::string& what) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(a.m[i / 4][i % 4], b.m[i / 4][i % 4], 1e-5f) << what << " entry " << i;
}

}  // namespace

TEST(EmdFileWriter, EveryVersionReadsBackAsWritten) {
  for (uint16_t version : {0x0300, 0x0303, 0x0305, 0x0306}) {
    SCOPED_TRACE(version);
    // Locators go in for 0x0306 alone, because the writer refuses them for 0x0305.
    EmdContents written = Sample(version == 0x0306), read;
    std::string image, error;
    ASSERT_TRUE(EmdFileWriter(version).Write(written, &image, &error)) << error;
    ASSERT_TRUE(ReadBack(image, &read));
    EXPECT_EQ(version, read.version);
    ASSERT_EQ(2u, read.materials.size());
    EXPECT_EQ(2, read.materials[0].textureCount);
    EXPECT_EQ("Moss.bmp", read.materials[0].textureNames[1]);
    EXPECT_EQ(0u, read.materials[0].wrapU);
    // The old layout always keeps two texture slots, empty or not.
    EXPECT_EQ(version < 0x0305 ? 2 : 0, read.materials[1].textureCount);
    ASSERT_EQ(2u, read.bones.size());
    EXPECT_STREQ("Knee", read.bones[1].name);
    EXPECT_EQ(0, read.bones[1].parent);
    // Version 0x0300 keeps no bind pose.
    if (version >= 0x0303) {
      // Both matrices are compared, since a version may store one and have the reader derive the
      // other.
      ExpectSameMatrix(read.bones[1].bind, written.bones[1].bind, "bind");
      ExpectSameMatrix(read.bones[1].inverseBind, written.bones[1].inverseBind, "inverse bind");
    } else {
      EXPECT_TRUE(D3DXMatrixIsIdentity(&read.bones[1].bind));
    }
    ASSERT_EQ(version == 0x0306 ? 1u : 0u, read.locators.size());
    if (version == 0x0306) ExpectSameMatrix(read.locators[0].bind, written.locators[0].bind, "locator");
    ASSERT_EQ(1u, read.parts.size());
    const EmdPart& part = read.parts[0];
    EXPECT_STREQ("Leg", part.name);
    ASSERT_EQ(3u, part.points.size());
    EXPECT_EQ(written.parts[0].points[2].position, part.points[2].position);
    ASSERT_EQ(2u, part.points[1].influences.size());
    EXPECT_EQ(1, part.points[1].influences[1].bone);
    EXPECT_FLOAT_EQ(0.25f, part.points[1].influences[1].weight);
    EXPECT_EQ(written.parts[0].points[1].normals, part.points[1].normals);
    EXPECT_EQ(written.parts[0].points[2].uvChannels, part.points[2].uvChannels);
    ASSERT_EQ(2u, part.groups.size());
    EXPECT_EQ(-1, part.groups[1].material);
    EXPECT_EQ(written.parts[0].groups[1].normalIndices, part.groups[1].normalIndices);
    EXPECT_EQ(written.parts[0].groups[0].uvIndices, part.groups[0].uvIndices);
  }
}

// Each case starts from a fresh valid sample and changes one thing, so a refusal can be traced to
// that change.
TEST(EmdFileWriter, RefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    uint16_t version;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(EmdContents*);
  };
  // The first case leaves the contents valid and fails by its version number alone. In the fifth,
  // faceCount 2 calls for 6 indices while the lists hold 3; in the sixth, channel 1 is left with 2
  // indices for a face that needs 3.
  const Case cases[] = {
      {"unknown version", 0x0304, [](EmdContents*) {}},
      {"three textures in the old layout", 0x0303, [](EmdContents* c) { c->materials[0].textureCount = 3; }},
      {"nine textures", 0x0306, [](EmdContents* c) { c->materials[0].textureCount = 9; }},
      {"locators before 0x0306", 0x0305,
       [](EmdContents* c) {
         c->locators = {Bone("Hand", 0, 0, {0, 0, 0})};
       }},
      {"index lists shorter than the faces", 0x0303,
       [](EmdContents* c) { c->parts[0].groups[0].faceCount = 2; }},
      {"UV indices shorter than the faces", 0x0303,
       [](EmdContents* c) { c->parts[0].groups[0].uvIndices[1].pop_back(); }},
  };
  for (const Case& c : cases) {
    // Without locators, because they would make the versions before 0x0306 fail for a reason other
    // than the one under test.
    EmdContents contents = Sample(false);
    c.spoil(&contents);
    std::string image, error;
    EXPECT_FALSE(EmdFileWriter(c.version).Write(contents, &image, &error)) << c.what;
    // A refusal without a message would leave the tool's user with nothing to go on, so the text
    // is checked too.
    EXPECT_FALSE(error.empty()) << c.what;
  }
}
