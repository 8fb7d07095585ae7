// The editor's operations on a spline path, and the path owners' keys and
// mouse on them (SDL events through the input device).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/render/RenderDevice.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/GFXTrack.h"
#include "nodes/logic/SplinePath.h"
#include "nodes/logic/Track.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodeTypeDesc.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"
#include "tests/support/EditorInputEvents.h"
#include "tests/support/ScreenNodeDevice.h"

namespace {

// A position compared with a tolerance of 1e-4 on each axis, since moved handles come out of
// normalised directions and rarely match to the last bit.
struct Vec {
  float x, y, z;
  bool operator==(const Vec& o) const {
    return std::fabs(x - o.x) < 1e-4f && std::fabs(y - o.y) < 1e-4f && std::fabs(z - o.z) < 1e-4f;
  }
};

// Lets a failed comparison print the coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Vec& v) { return out << v.x << ", " << v.y << ", " << v.z; }

// Reads the stored record, without the path's offset; RecordPosition is what the tests use for
// world positions.
Vec At(const SplinePath& path, int i) { return {path.points[i].x, path.points[i].y, path.points[i].z}; }

// Keys every 30 units along +x with their handles a third of the way, open
// or looped (the closing key back on key 0).
SplinePath Straight(int segments, bool looped = false) {
  SplinePath path;
  // Each segment adds three records, two handles and a key, to the first key. Two segments give 7
  // records at x 0 to 60, with keys at 0, 3 and 6.
  path.recordCount = 3 * segments + 1;
  for (int i = 0; i < path.recordCount; ++i) path.points[i].x = 10.0f * i;
  if (looped) {
    path.Loped = true;
    path.points[path.recordCount - 1].x = 0;
    // The closing key lies on key 0, so its arriving handle goes 10 to the other side, opposite
    // key 0's after-handle at +10.
    path.points[path.recordCount - 2].x = -10;
  }
  // Records written by hand leave the segment data behind; Rebuild brings it up to date before the
  // path is used.
  path.Rebuild();
  return path;
}

// The camera 20 units back along -z looking at the origin, 90 degrees across.
void LookFromFront() {
  g_RenderDevice.SetCamera(D3DXVECTOR3(0, 0, -20), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
  D3DXMATRIX projection;
  // With 90 degrees across, the view at the origin's depth of 20 spans 40 units, the scale the
  // pick coordinates below are worked out from.
  D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2, 1.0f, 0.5f, 100.0f);
  g_RenderDevice.SetProjectionMatrix(projection);
}

// Moving a key shifts its handles by the same amount. Moving a handle turns the one across the key
// to the opposite direction but keeps that handle's own length. The record numbers in each row
// count keys and handles together, so key 1 is record 3.
TEST(SplinePathEditing, MovedRecordsCarryTheirHandlesAndTurnTheirPartners) {
  struct Case {
    const char* name;
    bool looped;
    int record;
    Vec to;
    std::vector<std::pair<int, Vec>> expected;
  } cases[] = {
      {"key 2 by +x carries both handles",
       false,
       6,
       {61, 0, 0},
       {{5, {51, 0, 0}}, {7, {71, 0, 0}}, {4, {40, 0, 0}}}},
      {"key 0 carries only its after-handle", false, 0, {0, 1, 0}, {{1, {10, 1, 0}}, {2, {20, 0, 0}}}},
      {"the last key carries only its before-handle",
       false,
       9,
       {90, 2, 0},
       {{8, {80, 2, 0}}, {7, {70, 0, 0}}}},
      {"looped key 0 carries the closing key and its handle",
       true,
       0,
       {0, 3, 0},
       {{1, {10, 3, 0}}, {9, {0, 3, 0}}, {8, {-10, 3, 0}}}},
      // Key 1 at x 30: its handles at 20 and 40, each 10 away.
      {"the handle before key 1 mirrors the one after", false, 2, {30, 5, 0}, {{4, {30, -10, 0}}}},
      {"the handle after key 1 mirrors the one before", false, 4, {30, 0, 2}, {{2, {30, 0, -10}}}},
      {"an open path's first handle has no partner", false, 1, {5, 5, 0}, {{8, {80, 0, 0}}}},
      {"a looped path's first handle turns the closing key's", true, 1, {0, 10, 0}, {{8, {0, -10, 0}}}},
      {"a handle dropped on its key leaves its partner there", false, 2, {30, 0, 0}, {{4, {30, 0, 0}}}},
  };
  for (const Case& test : cases) {
    // An absolute move and a move by the difference must end in the same path, so each case runs
    // both ways on a fresh one.
    for (bool by : {false, true}) {
      SplinePath path = Straight(3, test.looped);
      path.selectedRecord = test.record;
      if (by) {
        const Vec from = At(path, test.record);
        path.MoveSelectedPointBy(test.to.x - from.x, test.to.y - from.y, test.to.z - from.z);
      } else {
        path.MoveSelectedPointTo(test.to.x, test.to.y, test.to.z);
      }
      EXPECT_EQ(test.to, At(path, test.record)) << test.name;
      for (const auto& [index, where] : test.expected)
        EXPECT_EQ(where, At(path, index)) << test.name << " " << index;
    }
  }
}

// Deleting a key takes three records, the key and two handles, so that the rest still reads as
// key, handle, handle, key. An open path may shrink to one segment; a looped one must keep at
// least 7 records.
TEST(SplinePathEditing, DeletingKeysAndClosingTheLoopKeepThePathWhole) {
  struct Case {
    const char* name;
    int segments;
    bool looped;
    int key;
    int records;       // afterwards
    // The selection must end on a record that still exists: deleting the last key, record 6, moves
    // it back to record 3.
    int selected;      // afterwards
    float firstKeyX;   // record 0 afterwards
    float secondKeyX;  // record 3 afterwards, or the last when fewer
  } cases[] = {
      {"key 0 of an open path", 2, false, 0, 4, 0, 30, 60},
      {"a middle key takes its handles", 2, false, 3, 4, 3, 0, 60},
      {"the last key", 2, false, 6, 4, 3, 0, 30},
      {"a looped path of 7 records is refused", 2, true, 3, 7, 3, 0, 30},
      {"a looped path of 10 leaves 7", 3, true, 3, 7, 3, 0, 60},
      {"an open path of one record is refused", 0, false, 0, 1, 0, 0, 0},
  };
  for (const Case& test : cases) {
    SplinePath path = Straight(test.segments, test.looped);
    path.selectedRecord = test.key;
    path.DeleteSelectedPoint();
    EXPECT_EQ(test.records, path.recordCount) << test.name;
    EXPECT_EQ(test.selected, path.selectedRecord) << test.name;
    EXPECT_FLOAT_EQ(test.firstKeyX, path.points[0].x) << test.name;
    // The one-record path has no record 3, so the index is held to its last record.
    EXPECT_FLOAT_EQ(test.secondKeyX, path.points[std::min(3, path.recordCount - 1)].x) << test.name;
    EXPECT_EQ(test.looped, path.Loped) << test.name;
    // The segment count has to follow the deletion without the test calling Rebuild.
    EXPECT_EQ((path.recordCount - 1) / 3, path.SegmentCount()) << test.name;
  }

  // A hand-edited path of 2 or 3 records has no three to give: deleting
  // key 0 is refused, so it stays to be selected and added to.
  for (int records : {2, 3}) {
    SplinePath path = Straight(1);
    // Set behind the path's back, as a file with missing points would leave it; removing three
    // records here would take the count to zero or below.
    path.recordCount = records;
    path.selectedRecord = 0;
    path.DeleteSelectedPoint();
    EXPECT_EQ(records, path.recordCount) << records << " records";
    EXPECT_EQ(0, path.selectedRecord) << records << " records";
  }

  // Key 0 of a looped path: the closing key moves onto the new key 0, its
  // arriving handle opposite the new key 0's after-handle at its old length.
  SplinePath looped = Straight(3, true);
  looped.selectedRecord = 0;
  // Records 0 to 2 go, so the old record 3 at x 30 becomes key 0 and the ten records become seven.
  looped.DeleteSelectedPoint();
  ASSERT_EQ(7, looped.recordCount);
  EXPECT_EQ((Vec{30, 0, 0}), At(looped, 6));
  // Its 10 from the closing key kept, away from the after-handle at 40.
  EXPECT_EQ((Vec{20, 0, 0}), At(looped, 5));
}

// Closing moves the last key onto key 0 and copies its values, so the path needs a second segment
// to remain a loop. With four records the call leaves the path open.
TEST(SplinePathEditing, TheLoopClosesOnKeyZeroOnlyWithMoreThanFourRecords) {
  SplinePath short_ = Straight(1);
  short_.ToggleLoop();
  EXPECT_FALSE(short_.Loped) << "4 records";

  SplinePath path = Straight(2);
  path.points[0].Speed = 7;
  // Record 6 is about to become the closing key, which cannot stay selected because it only
  // repeats key 0.
  path.selectedRecord = 6;
  TransformGizmo gizmo;
  path.gizmo = &gizmo;
  path.ToggleLoop();
  ASSERT_TRUE(path.Loped);
  EXPECT_EQ((Vec{0, 0, 0}), At(path, 6));
  EXPECT_FLOAT_EQ(7, path.points[6].Speed);
  // Opposite key 0's after-handle (at +10), keeping its 10 from its key.
  EXPECT_EQ((Vec{-10, 0, 0}), At(path, 5));
  EXPECT_EQ(0, path.selectedRecord) << "off the closing key";
  EXPECT_FLOAT_EQ(0, gizmo.Position.x) << "the gizmo follows";
  // The second call does not restore the old place of the last key; it stays on key 0.
  path.ToggleLoop();
  EXPECT_FALSE(path.Loped);
  EXPECT_EQ((Vec{0, 0, 0}), At(path, 6)) << "opening only clears the flag";
}

// Stepping goes through handles as well as keys. With 7 records an open path wraps between 6 and
// 0, while a looped one wraps between 5 and 0, since record 6 doubles key 0. From no selection,
// -1, the next record is 0.
TEST(SplinePathEditing, SelectionWrapsAndSkipsTheClosingKey) {
  struct Case {
    bool looped;
    int from;
    bool next;
    int to;
  } cases[] = {
      {false, 6, true, 0}, {false, 0, false, 6}, {true, 5, true, 0},
      {true, 0, false, 5}, {false, -1, true, 0}, {false, 2, true, 3},
  };
  for (const Case& test : cases) {
    SplinePath path = Straight(2, test.looped);
    path.selectedRecord = test.from;
    if (test.next) {
      path.SelectNext();
    } else {
      path.SelectPrevious();
    }
    EXPECT_EQ(test.to, path.selectedRecord) << test.looped << " " << test.from << " " << test.next;
  }
}

// Freeze time is held to 0 to 100 and speed to 0 to 35. A new record has speed 2 and no freeze, so
// adding 50 to the speed gives 52, cut to 35. On a looped path each edit of key 0 must also reach
// record 6, or the two ends would differ.
TEST(SplinePathEditing, KeyValuesStayInTheirRangesAndKeyZeroFeedsTheClosingKey) {
  struct Case {
    const char* name;
    void (*edit)(SplinePath&);
    float freeze, speed;
  } cases[] = {
      {"freeze past 100", [](SplinePath& p) { p.AdjustFreezeTime(250); }, 100, 2},
      {"freeze below 0", [](SplinePath& p) { p.AdjustFreezeTime(-5); }, 0, 2},
      {"speed past 35", [](SplinePath& p) { p.AdjustSpeed(50); }, 0, 35},
      {"speed below 0", [](SplinePath& p) { p.SetSpeed(-1); }, 0, 0},
      {"speed set", [](SplinePath& p) { p.SetSpeed(12); }, 0, 12},
  };
  for (const Case& test : cases) {
    SplinePath path = Straight(2, true);
    path.selectedRecord = 0;
    test.edit(path);
    EXPECT_FLOAT_EQ(test.freeze, path.points[0].FreezeTime) << test.name;
    EXPECT_FLOAT_EQ(test.speed, path.points[0].Speed) << test.name;
    EXPECT_FLOAT_EQ(test.speed, path.points[6].Speed) << test.name;
    EXPECT_FLOAT_EQ(test.freeze, path.points[6].FreezeTime) << test.name;
  }
  SplinePath path = Straight(2);
  path.selectedRecord = 1;
  path.SetSpeed(9);
  EXPECT_FLOAT_EQ(2, path.points[1].Speed) << "a handle is no key";
  // Written directly because SetSpeed ignores a handle. ApplySpeedToAll reads the selected record
  // whatever it is, then writes to the keys only.
  path.points[1].Speed = 9;
  path.ApplySpeedToAll();
  EXPECT_FLOAT_EQ(9, path.points[0].Speed);
  EXPECT_FLOAT_EQ(9, path.points[3].Speed);
  EXPECT_FLOAT_EQ(2, path.points[6].Speed) << "the last key keeps its own";
}

// The gizmo works in world space and the records in path space, so the offset is added when it is
// placed and taken off when it is applied. What it moves depends on the selection: a record, a
// tangent point, or the offset itself when neither is selected.
TEST(SplinePathEditing, TheGizmoMovesTheSelectionOrWithoutOneTheWholePath) {
  SplinePath path = Straight(2);
  path.offsetX = 100;
  TransformGizmo gizmo;

  path.selectedRecord = -1;
  path.SyncGizmo(&gizmo);
  EXPECT_FLOAT_EQ(100, gizmo.Position.x);
  gizmo.Position = D3DXVECTOR3(105, 1, 0);
  path.ApplyGizmo(gizmo);
  EXPECT_FLOAT_EQ(105, path.offsetX);
  EXPECT_FLOAT_EQ(1, path.offsetY);
  EXPECT_EQ((Vec{30, 0, 0}), At(path, 3)) << "records keep their places";

  path.selectedRecord = 3;
  path.SyncGizmo(&gizmo);
  // The offset is 105 after the first drag and record 3 lies at 30, which gives 135.
  EXPECT_FLOAT_EQ(135, gizmo.Position.x);
  // Only z changes from the synced position, so the key and its handles shift by 2 along z alone.
  gizmo.Position.z += 2;
  D3DXMatrixRotationY(&gizmo.Rotation, 1.0f);
  path.ApplyGizmo(gizmo);
  EXPECT_EQ((Vec{30, 0, 2}), At(path, 3));
  EXPECT_EQ((Vec{20, 0, 2}), At(path, 2)) << "a key carries its handles";
  D3DXQUATERNION expected;
  D3DXQuaternionRotationMatrix(&expected, &gizmo.Rotation);
  // The gizmo's rotation matrix is stored on the key as a quaternion.
  EXPECT_FLOAT_EQ(expected.y, path.points[3].qy);

  path.selectedRecord = -1;
  path.selectedTangentPoint = 3;
  path.points[3].UseTPoint = true;
  path.SyncGizmo(&gizmo);
  gizmo.Position = D3DXVECTOR3(110, 1, 7);
  path.ApplyGizmo(gizmo);
  // World x 110 less the offset of 105 leaves 5; the path has no z offset, so 7 is stored as it
  // is.
  EXPECT_FLOAT_EQ(5, path.points[3].tx);
  EXPECT_FLOAT_EQ(7, path.points[3].tz);
}

// Seen from the front a key and its tangent point on one line of sight:
// whichever lies nearer the camera is picked.
TEST(SplinePathEditing, APickTakesWhatLiesNearestTheCamera) {
  LookFromFront();
  struct Case {
    float tangentZ;
    int record, tangent;
  } cases[] = {{5, 0, -1}, {-5, -1, 0}};
  // The key is 20 from the eye. A tangent point at z 5 is 25 away and loses to it; at z -5 it is
  // 15 away and wins. The one not picked is set to -1.
  for (const Case& test : cases) {
    SplinePath path = Straight(1);
    path.points[0].UseTPoint = true;
    path.points[0].tz = test.tangentZ;
    path.PickPoint(0.5f, 0.5f);
    EXPECT_EQ(test.record, path.selectedRecord) << test.tangentZ;
    EXPECT_EQ(test.tangent, path.selectedTangentPoint) << test.tangentZ;
  }
  // Key 0 generates its handles: its after-handle, 3 above the key, is
  // shown nowhere and cannot be picked.
  SplinePath path = Straight(1);
  path.points[0].autoGenTangent = true;
  path.points[1].x = 0;
  path.points[1].y = 3;
  // Screen y runs downward and 40 units fill the height, so 3 units up is 3/40 above the middle.
  // The click is exactly on the hidden handle and clear of the key.
  path.PickPoint(0.5f, 0.5f - 3.0f / 40);
  EXPECT_EQ(-1, path.selectedRecord) << "a generated handle is not picked";
  path.PickPoint(0.9f, 0.9f);
  EXPECT_EQ(-1, path.selectedRecord);
}

// A camera track's keys and mouse, its path moved 100 along x by the gizmo.
// The path's editor drawing read back on the offscreen device: the curve as
// a white line, a sphere on each key (the selected one in its own colour),
// on each handle whose key does not generate its handles, and on a key's
// tangent point; seen from 40 units in front through a 30-degree view.
class SplinePathDrawing : public test::ScreenNodeDevice {
 protected:
  // At 40 units a 30-degree view reaches about 10.7 units each way, so the points drawn, at most 9
  // from the middle, are inside it. One unit covers about 12 pixels.
  void SetUp() override {
    StartScreen(kSize, kSize);
    g_RenderDevice.SetCamera(D3DXVECTOR3(0, 0, -40), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 30.0f * 3.14159265f / 180.0f, 1.0f, 0.5f, 100.0f);
    g_RenderDevice.SetProjectionMatrix(projection);
  }
  // The pixel where a point of the world shows.
  static uint32_t PixelAt(const std::vector<uint32_t>& frame, const D3DXVECTOR3& point) {
    // Follows the device's own matrices: world to clip space, the divide by w, then -1 to 1 onto
    // the 256 pixels with y turned over. The origin lands on pixel 128, 128. There is no range
    // check, so the point must lie inside the view.
    D3DXMATRIX view, projection;
    g_RenderDevice.GetViewMatrix(view);
    g_RenderDevice.GetProjectionMatrix(projection);
    const D3DXMATRIX toClip = view * projection;
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &point, &toClip);
    const int x = static_cast<int>((clip.x / clip.w + 1) / 2 * kSize);
    const int y = static_cast<int>((1 - clip.y / clip.w) / 2 * kSize);
    return frame[static_cast<size_t>(y) * kSize + x];
  }
  static int Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
  static int Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
  static int Blue(uint32_t pixel) { return pixel & 0xFF; }
  static constexpr UINT kSize = 256;
};

