/*
 * Feeds EmdFileReader byte images made in memory and checks what it accepts, what it refuses and
 * how it joins point, normal and UV indices into corners. Well-formed images come from EmdImage;
 * those with false counts are mostly written number by number with ImageWriter. The fields must be
 * written in the file's order, since the reader finds them by position alone.
 */
#include <gtest/gtest.h>

#include "engine/assets/EmdFileReader.h"
#include "tests/engine/assets/emd/EmdImage.h"

using emd_test::EmdImage;
using emd_test::Group;
using emd_test::Point;

namespace {

// The reader is given a pointer and a size, so the bytes must stay alive until Read returns.
bool Read(const std::vector<unsigned char>& bytes, EmdContents* contents) {
  EmdFileReader reader(bytes.data(), bytes.size());
  return reader.Read(contents);
}

}  // namespace

TEST(EmdFileReader, AcceptsItsFourVersionsOnly) {
  struct Case {
    uint16_t version;
    bool reads;
    size_t locators;
  };
  // The versions are a list and not a range: 0x0304 lies between two accepted ones and is refused.
  // Locators exist only in 0x0306.
  const Case cases[] = {{0x0300, true, 0}, {0x0303, true, 0}, {0x0304, false, 0},
                        {0x0305, true, 0}, {0x0306, true, 1}, {0x0307, false, 0}};
  for (const Case& c : cases) {
    EmdContents contents;
    std::vector<unsigned char> bytes = emd_test::QuadImage(c.version).Bytes();
    ASSERT_EQ(Read(bytes, &contents), c.reads) << std::hex << c.version;
    if (!c.reads) continue;
    EXPECT_EQ(contents.locators.size(), c.locators);
    ASSERT_EQ(contents.materials.size(), 1u);
    EXPECT_EQ(contents.materials[0].textureCount, 2);
    EXPECT_EQ(contents.materials[0].textureNames[1], "Detail.bmp");
    EXPECT_EQ(contents.materials[0].wrapU, 0u);
    ASSERT_EQ(contents.bones.size(), 2u);
    // From 0x0303 on a bone stores its pose, and bone 1 is written at x = 2. Its parent stands at
    // x = 1, so a result of 2 rather than 3 shows that poses are absolute. Older files store none
    // and get no offset.
    float expectedX = c.version >= 0x0303 ? 2.0f : 0.0f;
    EXPECT_FLOAT_EQ(contents.bones[1].bind._41, expectedX);
    EXPECT_FLOAT_EQ(contents.bones[1].inverseBind._41, -expectedX);
  }
  std::vector<unsigned char> bytes = emd_test::QuadImage(0x0306).Bytes();
  // The tag is four bytes long, the letters "emd" and a zero; this spoils the zero.
  bytes[3] = 'x';
  EmdContents contents;
  EXPECT_FALSE(Read(bytes, &contents));
}

