/*
 * Exercises a spline path as a curve, as something travelled along and as saved data. Records are
 * placed by hand and Rebuild turns them into measured segments; Restart then puts the traveller on
 * a key and Advance moves it by time, with the results read from the path's state. Other tests
 * look up points by time, insert keys, and write a path as XML and read it back. Expected values
 * come from simple shapes, mainly a straight line with keys 30 units apart, on which speed 2
 * covers 20 units a second.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/files/TextFileWriter.h"
#include "nodes/logic/SplinePath.h"
#include "tests/support/TestSupport.h"

namespace {

struct Vec {
  float x, y, z;
};

void Place(SplinePoint& point, Vec v) {
  point.x = v.x;
  point.y = v.y;
  point.z = v.z;
}

// A path through the given records (keys and handles in record order), with
// hand-placed handles.
SplinePath PathOf(const std::vector<Vec>& records) {
  SplinePath path;
  path.recordCount = static_cast<int>(records.size());
  for (size_t i = 0; i < records.size(); ++i) Place(path.points[i], records[i]);
  // Segment lengths are measured here, so a record changed afterwards needs another Rebuild before
  // travel can follow it.
  path.Rebuild();
  return path;
}

// A straight run along +X of `segments` segments of length 30 each.
SplinePath StraightPath(int segments) {
  std::vector<Vec> records;
  // The bound is inclusive: one segment needs four records, at 0, 10, 20 and 30.
  for (int i = 0; i <= 3 * segments; ++i) records.push_back({10.0f * i, 0, 0});
  return PathOf(records);
}

// A symmetric arch from (0,0,0) to (30,0,0), bulging toward +Y.
SplinePath ArchPath() { return PathOf({{0, 0, 0}, {0, 30, 0}, {30, 30, 0}, {30, 0, 0}}); }

// The straight distance between two states, slightly less than the arc travelled between them on a
// curve.
float Distance(const SplineMotionState& a, const SplineMotionState& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(SplinePath, PointsAlongSegmentsMatchHandComputedBezierPoints) {
  const SplinePath straight = StraightPath(1);
  const SplinePath arch = ArchPath();
  const float archLength = arch.SegmentLength(0);
  struct Case {
    const SplinePath* path;
    float distance;
    Vec expected;
    float tolerance;
  } cases[] = {
      {&straight, 0.0f, {0, 0, 0}, 1e-5f},
      {&straight, 15.0f, {15, 0, 0}, 1e-2f},
      {&straight, 30.0f, {30, 0, 0}, 1e-2f},
      // B(0.5) = (P0 + 3 P1 + 3 P2 + P3) / 8, halfway by symmetry.
      {&arch, archLength / 2, {15, 22.5f, 0}, 1e-2f},
      {&arch, archLength, {30, 0, 0}, 1e-2f},
  };
  for (const Case& c : cases) {
    D3DXVECTOR3 point;
    float parameter = -1;
    // The distance is counted from the start of the given segment, here segment 0, not from the
    // start of the path.
    c.path->PointAtDistance(0, c.distance, point, parameter);
    EXPECT_NEAR(point.x, c.expected.x, c.tolerance) << c.distance;
    EXPECT_NEAR(point.y, c.expected.y, c.tolerance) << c.distance;
    EXPECT_NEAR(point.z, c.expected.z, c.tolerance) << c.distance;
  }
  EXPECT_NEAR(straight.SegmentLength(0), 30.0f, 1e-3f);
}

TEST(SplinePath, OffsetShiftsEveryEvaluatedPosition) {
  SplinePath path = StraightPath(1);
  path.offsetX = 5;
  path.offsetY = -2;
  path.Restart(0);
  EXPECT_FLOAT_EQ(path.state.x, 5);
  EXPECT_FLOAT_EQ(path.state.y, -2);
  // A path along +x has yaw 0 and pitch 0; the offset moves the traveller without turning it.
  EXPECT_NEAR(path.state.yaw, 0, 1e-3f);
  EXPECT_NEAR(path.state.pitch, 0, 1e-3f);
}

TEST(SplinePath, SpeedTwoCoversTwentyUnitsPerSecond) {
  SplinePath path = StraightPath(4);
  path.Restart(0);
  // Speed 2 times 10 times 1 second is 20 units, still short of the key at 30.
  path.Advance(1.0f);
  EXPECT_NEAR(path.state.x, 20.0f, 1e-2f);
  EXPECT_EQ(path.state.segment, 0);
  EXPECT_NEAR(path.state.speed, 2.0f, 1e-5f);
}

// Equal steps of the curve parameter would cover unequal distances on an arch, so travel has to go
// by arc length. The 60 steps add up to 12 units, less than the 30 between the ends, so no wrap
// disturbs the comparison. The 2 percent allowance covers chords being shorter than their arcs.
TEST(SplinePath, TravelSpeedStaysConstantAlongACurve) {
  SplinePath path = ArchPath();
  path.Restart(0);
  SplineMotionState previous = path.state;
  for (int step = 0; step < 60; ++step) {
    path.Advance(0.01f);
    // 2 units of speed, times 10, times 0.01 s.
    ASSERT_NEAR(Distance(previous, path.state), 0.2f, 0.2f * 0.02f) << step;
    previous = path.state;
  }
}

TEST(SplinePath, FreezeHoldsTheTravellerAndCarriesTheRemainder) {
  SplinePath path = StraightPath(2);
  path.points[0].FreezeTime = 2.0f;
  path.Restart(0);
  path.Advance(1.5f);
  EXPECT_FLOAT_EQ(path.state.x, 0);
  // Half a second of the freeze is left, and the other half is travelled: 0.5 times 20 is 10
  // units.
  path.Advance(1.0f);
  EXPECT_NEAR(path.state.x, 10.0f, 1e-2f);
  EXPECT_FLOAT_EQ(path.state.freezeLeft, 0);
}

TEST(SplinePath, PassingTheLastKeyWrapsAndFlagsTheEndForOneStep) {
  SplinePath path = StraightPath(2);
  path.Restart(0);
  std::vector<int> passed;
  int steps = 0;
  while (!path.state.ended && steps++ < 1000) {
    path.Advance(0.1f);
    // keyPassed holds a key number for the step that crosses it and -1 otherwise, so each key is
    // collected once.
    if (path.state.keyPassed != -1) passed.push_back(path.state.keyPassed);
  }
  ASSERT_TRUE(path.state.ended);
  EXPECT_EQ(passed, (std::vector<int>{1, 2}));
  EXPECT_EQ(path.state.segment, 0);
  // The step that wraps carries on from key 0 with what is left of its distance, at most 2 units
  // here.
  EXPECT_LT(path.state.x, 10.0f);
  path.Advance(0.1f);
  EXPECT_FALSE(path.state.ended);
  EXPECT_EQ(path.state.keyPassed, -1);
}

TEST(SplinePath, TangentPointKeepsTheLookOnIt) {
  SplinePath path = StraightPath(2);
  path.points[0].UseTPoint = true;
  // Far away along +z, so the direction to it hardly changes while the traveller covers 20 units.
  // Without the point the yaw would be 0, along the path.
  path.points[0].tz = 1000;
  path.Restart(0);
  EXPECT_NEAR(path.state.yaw, 90.0f, 0.1f);
  for (int step = 0; step < 20; ++step) path.Advance(0.05f);
  EXPECT_NEAR(path.state.yaw, 90.0f, 1.0f);
}

TEST(SplinePath, OrientationBlendsTheKeyQuaternions) {
  SplinePath path = StraightPath(1);
  D3DXQUATERNION quarter;
  D3DXVECTOR3 up(0, 1, 0);
  D3DXQuaternionRotationAxis(&quarter, &up, D3DX_PI / 2);
  path.points[3].qx = quarter.x;
  path.points[3].qy = quarter.y;
  path.points[3].qz = quarter.z;
  path.points[3].qw = quarter.w;
  path.Restart(0);
  // Half of the segment is covered, so the quarter turn stored on the last key should be half
  // done.
  path.Advance(0.75f);  // 15 of 30 units
  D3DXQUATERNION eighth;
  D3DXQuaternionRotationAxis(&eighth, &up, D3DX_PI / 4);
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts.
  EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&path.state.orientation, &eighth)), 1.0f, 1e-3f);
}

// A caller that waits for the end must get it even when there is no length to travel. Each Advance
// therefore reports it, and no position may come from a division by zero length.
TEST(SplinePath, PathsThatCannotBeTravelledEndAtOnce) {
  struct Case {
    const char* what;
    std::vector<Vec> records;
  } cases[] = {
      {"one record", {{1, 2, 3}}},
      {"all records on one point", {{4, 4, 4}, {4, 4, 4}, {4, 4, 4}, {4, 4, 4}}},
      {"three records, no complete segment", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
  };
  for (const Case& c : cases) {
    SplinePath path = PathOf(c.records);
    EXPECT_FALSE(path.CanTravel()) << c.what;
    path.Restart(0);
    for (int step = 0; step < 1000; ++step) {
      path.Advance(0.1f);
      ASSERT_TRUE(path.state.ended) << c.what;
    }
    EXPECT_FALSE(std::isnan(path.state.x)) << c.what;
  }
}

TEST(SplinePath, TrailingRecordsBeyondTheLastCompleteSegmentAreNotTravelled) {
  struct Case {
    int records;
    // Whole segments are (records - 1) / 3 rounded down: 6 records give 1 and 9 give 2, leaving
    // two records over in both cases.
    int segments;
  } cases[] = {{4, 1}, {5, 1}, {6, 1}, {7, 2}, {9, 2}};
  for (const Case& c : cases) {
    std::vector<Vec> records;
    for (int i = 0; i < c.records; ++i) records.push_back({10.0f * i, 0, 0});
    SplinePath path = PathOf(records);
    ASSERT_EQ(path.SegmentCount(), c.segments) << c.records;
    EXPECT_TRUE(path.CanTravel()) << c.records;
    // Measuring the last whole segment shows that the extra records have not disturbed it.
    EXPECT_NEAR(path.SegmentLength(c.segments - 1), 30.0f, 1e-3f) << c.records;
    path.Restart(0);
    path.Advance(0.75f);  // 15 units into the first segment
    EXPECT_NEAR(path.state.x, 15.0f, 1e-2f) << c.records;
    EXPECT_FALSE(path.state.ended) << c.records;
  }
}

// A new path already has one record. Restart must place the traveller there, offset included,
// although there is no segment to give a direction, and the angles then stay 0.
TEST(SplinePath, AFreshPathRestartsOnItsRecord) {
  SplinePath path;
  path.points[0].x = 3;
  path.offsetZ = 1;
  path.Restart(0);
  EXPECT_EQ(path.SegmentCount(), 0);
  EXPECT_FLOAT_EQ(path.state.x, 3);
  EXPECT_FLOAT_EQ(path.state.z, 1);
  EXPECT_FLOAT_EQ(path.state.yaw, 0);
  EXPECT_FLOAT_EQ(path.state.pitch, 0);
}

TEST(SplinePath, AHugeStepStillReportsTheWrapAndReturns) {
  SplinePath path = StraightPath(3);
  path.Restart(0);
  // The step spans far more laps than could be walked key by key, yet the distance left must still
  // lie within one segment of 30 units.
  path.Advance(1e30f);
  EXPECT_TRUE(path.state.ended);
  EXPECT_GE(path.state.distance, 0);
  EXPECT_LE(path.state.distance, 30.0f);
}

TEST(SplinePath, RebuildDownToOneRecordLeavesNoSegments) {
  SplinePath path = StraightPath(2);
  path.recordCount = 1;
  // Shrinking the path must clear the segments measured before, or travel would go on over records
  // no longer in use.
  path.Rebuild();
  EXPECT_EQ(path.SegmentCount(), 0);
  EXPECT_FALSE(path.CanTravel());
}

TEST(SplinePath, RotationIndexEqualToTheRecordCountIsRefused) {
  SplinePath path = StraightPath(1);
  const SplinePoint before = path.points[4];
  // Four records are numbered 0 to 3. Record 4 exists in the fixed array, so writing to it would
  // go unnoticed without this check.
  path.SetPointRotation(4, 30, 20);
  EXPECT_EQ(path.points[4].qw, before.qw);
  path.SetPointRotation(3, 0, 0);
  // Angles 0, 0 look along +x, while an unturned key looks along +z, so the stored rotation cannot
  // be the identity.
  EXPECT_NE(path.points[3].qw, 1.0f);
}

TEST(SplinePath, KeyRotationLooksAlongTheGivenAngles) {
  SplinePath path;
  path.SetPointRotation(0, 90, 0);
  D3DXQUATERNION q(path.points[0].qx, path.points[0].qy, path.points[0].qz, path.points[0].qw);
  D3DXMATRIX turn;
  D3DXMatrixRotationQuaternion(&turn, &q);
  D3DXVECTOR3 forward(0, 0, 1), out;
  // Turning +z by the stored quaternion gives the look direction, and yaw 90 must leave it on +z.
  D3DXVec3TransformNormal(&out, &forward, &turn);
  EXPECT_NEAR(out.x, 0, 1e-4f);
  EXPECT_NEAR(out.z, 1, 1e-4f);
}

TEST(SplinePath, PointAtTimeIsContinuousAtKeysOfEqualDuration) {
  SplinePath path = StraightPath(2);
  path.points[0].keyTime = 0;
  path.points[3].keyTime = 10;
  path.points[6].keyTime = 20;
  D3DXVECTOR3 before, after;
  float parameter = 0;
  path.PointAtTime(9.99f, before, parameter);
  path.PointAtTime(10.01f, after, parameter);
  // Each segment covers 30 units in 10 units of time, so the 0.02 across the key moves the point
  // 0.06.
  EXPECT_NEAR(after.x - before.x, 0.06f, 0.01f);
  // A time before the first key is held to the start of the path.
  path.PointAtTime(-5, before, parameter);
  EXPECT_FLOAT_EQ(before.x, 0);
}

TEST(SplinePath, PointAtTimeSkipsKeysAtTheSameTime) {
  SplinePath path = StraightPath(2);
  path.points[3].keyTime = 10;
  // The second segment lasts no time at all, so dividing by its duration must be avoided at,
  // before and after that time.
  path.points[6].keyTime = 10;
  for (float t : {5.0f, 10.0f, 15.0f}) {
    D3DXVECTOR3 point;
    float parameter = 0;
    path.PointAtTime(t, point, parameter);
    EXPECT_FALSE(std::isnan(point.x) || std::isinf(point.x)) << t;
  }
}

TEST(SplinePath, InsertPointAppendsAndSplitsKeys) {
  SplinePath path;
  path.points[0].autoGenTangent = true;
  // With the last key selected the new one is appended, and its two handles take the count from 1
  // to 4. The last argument is the key's time.
  ASSERT_TRUE(path.InsertPoint(30, 0, 0, 0, 0, 5));
  EXPECT_EQ(path.recordCount, 4);
  EXPECT_EQ(path.selectedRecord, 3);
  EXPECT_FLOAT_EQ(path.points[3].x, 30);
  EXPECT_FLOAT_EQ(path.points[3].keyTime, 5);
  EXPECT_EQ(path.SegmentCount(), 1);

  path.selectedRecord = 0;
  // Key 0 is selected and another key follows, so the new one goes between them at record 3 and
  // the old last key moves from 3 to 6.
  ASSERT_TRUE(path.InsertPoint(15, 10, 0, 0, 0, 2));
  EXPECT_EQ(path.recordCount, 7);
  EXPECT_EQ(path.selectedRecord, 3);
  EXPECT_FLOAT_EQ(path.points[3].y, 10);
  EXPECT_FLOAT_EQ(path.points[6].x, 30);
  EXPECT_TRUE(path.CanTravel());
}

TEST(SplinePath, AFullPathRefusesAnotherKey) {
  SplinePath path;
  // Adds 49 keys to the first one: 1 + 3 * 49 = 148 records. Another key would need 151, more than
  // the array holds.
  for (int key = 1; key < SplinePath::MaxSegments + 1; ++key)
    ASSERT_TRUE(path.InsertPoint(key, 0, 0, 0, 0, 0));
  EXPECT_EQ(path.recordCount, 148);
  EXPECT_FALSE(path.InsertPoint(100, 0, 0, 0, 0, 0));
  EXPECT_EQ(path.recordCount, 148);
}

// Saves and loads paths through a real file or a literal text. The elements handed out belong to
// the document member, so they stay valid only until the next Parsed call or the end of the test.
class SplinePathFile : public testing::Test {
 protected:
  // The path written inside a Properties element, parsed back.
  const TiXmlElement* Written(const SplinePath& path) {
    std::string file = test::TempFolder() + "/path.xml";
    {
      // The inner scope ends the writer's life before the file is read back.
      TextFileWriter writer;
      EXPECT_TRUE(writer.Open(file.c_str()));
      // WriteXml writes only the path's own elements, and XML needs a single root around them.
      writer.WriteIndented(4, "<Properties>\n");
      path.WriteXml(writer);
      writer.WriteIndented(4, "</Properties>\n");
    }
    return Parsed(test::ReadFile(file));
  }
  const TiXmlElement* Parsed(const std::string& text) {
    document.Parse(text.c_str());
    return document.FirstChildElement("Properties");
  }
  TiXmlDocument document;
};

TEST_F(SplinePathFile, RoundTripKeepsEveryRecordValue) {
  SplinePath path = ArchPath();
  path.offsetX = 1.5f;
  path.Loped = true;
  path.points[0].UseTPoint = true;
  path.points[0].tx = 7;
  path.points[3].FreezeTime = 2;
  path.points[3].Speed = 4;
  path.points[3].RotSpeed = 0.5f;
  path.points[3].useRotation = false;
  path.SetPointRotation(3, 45, 10);
  SplinePath loaded;
  loaded.ReadXml(Written(path));
  EXPECT_FLOAT_EQ(loaded.offsetX, 1.5f);
  EXPECT_TRUE(loaded.Loped);
  ASSERT_EQ(loaded.recordCount, 4);
  // Reading also measures the segments; the test never calls Rebuild on the loaded path.
  EXPECT_EQ(loaded.SegmentCount(), 1);
  for (int i = 0; i < 4; ++i) {
    const SplinePoint& a = path.points[i];
    const SplinePoint& b = loaded.points[i];
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.qy, b.qy, 1e-5f);
    // The rotation must survive even though useRotation is off on this key.
    EXPECT_NEAR(a.qw, b.qw, 1e-5f);
    EXPECT_EQ(a.UseTPoint, b.UseTPoint);
    EXPECT_FLOAT_EQ(a.tx, b.tx);
    EXPECT_FLOAT_EQ(a.FreezeTime, b.FreezeTime);
    EXPECT_FLOAT_EQ(a.Speed, b.Speed);
    EXPECT_FLOAT_EQ(a.RotSpeed, b.RotSpeed);
    EXPECT_EQ(a.useRotation, b.useRotation);
    EXPECT_EQ(a.autoGenTangent, b.autoGenTangent);
  }
}

TEST_F(SplinePathFile, MissingTangentPointKeepsThePreviousOne) {
  SplinePath path;
  path.points[0].tx = 9;
  path.ReadXml(Parsed("<Properties><Point><UseTPoint val=\"1\"></UseTPoint></Point></Properties>"));
  EXPECT_EQ(path.recordCount, 1);
  EXPECT_TRUE(path.points[0].UseTPoint);
  // Values absent from the file are left as they were in the record, not reset to a default.
  EXPECT_FLOAT_EQ(path.points[0].tx, 9);
}

TEST_F(SplinePathFile, NoPointsLeavesNoRecords) {
  SplinePath path = StraightPath(1);
  // The four records held before must go, since the count follows the file.
  path.ReadXml(Parsed("<Properties></Properties>"));
  EXPECT_EQ(path.recordCount, 0);
  EXPECT_EQ(path.SegmentCount(), 0);
  // Advancing with no records at all must still end at once, without reading a segment.
  path.Advance(0.1f);
  EXPECT_TRUE(path.state.ended);
}

TEST_F(SplinePathFile, PointsBeyondTheCapacityAreRefused) {
  std::string text = "<Properties>";
  for (int i = 0; i < 160; ++i) text += "<Point><x val=\"" + std::to_string(i) + "\"></x></Point>";
  text += "</Properties>";
  SplinePath path;
  path.ReadXml(Parsed(text));
  EXPECT_EQ(path.recordCount, SplinePath::Capacity);
  // Each x equals its position in the file, so the last one kept shows that the first 150 were
  // taken in order and the other ten dropped.
  EXPECT_FLOAT_EQ(path.points[SplinePath::Capacity - 1].x, SplinePath::Capacity - 1);
  // 150 records: 49 complete segments, the last two records not travelled.
  EXPECT_EQ(path.SegmentCount(), 49);
  EXPECT_TRUE(path.CanTravel());
}

}  // namespace
