/*
 * Exercises the camera nodes through the view they publish: each is created by its descriptor,
 * updated by hand, and compared with the shared ViewCamera values and the render device's
 * projection. A node writes to that view while its look-through flag is set, so the tests set the
 * flag before Update. Angles follow one convention throughout: a heading of 90 looks along +Z and
 * a heading of 0 along +X. The camera path files are built in memory byte by byte, so that damaged
 * ones can be given to the reader as well as good ones.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/files/TextFileWriter.h"
#include "engine/render/RenderDevice.h"
#include "nodes/logic/AnimatedCamera.h"
#include "nodes/logic/CameraPathReader.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/StaticCamera.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/support/TestSupport.h"

namespace {

// Camera nodes made through their descriptors, released at the end; the
// editor marker meshes are not there, which the nodes must bear quietly.
class CameraNodes : public testing::Test {
 protected:
  // The view camera is static and outlives each test, so it is put back to a known place; the new
  // track test expects to start at exactly this 1, 2, 3.
  void SetUp() override {
    g_ModelManager.quiet = true;
    ViewCamera::xc = 1;
    ViewCamera::yc = 2;
    ViewCamera::zc = 3;
    ViewCamera::alpha = 0;
    ViewCamera::betta = 0;
  }
  // The scene manager is shared as well, so a test that switched play on must not leave it on for
  // the next.
  void TearDown() override {
    for (SceneNode* node : made) DestroyNode(node);
    SceneManager::Instance().playing = false;
  }
  // The node is recorded in made and destroyed by TearDown; a test that destroys one itself has to
  // take it out of the list first.
  template <class T>
  T* Make() {
    T* node = static_cast<T*>(T::Descriptor()->Create());
    made.push_back(node);
    return node;
  }
  template <class T>
  T* CloneOf(T* source) {
    T* node = static_cast<T*>(T::Descriptor()->Clone(source));
    made.push_back(node);
    return node;
  }
  std::vector<SceneNode*> made;
};

// The turn about X is applied first and the turn about Y second, so the pitch is set before the
// heading swings round. Angles are in degrees.
void RotateBy(D3DXMATRIX& rotation, float aboutX, float aboutY) {
  D3DXMATRIX x, y;
  D3DXMatrixRotationX(&x, aboutX * D3DX_PI / 180);
  D3DXMatrixRotationY(&y, aboutY * D3DX_PI / 180);
  D3DXMatrixMultiply(&rotation, &x, &y);
}

TEST_F(CameraNodes, StaticCameraLooksAlongItsRotation) {
  struct Case {
    float aboutX, aboutY;
    float yaw, pitch;
  } cases[] = {
      {0, 0, 90, 0},
      {0, 90, 0, 0},
      {0, 180, 270, 0},
      {-45, 0, 90, 45},
      // Straight up: the heading it had, never NaN.
      {-90, 0, 90, 90},
  };
  StaticCamera* camera = Make<StaticCamera>();
  for (const Case& c : cases) {
    // Looking straight up gives no heading, so the last case keeps the previous one; setting it
    // here makes that a known 90 instead of what the case before left.
    camera->yaw = 90;
    RotateBy(camera->rotation, c.aboutX, c.aboutY);
    camera->ComputeYawPitch();
    EXPECT_NEAR(camera->yaw, c.yaw, 1e-3f) << c.aboutX << " " << c.aboutY;
    EXPECT_NEAR(camera->pitch, c.pitch, 1e-3f) << c.aboutX << " " << c.aboutY;
  }
}

TEST_F(CameraNodes, StaticCameraPublishesItsViewWhileLookedThrough) {
  StaticCamera* camera = Make<StaticCamera>();
  camera->SetPosition(4, 5, 6);
  RotateBy(camera->rotation, 0, 90);
  camera->lookThrough = true;
  camera->Update(0.1f, SceneManager::UpdateCode);
  EXPECT_FLOAT_EQ(ViewCamera::xc, 4);
  EXPECT_FLOAT_EQ(ViewCamera::yc, 5);
  EXPECT_FLOAT_EQ(ViewCamera::zc, 6);
  EXPECT_NEAR(ViewCamera::alpha, 0, 1e-3f);
  EXPECT_NEAR(ViewCamera::betta, 0, 1e-3f);
}

TEST_F(CameraNodes, StaticCameraSwaysSmoothlyWithinItsRange) {
  // A fixed seed makes the random sway the same in each run.
  CrtSrand(7);
  StaticCamera* camera = Make<StaticCamera>();
  camera->Animate = true;
  camera->AnimRange = 3;
  camera->AnimSpeed = 0.5f;
  float previousYaw = 90;
  for (int frame = 0; frame < 400; ++frame) {
    camera->Update(0.02f, SceneManager::UpdateCode);
    camera->ComputeYawPitch();
    // The sway is measured from the rest view of yaw 90 and pitch 0, three degrees to either side.
    // The 400 frames of 0.02 last 8 seconds, or sixteen legs of 0.5.
    ASSERT_LE(std::fabs(camera->yaw - 90), 3.0f + 1e-3f) << frame;
    ASSERT_LE(std::fabs(camera->pitch), 3.0f + 1e-3f) << frame;
    // One frame moves at most 6 degrees times 0.02 / 0.5 of a leg.
    ASSERT_LE(std::fabs(camera->yaw - previousYaw), 6.0f * 0.04f + 1e-3f) << frame;
    previousYaw = camera->yaw;
  }
  // The speed is the length of a leg and divides the frame time, so zero is raised to 0.01 by the
  // update.
  camera->AnimSpeed = 0;
  camera->Update(0.02f, SceneManager::UpdateCode);
  EXPECT_FLOAT_EQ(camera->AnimSpeed, 0.01f);
}

TEST_F(CameraNodes, StaticCameraCountsItsTimeOnlyInPlay) {
  StaticCamera* camera = Make<StaticCamera>();
  camera->timeLeft = 1.0f;
  camera->Update(0.5f, SceneManager::UpdateCode);
  EXPECT_FLOAT_EQ(camera->timeLeft, 1.0f);
  SceneManager::Instance().playing = true;
  // Two updates of 0.75 run 1.5 seconds against the 1.0 left, so the time must stop at 0 and not
  // go on to -0.5.
  camera->Update(0.75f, SceneManager::UpdateCode);
  camera->Update(0.75f, SceneManager::UpdateCode);
  EXPECT_FLOAT_EQ(camera->timeLeft, 0);
}

TEST_F(CameraNodes, ClonedStaticCameraLivesOnItsOwn) {
  StaticCamera* camera = Make<StaticCamera>();
  camera->FOV = 45;
  StaticCamera* copy = CloneOf(camera);
  EXPECT_FLOAT_EQ(copy->FOV, 45);
  DestroyNode(camera);
  // The source was made first and so sits at the front; left in the list, it would be destroyed a
  // second time by TearDown.
  made.erase(made.begin());
  // The update runs with the source already gone, so the clone must not lean on anything the
  // source owned.
  copy->Update(0.1f, SceneManager::UpdateCode);
}

TEST_F(CameraNodes, NewCameraTrackStartsAtTheViewCamera) {
  CameraTrack* track = Make<CameraTrack>();
  EXPECT_EQ(track->path.recordCount, 1);
  EXPECT_FLOAT_EQ(track->path.points[0].x, 1);
  EXPECT_FLOAT_EQ(track->path.points[0].z, 3);
  EXPECT_TRUE(track->path.points[0].autoGenTangent);
  EXPECT_FLOAT_EQ(track->FOV, 60);
  EXPECT_STREQ(track->cStartTriger, "");
  // A path of one record has nowhere to travel, so the toggle is refused and the flag stays off.
  track->ToggleLookThrough();
  EXPECT_FALSE(track->lookThrough);
  // A playlist advancing the one-key track moves on at once.
  track->Restart(0);
  track->Advance(0.1f);
  EXPECT_TRUE(track->motion.ended);
}

TEST_F(CameraNodes, CameraTrackPublishesItsTravellerWhileLookedThrough) {
  CameraTrack* track = Make<CameraTrack>();
  ASSERT_TRUE(track->path.InsertPoint(1, 2, 53, 90, 0, 0));
  // With both key rotations off, the view comes from the direction of travel: the path runs from z
  // 3 to z 53, along +Z, which reads as 90.
  track->path.points[0].useRotation = false;
  track->path.points[3].useRotation = false;
  track->FOV = 45;
  track->ToggleLookThrough();
  ASSERT_TRUE(track->lookThrough);
  track->Update(0.5f, SceneManager::UpdateCode);
  EXPECT_FLOAT_EQ(ViewCamera::xc, track->motion.x);
  EXPECT_FLOAT_EQ(ViewCamera::zc, track->motion.z);
  EXPECT_GT(track->motion.z, 3.0f);
  EXPECT_NEAR(ViewCamera::alpha, 90, 0.5f);
  EXPECT_NEAR(ViewCamera::betta, 0, 0.5f);
  D3DXMATRIX projection;
  g_RenderDevice.GetProjectionMatrix(projection);
  EXPECT_NEAR(projection._22, 1 / std::tan(22.5f * D3DX_PI / 180), 1e-3f);
}

TEST_F(CameraNodes, ClonedTrackDrawsAndEditsItsOwnPath) {
  CameraTrack* track = Make<CameraTrack>();
  ASSERT_TRUE(track->path.InsertPoint(10, 0, 0, 0, 0, 0));
  CameraTrack* copy = CloneOf(track);
  EXPECT_NE(copy->path.lineBuffer, track->path.lineBuffer);
  // Record 3 is the second key and the last record, so the new point extends the path from there:
  // 4 records become 7 in the copy while the source keeps 4.
  copy->path.selectedRecord = 3;
  ASSERT_TRUE(copy->path.InsertPoint(20, 0, 0, 0, 0, 0));
  EXPECT_EQ(track->path.recordCount, 4);
  EXPECT_EQ(copy->path.recordCount, 7);
}

TEST_F(CameraNodes, CameraTrackPropertiesRoundTrip) {
  CameraTrack* track = Make<CameraTrack>();
  track->FOV = 80;
  // The quotes would end an XML attribute early if they were written as they stand, so the name
  // checks the escaping both ways.
  std::strcpy(track->cStartTriger, "Music \"A\"");
  ASSERT_TRUE(track->path.InsertPoint(10, 0, 0, 0, 0, 0));
  std::string file = test::TempFolder() + "/track.xml";
  {
    // The inner block ends the writer's life, so that the file is closed and complete before it is
    // read back.
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(file.c_str()));
    // The enclosing element is written here because SaveProperties writes just its contents, while
    // LoadProperties is handed the element itself.
    writer.WriteIndented(4, "<Properties>\n");
    track->SaveProperties(writer);
    writer.WriteIndented(4, "</Properties>\n");
  }
  TiXmlDocument document;
  document.Parse(test::ReadFile(file).c_str());
  CameraTrack* loaded = Make<CameraTrack>();
  loaded->LoadProperties(document.FirstChildElement("Properties"));
  EXPECT_FLOAT_EQ(loaded->FOV, 80);
  EXPECT_STREQ(loaded->cStartTriger, "Music \"A\"");
  // The new track already had one record of its own, so 4 shows that loading replaces the path and
  // does not add to it.
  EXPECT_EQ(loaded->path.recordCount, 4);
  EXPECT_TRUE(loaded->path.CanTravel());
}

// A camera path file of keys (time ms, fov rad, position, quaternion).
std::string EcmFile(int loopLength, const std::vector<CameraPathKey>& keys, uint16_t version = 0x0300) {
  // The length is given because the zero byte belongs to the magic and would otherwise end the
  // string. The version follows at byte 4, the loop length at 6, the second header value at 10,
  // the key count at 14 and the keys from 18.
  std::string bytes("ecm\0", 4);
  bytes.append(reinterpret_cast<const char*>(&version), 2);
  int32_t header[3] = {loopLength, 77, static_cast<int32_t>(keys.size())};
  bytes.append(reinterpret_cast<const char*>(header), sizeof header);
  for (const CameraPathKey& key : keys) bytes.append(reinterpret_cast<const char*>(&key), sizeof key);
  return bytes;
}

// Key times are in milliseconds and 0.785398 radians is 45 degrees; x goes from 0 to 10 in one
// second, so it grows by 1 every 100 ms.
const CameraPathKey KeyAtOrigin = {0, 0.785398f, 0, 0, 0, 0, 0, 0, 1};
const CameraPathKey KeyAtTen = {1000, 0.785398f, 10, 0, 0, 0, 0, 0, 1};

TEST_F(CameraNodes, CameraPathFilesAreCheckedBeforeTheirKeysAreRead) {
  const std::string good = EcmFile(2000, {KeyAtOrigin, KeyAtTen});
  std::string wrongMagic = good;
  wrongMagic[0] = 'E';
  std::string tooMany = good;
  // Byte 14 is the low byte of the key count: it now claims three keys where the bytes hold two.
  tooMany[14] = 3;
  std::string negative = good;
  // Byte 17 is the high byte of the count, and 0x80 there sets its sign bit.
  negative[17] = static_cast<char>(0x80);
  struct Case {
    const char* what;
    std::string bytes;
    bool accepted;
    size_t keys;
  } cases[] = {
      {"good", good, true, 2},
      {"no keys", EcmFile(2000, {}), true, 0},
      {"wrong magic", wrongMagic, false, 0},
      {"version 0x0301", EcmFile(2000, {KeyAtOrigin}, 0x0301), false, 0},
      {"header cut short", good.substr(0, 17), false, 0},
      {"last key cut short", good.substr(0, good.size() - 1), false, 0},
      {"count beyond the bytes", tooMany, false, 0},
      {"negative count", negative, false, 0},
  };
  for (const Case& c : cases) {
    int loop = -1, value = -1;
    // The list starts with five keys, so a refused file must be seen to empty it and not just
    // leave it alone.
    std::vector<CameraPathKey> keys(5);
    EXPECT_EQ(CameraPathReader::Read(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(),
                                     loop, value, keys),
              c.accepted)
        << c.what;
    EXPECT_EQ(keys.size(), c.keys) << c.what;
    if (c.accepted) {
      EXPECT_EQ(loop, 2000) << c.what;
    }
  }
}

TEST_F(CameraNodes, AnimatedCameraLoopsItsPathWhileLookedThrough) {
  AnimatedCamera* camera = Make<AnimatedCamera>();
  std::string bytes = EcmFile(2000, {KeyAtOrigin, KeyAtTen});
  ASSERT_TRUE(
      camera->LoadCameraPath("", "", reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  EXPECT_EQ(camera->loopLength, 2000);
  EXPECT_EQ(camera->headerValue, 77);
  camera->lookThrough = true;
  struct Step {
    float dt;
    float x;
  } steps[] = {{0.5f, 5}, {0.5f, 10}, {0.75f, 10}, {0.5f, 0}, {0.25f, 2.5f}};
  // The time runs 500, 1000, 1750 and then 2250 ms. Past the last key at 1000 the camera holds x
  // 10; past the loop length of 2000 it starts again from 0, dropping the 250 ms left over, so the
  // final 0.25 s gives x 2.5.
  for (const Step& step : steps) {
    camera->Update(step.dt, SceneManager::UpdateCode);
    EXPECT_NEAR(ViewCamera::xc, step.x, 1e-3f) << camera->playTime;
  }
  D3DXMATRIX projection;
  g_RenderDevice.GetProjectionMatrix(projection);
  // The file's 45 degree FOV reaches the projection in radians, and half of it is 22.5 degrees.
  EXPECT_NEAR(projection._22, 1 / std::tan(22.5f * D3DX_PI / 180), 1e-3f);
}

TEST_F(CameraNodes, AnimatedCameraReadsItsFileFromTheWorkingFolder) {
  test::WriteFile(CurrentFolder() + "/Path.ecm", EcmFile(500, {KeyAtTen}));
  AnimatedCamera* camera = Make<AnimatedCamera>();
  // The name differs from the file's in letter case, and the file must be found all the same.
  std::strcpy(camera->CMD_File.fileName, "path.ECM");
  camera->ApplyProperties();
  ASSERT_EQ(camera->keys.size(), 1u);
  camera->lookThrough = true;
  camera->Update(0.3f, SceneManager::UpdateCode);
  // The one key lies at 1000 ms and the camera is at 300, so a time before the first key takes
  // that key's place.
  EXPECT_FLOAT_EQ(ViewCamera::xc, 10);
  std::strcpy(camera->CMD_File.fileName, "missing.ecm");
  camera->ApplyProperties();
  // A file that cannot be found clears the keys of the one loaded before, so the old path does not
  // play on.
  EXPECT_TRUE(camera->keys.empty());
}

}  // namespace