TEST(EmdFileReader, SharesVerticesOnlyWhereNormalAndUvsCoincide) {
  // Points 0 and 2 are shared by both faces with the same normal and UV:
  // one corner each. Point 1 is used twice with two UVs: two corners.
  EmdImage image(0x0303);
  image.Materials({}).Bones(0);
  std::vector<Point> points = {{0, 0, 0, {}, 1, {2}}, {1, 0, 0, {}, 1, {2}}, {1, 1, 0, {}, 2, {2}}};
  image.Parts(1).Part("P", points, {{-1, {0, 1, 2, 0, 1, 2}, {0, 0, 0, 0, 0, 1}, {{0, 0, 0, 0, 1, 0}}}});
  EmdContents contents;
  ASSERT_TRUE(Read(image.Bytes(), &contents));
  const EmdPart& part = contents.parts[0];
  EXPECT_EQ(part.points[0].corners.size(), 1u);
  EXPECT_EQ(part.points[1].corners.size(), 2u);
  EXPECT_EQ(part.points[2].corners.size(), 2u) << "a different normal is a second vertex";
  // Each number picks a corner within its own point. Point 1 comes with UV 0 and then UV 1, point
  // 2 with normal 0 and then normal 1, so the second face uses corner 1 of both, while point 0
  // repeats corner 0.
  EXPECT_EQ(part.groups[0].cornerIndices, (std::vector<int>{0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(part.points[0].corners[0].uv1, -1) << "no second channel";
}

TEST(EmdFileReader, PointsWithoutUvChannelsHaveNoUvIndices) {
  EmdImage image(0x0306);
  image.Materials({}).Bones(0).Locators({});
  std::vector<Point> points = {{0, 0, 0, {}, 1, {}}, {1, 0, 0, {}, 1, {}}, {1, 1, 0, {}, 1, {}}};
  // UV index 7 is not refused here: the points have no channel it could be checked against, and
  // the corner gets -1 instead.
  image.Parts(1).Part("P", points, {{0, {0, 1, 2}, {0, 0, 0}, {{7, 7, 7}}}});
  EmdContents contents;
  ASSERT_TRUE(Read(image.Bytes(), &contents));
  EXPECT_EQ(contents.parts[0].points[1].corners[0].uv0, -1);
}

TEST(EmdFileReader, RefusesIndicesOutsideTheirLists) {
  struct Case {
    const char* what;
    Group group;
  };
  // The points allow indices 0 to 2, normals only 0 and UVs 0 to 1. Each group breaks one of these
  // limits with the nearest wrong value and keeps the rest valid.
  const Case cases[] = {
      {"point", {0, {0, 1, 3}, {0, 0, 0}, {{0, 0, 0}}}},
      {"negative point", {0, {0, -1, 2}, {0, 0, 0}, {{0, 0, 0}}}},
      {"normal", {0, {0, 1, 2}, {0, 1, 0}, {{0, 0, 0}}}},
      {"uv", {0, {0, 1, 2}, {0, 0, 0}, {{0, 2, 0}}}},
  };
  for (const Case& c : cases) {
    EmdImage image(0x0303);
    image.Materials({}).Bones(0);
    std::vector<Point> points = {{0, 0, 0, {}, 1, {2}}, {1, 0, 0, {}, 1, {2}}, {1, 1, 0, {}, 1, {2}}};
    image.Parts(1).Part("P", points, {c.group});
    EmdContents contents;
    EXPECT_FALSE(Read(image.Bytes(), &contents)) << c.what;
    // A refused file leaves no half-read parts behind.
    EXPECT_TRUE(contents.parts.empty()) << c.what;
  }
}

TEST(EmdFileReader, RefusesEveryTruncationAndLyingCounts) {
  std::vector<unsigned char> bytes = emd_test::QuadImage(0x0306).Bytes();
  // The same buffer is offered with each shorter size, from empty to one byte short. All must
  // fail, so the reader has to need the very last byte.
  for (size_t size = 0; size < bytes.size(); ++size) {
    EmdContents contents;
    EmdFileReader reader(bytes.data(), size);
    EXPECT_FALSE(reader.Read(&contents)) << size;
  }
  EmdImage huge(0x0303);
  // The image ends right after the count, so not one of the claimed parts is there.
  huge.Materials({}).Bones(0).Parts(0x7FFFFFFF);
  EmdContents contents;
  EXPECT_FALSE(Read(huge.Bytes(), &contents));
}

// A count is believed only as far as the bytes left can hold that many
// records; a 4 KB file once made the reader allocate about 16 MB.
TEST(EmdFileReader, CountsCannotAskForMoreThanTheFileHolds) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  anim_test::ImageWriter bones, materials, oldMaterials;
  // Room for 3999 bones of five bytes, though a posed bone takes 33.
  bones.Bytes("emd", 4).Short(0x0303).Short(0).Short(0).Int(3999);
  // Each record is an empty name of one byte and a parent of four. The 19995 bytes would hold only
  // 605 bones of 33 bytes, far below the 3999 claimed.
  for (int i = 0; i < 3999; ++i) bones.Bytes("", 1).Int(-1);
  // Room for 999 materials of twelve bytes: enough for no layout of 0x0303,
  // one short for 0x0305.
  for (uint16_t version : {uint16_t(0x0303), uint16_t(0x0305)}) {
    anim_test::ImageWriter& w = version == 0x0303 ? oldMaterials : materials;
    w.Bytes("emd", 4).Short(version).Short(1000).Short(0);
    // The header claims 1000 materials but 11988 bytes follow. Version 0x0305 needs at least three
    // integers each, 12000 bytes in all; the older layout needs 50 bytes each, for twelve numbers
    // and two empty names.
    for (int i = 0; i < 999 * 12; ++i) w.Bytes("", 1);
  }
  const Case cases[] = {{"bones without their poses", bones.bytes},
                        {"materials of the older layout", oldMaterials.bytes},
                        {"materials", materials.bytes}};
  for (const Case& c : cases) {
    EmdContents contents;
    EXPECT_FALSE(Read(c.bytes, &contents)) << c.what;
  }
}

// Channels that take no bytes (groups without faces, points without
// coordinates) are not kept beyond the two that are drawn.
TEST(EmdFileReader, KeepsTwoUvChannelsHoweverManyAFileClaims) {
  EmdContents contents;
  anim_test::ImageWriter groups;
  groups.Bytes("emd", 4).Short(0x0303).Short(0).Short(0).Int(0).Int(1).Text("P");
  groups.Int(1).Float(0).Float(0).Float(0).Int(0).Int(0).Int(300);
  for (int i = 0; i < 300; ++i) groups.Int(0);
  // A group without faces is 12 bytes: material, face count and channel count. Its channels hold
  // no indices and take no bytes, so the file's size sets no limit on them. Group 0 claims 339 *
  // 12 = 4068 channels and every odd group 0x7FFFFFFF, yet two are kept.
  const int groupCount = 340;
  groups.Int(groupCount);
  // Each group claims as many channels as bytes follow it, or all there are.
  for (int i = 0; i < groupCount; ++i)
    groups.Int(-1).Int(0).Int(i % 2 ? 0x7FFFFFFF : (groupCount - i - 1) * 12);
  ASSERT_TRUE(Read(groups.bytes, &contents));
  ASSERT_EQ(contents.parts[0].points[0].uvChannels.size(), 2u);
  ASSERT_EQ(contents.parts[0].groups.size(), static_cast<size_t>(groupCount));
  for (const EmdFaceGroup& group : contents.parts[0].groups) ASSERT_EQ(group.uvIndices.size(), 2u);
}

TEST(EmdFileReader, ChannelsPastTheSecondAreReadPast) {
  EmdImage image(0x0303);
  image.Materials({}).Bones(0);
  std::vector<Point> points = {
      {0, 0, 0, {}, 1, {1, 2, 3}}, {1, 0, 0, {}, 1, {1, 2, 3}}, {1, 1, 0, {}, 1, {1, 2, 3}}};
  // The third channel is skipped without checking its indices, so the 9s pass although each point
  // has only three coordinates there. The second group reads correctly only if the skip covers
  // exactly that channel's bytes.
  image.Parts(1).Part("P", points,
                      {{0, {0, 1, 2}, {0, 0, 0}, {{0, 0, 0}, {1, 1, 0}, {2, 2, 2}}},
                       {5, {2, 1, 0}, {0, 0, 0}, {{0, 0, 0}, {0, 1, 1}, {9, 9, 9}}}});
  EmdContents contents;
  ASSERT_TRUE(Read(image.Bytes(), &contents));
  const EmdPart& part = contents.parts[0];
  EXPECT_EQ(part.points[2].uvChannels.size(), 2u);
  EXPECT_EQ(part.points[2].uvChannels[1].size(), 2u);
  ASSERT_EQ(part.groups.size(), 2u);
  EXPECT_EQ(part.groups[1].material, 5);
  EXPECT_EQ(part.groups[1].pointIndices, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(part.groups[1].uvIndices, (std::vector<std::vector<int>>{{0, 0, 0}, {0, 1, 1}}));
}

TEST(EmdFileReader, KeepsEightTexturesAndReadsPastTheRest) {
  EmdImage image(0x0305);
  // Version 0x0305 is used because it stores a texture count; the older layout has two fixed
  // names. The second material shows that names 8 and 9 were read past and not taken for the next
  // record.
  image.Materials({{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"next"}}).Bones(0).Parts(0);
  EmdContents contents;
  ASSERT_TRUE(Read(image.Bytes(), &contents));
  EXPECT_EQ(contents.materials[0].textureCount, 8);
  EXPECT_EQ(contents.materials[0].textureNames[7], "7");
  EXPECT_EQ(contents.materials[1].textureNames[0], "next");
}
