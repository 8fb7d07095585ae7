// The demo scene's terrain under its cameras: every camera, along all of its
// path, stays at least a unit above the ground; the clearing under the
// column is flat and the valley floor stays above the water at height 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/ModelManager.h"
#include "nodes/landscape/Terrain.h"
#include "nodes/logic/AnimatedCamera.h"
#include "nodes/logic/CameraTrack.h"
#include "nodes/logic/StaticCamera.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/support/TestSupport.h"

namespace {

// The demo scene is loaded from its data folder and the cameras are walked over its terrain in
// small time steps, with the height above the ground measured at each sample. Clearance does the
// measuring in world units, and this constant is the least it may return. The second test reads
// the terrain directly, in its local coordinates. Both rely on SetUp having found a terrain in the
// scene and updated it.
const float kClearance = 1.0f;

class DemoTerrainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ModelManager.quiet = true;
    NodeTypeRegistry& types = NodeTypeRegistry::Instance();
    // Registered before the scene is loaded, so that nodes of these four types can be created from
    // it.
    for (NodeTypeDesc* type : {Terrain::Descriptor(), StaticCamera::Descriptor(), CameraTrack::Descriptor(),
                               AnimatedCamera::Descriptor()}) {
      types.Register(type);
    }
    SceneManager::Instance().Init();
    ASSERT_EQ(S_OK,
              SceneManager::Instance().LoadScene((std::string(TESSARY_DATA_FOLDER) + "/Scene.xml").c_str()));
    for (SceneNode* node : SceneManager::Instance().Objects())
      if (node->GetDescriptor() == Terrain::Descriptor()) terrain_ = static_cast<Terrain*>(node);
    ASSERT_NE(nullptr, terrain_);
    // Clearance inverts the terrain's world matrix, so the terrain is updated once before the
    // first sample.
    terrain_->Update(0.0f, 0);
  }
  // The scene manager is a singleton, so its nodes are cleared after each test; terrain_ must not
  // be used past this point.
  void TearDown() override { SceneManager::Instance().Clear(); }

  // The ground under a world point, with the terrain's own transform.
  float Clearance(float x, float y, float z) const {
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &terrain_->world);
    D3DXVECTOR3 local, point(x, y, z);
    D3DXVec3TransformCoord(&local, &point, &inverse);
    // GetHeightAt takes and returns local values, so its height is scaled and shifted back into
    // the world. With a local height of 4, sx 2 and y 1 the ground is at 9, and a point at 12 has
    // a clearance of 3. A negative result means below the ground. The formula counts on an upright
    // terrain.
    return y - (terrain_->GetHeightAt(local.x, local.z) * terrain_->sx + terrain_->y);
  }

  static NamedGroup& Group(const char* name) {
    NamedGroup* group = NamedGroups::Instance().Find(name);
    EXPECT_NE(nullptr, group) << name;
    // A missing group is reported as a failure and stands in as an empty one, so the caller's loop
    // runs zero times instead of following a null pointer.
    static NamedGroup empty;
    return group ? *group : empty;
  }

  Terrain* terrain_ = nullptr;
};

}  // namespace

TEST_F(DemoTerrainTest, EveryCameraStaysAboveTheGround) {
  float lowest = 1e9f;
  int samples = 0;
  auto check = [&](const char* who, float x, float y, float z) {
    const float clearance = Clearance(x, y, z);
    lowest = std::min(lowest, clearance);
    ++samples;
    EXPECT_GE(clearance, kClearance) << who << " at " << x << ", " << y << ", " << z;
  };
  check("the scene's view camera", ViewCamera::xc, ViewCamera::yc, ViewCamera::zc);
  for (SceneNode* member : Group("CameraTrack").members) {
    CameraTrack* track = static_cast<CameraTrack*>(member);
    track->Restart(0);
    // The limit stops a track that never ends: 20000 steps of 0.05 are 1000 units of track time.
    for (int step = 0; step < 20000 && !track->motion.ended; ++step) {
      track->Advance(0.05f);
      check(track->Name, track->motion.x, track->motion.y, track->motion.z);
    }
  }
  for (SceneNode* member : Group("StaticCamera").members)
    check(member->Name, member->x, member->y, member->z);
  const std::string path = std::string(DEMO_CAMERAS) + "/Orbit.ecm";
  const std::string recording = test::ReadFile(path);
  // Stops here if the recording cannot be read, before its bytes are handed to the cameras.
  ASSERT_FALSE(recording.empty()) << path;
  for (SceneNode* member : Group("AnimatedCamera").members) {
    AnimatedCamera* camera = static_cast<AnimatedCamera*>(member);
    ASSERT_TRUE(camera->LoadCameraPath("Orbit.ecm", "Data\\Cameras\\",
                                       reinterpret_cast<const unsigned char*>(recording.data()),
                                       recording.size()));
    // About 600 samples for each animated camera.
    for (float time = 0.0f; time < 30.0f; time += 0.05f) {
      D3DXVECTOR3 position;
      D3DXQUATERNION orientation;
      float fov = 0.0f;
      camera->SampleAt(time, position, orientation, fov);
      check(camera->Name, position.x, position.y, position.z);
    }
  }
  // Guards against a pass with little checked, such as a track that ends at once. One animated
  // camera and the view camera give only about 601 samples, so the tracks and static cameras must
  // supply the rest.
  EXPECT_GT(samples, 800);
  // An upper bound as well, so cameras far above the ground cannot pass unnoticed.
  EXPECT_LT(lowest, 5.0f) << "the cameras fly low over the valley";
}

TEST_F(DemoTerrainTest, TheColumnStandsOnAFlatClearingInADryValley) {
  const float centre = terrain_->GetHeightAt(0.0f, 0.0f);
  // Samples an 11 by 11 grid, 121 points one unit apart, against the height in the middle.
  for (float x = -5.0f; x <= 5.0f; x += 1.0f)
    for (float z = -5.0f; z <= 5.0f; z += 1.0f) EXPECT_NEAR(centre, terrain_->GetHeightAt(x, z), 0.05f);
  float floorLowest = 1e9f, highest = -1e9f;
  for (const LandCell& cell : terrain_->cells) {
    // Only cells within 28 units of the terrain's local origin count as valley floor, while the
    // highest point is sought over all cells.
    if (std::hypot(cell.x, cell.z) < 28.0f) floorLowest = std::min(floorLowest, cell.Height);
    highest = std::max(highest, cell.Height);
  }
  EXPECT_GT(floorLowest, 0.0f);
  EXPECT_GT(highest, 15.0f) << "hills rise beyond the valley";
  EXPECT_EQ(5, terrain_->layerCount);
  EXPECT_TRUE(terrain_->isFogged);
}