TEST_F(SplinePathDrawing, TheCurveAndTheMarkersOfKeysHandlesAndTangentPoints) {
  SplinePath path;
  path.recordCount = 4;
  const float xs[4] = {-8, -3, 3, 8};
  // The handles at -3 and 3 lie on the line between the keys, so the curve is straight, and its
  // middle at x 0 is clear of their spheres.
  for (int i = 0; i < 4; ++i) path.points[i].x = xs[i];
  path.points[0].UseTPoint = true;
  path.points[0].tx = -8;
  path.points[0].ty = 5;
  path.points[3].autoGenTangent = true;  // the handle arriving at key 1 is its own
  path.selectedRecord = 0;
  // Rebuild comes after the records are placed, because the curve is drawn from the segments it
  // works out.
  path.Rebuild();
  BeginFrame(0xFF000000);
  path.Draw();
  const std::vector<uint32_t> frame = EndFrame();
  // The selected key shows red and blue, other keys green and blue, handles green alone and
  // tangent points red alone, so three yes-or-no channel tests tell the four apart.
  enum Colour { kMagenta, kCyan, kGreen, kRed };
  struct Case {
    const char* what;
    D3DXVECTOR3 at;
    Colour colour;
  } cases[] = {
      {"the selected key 0", {-8, 0, 0}, kMagenta},
      {"key 1", {8, 0, 0}, kCyan},
      {"the handle leaving key 0", {-3, 0, 0}, kGreen},
      {"key 0's tangent point", {-8, 5, 0}, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Off the lines through the markers, on a sphere about 1 unit round,
    // shaded facet by facet: a channel of the colour shows well above the
    // others.
    const uint32_t pixel = PixelAt(frame, c.at + D3DXVECTOR3(0.5f, 0.5f, 0));
    const bool red = Red(pixel) > 60, green = Green(pixel) > 60, blue = Blue(pixel) > 60;
    // None of the four colours uses all three channels. A dark lowest channel therefore rules out
    // the white curve, which would pass each brightness test.
    EXPECT_LT(std::min({Red(pixel), Green(pixel), Blue(pixel)}), 30) << std::hex << pixel;
    EXPECT_EQ(red, c.colour == kMagenta || c.colour == kRed) << std::hex << pixel;
    EXPECT_EQ(green, c.colour == kCyan || c.colour == kGreen) << std::hex << pixel;
    EXPECT_EQ(blue, c.colour == kMagenta || c.colour == kCyan) << std::hex << pixel;
  }
  // Key 1 generates its handles, so record 2 keeps its place on the curve but must show no green
  // sphere.
  const D3DXVECTOR3 generated(path.points[2].x, path.points[2].y, path.points[2].z);
  const uint32_t handle = PixelAt(frame, generated + D3DXVECTOR3(0.5f, 0.5f, 0));
  EXPECT_FALSE(Green(handle) > 60 && Red(handle) < 30)
      << "no marker on a generated handle: " << std::hex << handle;
  bool line = false;
  for (int y = -1; y <= 1; ++y) {
    // The line lies on the border between two pixel rows and may be drawn in either. Steps of 0.05
    // units, about 0.6 of a pixel, sample both.
    const uint32_t pixel = PixelAt(frame, D3DXVECTOR3(0, y * 0.05f, 0));
    line = line || (Red(pixel) > 200 && Green(pixel) > 200 && Blue(pixel) > 200);
  }
  EXPECT_TRUE(line) << "the curve between the keys, white";
}

// Drives a selected camera track through the same key and mouse handlers as the editor, with
// injected input events. The view camera is static and keeps its values between tests, so SetUp
// sets it each time. The path's offset of 100 exposes code that mixes path space with world space.
class PathOwnerEditing : public testing::Test {
 protected:
  void SetUp() override {
    g_ModelManager.quiet = true;
    ViewCamera::xc = 3;
    ViewCamera::yc = 4;
    ViewCamera::zc = 5;
    ViewCamera::alpha = 0;
    ViewCamera::betta = 0;
    track = static_cast<CameraTrack*>(CameraTrack::Descriptor()->Create());
    track->path = Straight(2);
    track->path.offsetX = 100;
    track->SetSelected(true);
    track->SetGizmo(&gizmo);
  }
  void TearDown() override { DestroyNode(track); }
  // The key is released after the handler has run, so striking it again counts as a new press.
  void Strike(SDL_Scancode key) {
    test::EditorInputEvents::Strike(key);
    track->OnEditorKeys();
    test::EditorInputEvents::Release(key);
  }
  D3DXVECTOR3 Eye() const { return D3DXVECTOR3(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc); }

  test::EditorInputEvents input;
  TransformGizmo gizmo;
  CameraTrack* track = nullptr;
};

TEST_F(PathOwnerEditing, PointsPlacedAtTheEyeLandAtTheCameraWhereverThePathWasMoved) {
  track->path.selectedRecord = 3;
  Strike(SDL_SCANCODE_U);
  // RecordPosition adds the offset of 100, so the record itself must hold 3 - 100 = -97 in x to
  // land on the eye.
  EXPECT_EQ(Eye(), track->path.RecordPosition(3));
  EXPECT_EQ(Eye(), gizmo.Position) << "the gizmo follows the key";

  Strike(SDL_SCANCODE_R);
  ASSERT_TRUE(track->path.points[3].UseTPoint);
  // Moving the eye first gives the tangent point a place different from the key's, so a stale
  // position would be noticed.
  ViewCamera::xc = 9;
  Strike(SDL_SCANCODE_E);
  EXPECT_EQ(Eye(), track->path.TangentPointPosition(3));

  ViewCamera::zc = 50;
  Strike(SDL_SCANCODE_P);
  // One new key brings two handles with it, taking 7 records to 10, and becomes the selection.
  ASSERT_EQ(10, track->path.recordCount);
  EXPECT_EQ(Eye(), track->path.RecordPosition(track->path.selectedRecord));
}

TEST_F(PathOwnerEditing, SelectingTheNextRecordMovesTheGizmoThereBeforeItCanApply) {
  track->path.selectedRecord = 3;
  track->SyncGizmo();
  Strike(SDL_SCANCODE_O);
  EXPECT_EQ(4, track->path.selectedRecord);
  EXPECT_EQ(track->path.RecordPosition(4), gizmo.Position);
  const D3DXVECTOR3 before = track->path.RecordPosition(4);
  // Had the gizmo stayed at record 3, applying it here would drag the newly selected record 4 back
  // there.
  track->ApplyGizmo();
  EXPECT_EQ(before, track->path.RecordPosition(4)) << "the record stays where it was";
  Strike(SDL_SCANCODE_Y);
  // Only a key can be deleted; record 4 is a handle, so the count stays at 7.
  EXPECT_EQ(7, track->path.recordCount) << "a handle selected: nothing deleted";
  track->path.selectedRecord = 3;
  Strike(SDL_SCANCODE_Y);
  EXPECT_EQ(4, track->path.recordCount);
  Strike(SDL_SCANCODE_T);
  EXPECT_FALSE(track->path.Loped) << "too few records to close";
}

TEST_F(PathOwnerEditing, AClickOverThePathPicksWhenTheGizmoIsNotGrabbed) {
  LookFromFront();
  track->path.offsetX = -30;  // key 1 now at the origin, in the middle of the view
  MouseStep centre = {};
  // Mouse positions run from 0 to 1 across the view, so 0.5 is its middle, where key 1 now lies.
  centre.x = centre.y = 0.5f;
  track->OnEditorMouse(centre);
  EXPECT_EQ(0, track->path.selectedRecord) << "the button is up";
  test::EditorInputEvents::Button(true);
  // The queued button event takes effect only once the events are polled.
  test::EditorInputEvents::Poll();
  gizmo.HotX = true;
  track->OnEditorMouse(centre);
  EXPECT_EQ(0, track->path.selectedRecord) << "the gizmo is grabbed";
  // With the axis let go, the same click now goes through to the path.
  gizmo.HotX = false;
  track->OnEditorMouse(centre);
  EXPECT_EQ(3, track->path.selectedRecord);
  EXPECT_TRUE(gizmo.Enabled);
  EXPECT_FLOAT_EQ(0, gizmo.Position.x);
  // The button state would otherwise reach the next test still pressed.
  test::EditorInputEvents::Button(false);
  test::EditorInputEvents::Poll();
}

// The track extension's action takes the key picked on its track's path.
TEST_F(PathOwnerEditing, AClickOnTheFollowedPathChoosesTheSelectedActionsKey) {
  LookFromFront();
  Track* followed = static_cast<Track*>(Track::Descriptor()->Create());
  // The extension is attached to the fixture's track but follows the one named in TrackName, so
  // the two names must match.
  followed->SetName("Route");
  followed->path = Straight(2);
  followed->path.offsetX = -30;
  GFXTrack* extension = static_cast<GFXTrack*>(GFXTrack::Descriptor()->Create());
  extension->AttachTo(track);
  snprintf(extension->TrackName, sizeof extension->TrackName, "%s", "Route");
  extension->actions.push_back(TrackAction());
  extension->selectedAction = 0;
  extension->SetSelected(true);
  MouseStep centre = {};
  centre.x = centre.y = 0.5f;
  test::EditorInputEvents::Button(true);
  test::EditorInputEvents::Poll();
  extension->OnEditorMouse(centre);
  // The action stores a key number, not a record number: the hit record 3 is key 1.
  EXPECT_EQ(1, extension->actions[0].index);
  // At the path's depth 0.95 is x 18, two units short of the handle at 20, so the click misses. A
  // miss puts the index back to 0.
  centre.x = 0.95f;
  extension->OnEditorMouse(centre);
  EXPECT_EQ(0, extension->actions[0].index) << "nothing hit";
  test::EditorInputEvents::Button(false);
  test::EditorInputEvents::Poll();
  extension->SetGizmo(&gizmo);
  extension->SyncGizmo();
  // The extension has nothing for the gizmo to move, so syncing must switch it off.
  EXPECT_FALSE(gizmo.Enabled);
  DestroyGfx(extension);
  // TearDown destroys only the fixture's own track, so this one has to be released here, after the
  // extension that follows it.
  DestroyNode(followed);
}

}  // namespace
