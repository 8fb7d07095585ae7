/*
 * Drives the shared SceneManager through rendering, updating and play, and checks what happened by
 * comparing one event log with an expected list. The draw callbacks, the recording post stage and
 * the test node types append to that log, so a single comparison proves both order and absence.
 * Tests put nodes in the scene with AddNode and draw entries in the render queue with Queue. Scene
 * and queue are singletons that outlive a test, so the fixture has to undo both in TearDown.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/PostStage.h"
#include "engine/render/RenderDevice.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/RenderQueue.h"
#include "scene/SceneManager.h"
#include "scene/SceneState.h"
#include "scene/ViewCamera.h"
#include "tests/support/scene/TestTypes.h"

namespace {

using test::Events;

// Logs the name and the level, so a node "a" queued at -30 leaves "a@-30".
void Draw(SceneNode* node, float dt, int order) {
  Events().push_back(std::string(node->Name) + "@" + std::to_string(order));
}
void DrawGfx(NodeGfx* extension, float dt, int order) {
  Events().push_back(std::string("glow@") + std::to_string(order));
}

class RecordingPostStage : public PostStage {
 public:
  bool IsCaptureEnabled() override { return capture; }
  void BeginCapture() override { Events().push_back("begin capture"); }
  void EndCapture() override { Events().push_back("end capture"); }
  void Apply() override { Events().push_back("post"); }
  // Off by default, so a test that wants the capture bracket must switch it on before rendering.
  bool capture = false;
};

class SceneManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    test::RegisterTestTypes();
    scene.SetPostStage(&post);
    Events().clear();
  }
  // The order matters: queue entries hold raw object pointers, so they go before the scene is
  // cleared. The post stage is a member of the fixture and has to be detached before the fixture
  // dies, or the scene would keep a dangling pointer.
  void TearDown() override {
    for (const RenderQueueEntry& entry : added)
      RenderQueue::Instance().Remove(entry.object, entry.node, entry.gfx);
    // Some tests end while still playing; this keeps the next one from starting in play.
    if (scene.playing) scene.StopPlay();
    scene.Clear();
    scene.SetPostStage(nullptr);
  }
  // The key must already be registered, because the created node is used without a null check.
  SceneNode* AddNode(const char* key, const char* name, bool controller = false) {
    SceneNode* node = NodeTypeRegistry::Instance().CreateByKey(key);
    node->SetName(name);
    (controller ? scene.Controllers() : scene.Objects()).push_back(node);
    return node;
  }
  // Exactly one of the two callbacks is given, depending on whether the object is a node or an
  // extension. The same triple is remembered because Remove takes it back in that form.
  void Queue(void* object, NodeDrawFunction node, GfxDrawFunction gfx, int order) {
    RenderQueue::Instance().Add(object, node, gfx, order);
    added.push_back({object, node, gfx});
  }

  SceneManager& scene = SceneManager::Instance();
  RecordingPostStage post;
  std::vector<RenderQueueEntry> added;
};

TEST_F(SceneManagerTest, LevelsAreWalkedInOrderWithThePostStageBeforeTheFirstAbove24) {
  SceneNode* a = AddNode("TestLamp", "a");
  SceneNode* b = AddNode("TestLamp", "b");
  SceneNode* c = AddNode("TestLamp", "c");
  SceneNode* d = AddNode("TestLamp", "d");
  Queue(c, Draw, nullptr, 30);
  Queue(b, Draw, nullptr, 10);
  // The expected list has no "d": Render passes over the capture level, which belongs to
  // RenderPrePostPass.
  Queue(d, Draw, nullptr, RenderQueue::CaptureLevel);
  Queue(a, Draw, nullptr, -30);
  scene.Render(0.5f, true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a@-30", "b@10", "post", "c@30"}));
}

TEST_F(SceneManagerTest, WithoutLevelsAbove24ThePostStageRunsLastAndOnce) {
  scene.Render(0, true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"post"}));
  Events().clear();
  SceneNode* a = AddNode("TestLamp", "a");
  // 24 is the boundary and still counts as below the post stage; only a higher level is drawn
  // after it.
  Queue(a, Draw, nullptr, 24);
  scene.Render(0, true);
  EXPECT_EQ(Events(), (std::vector<std::string>{"a@24", "post"}));
}

TEST_F(SceneManagerTest, TheCapturePassDrawsLevelMinus24BeforeTheChain) {
  SceneNode* depth = AddNode("TestLamp", "depth");
  Queue(depth, Draw, nullptr, RenderQueue::CaptureLevel);
  post.capture = true;
  scene.RenderPrePostPass();
  EXPECT_EQ(Events(), (std::vector<std::string>{"begin capture", "depth@-24", "end capture", "post"}));
}

TEST_F(SceneManagerTest, EntriesAreFilteredByVisibilityHidingAndPlay) {
  SceneNode* lamp = AddNode("TestLamp", "lamp");
  SceneNode* camera = AddNode("TestCamera", "camera", true);
  SceneNode* hidden = AddNode("TestLamp", "hidden");
  hidden->hidden = true;
  NodeGfx* glow = GfxTypeRegistry::Instance().CreateByKey("TestGlow");
  // The link is made in both directions: the extension is told its node, and the node lists the
  // extension.
  glow->AttachTo(camera);
  camera->extensions.push_back(glow);
  Queue(lamp, Draw, nullptr, 1);
  Queue(camera, Draw, nullptr, 2);
  Queue(hidden, Draw, nullptr, 3);
  Queue(glow, nullptr, DrawGfx, 4);
  scene.Render(0, false);
  EXPECT_EQ(Events(), (std::vector<std::string>{"lamp@1", "camera@2", "glow@4", "post"}));
  scene.StartPlay();
  Events().clear();
  scene.Render(0, false);
  // In play the camera's own entry drops out, yet the glow attached to it is still drawn.
  EXPECT_EQ(Events(), (std::vector<std::string>{"lamp@1", "glow@4", "post"}));
  camera->SetVisible(false);
  Events().clear();
  scene.Render(0, false);
  // Hiding the camera does silence its glow, so an extension's entry depends on its node's
  // visibility.
  EXPECT_EQ(Events(), (std::vector<std::string>{"lamp@1", "post"}));
}

TEST_F(SceneManagerTest, UpdateGoesControllersFirstAndNodeBeforeExtensions) {
  SceneNode* lamp = AddNode("TestLamp", "lamp");
  // Added after the lamp but updated before it, because controllers go first.
  AddNode("TestCamera", "camera", true);
  NodeGfx* glow = GfxTypeRegistry::Instance().CreateByKey("TestGlow");
  glow->AttachTo(lamp);
  lamp->extensions.push_back(glow);
  scene.Update(0.1f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"update camera", "update lamp", "glow update lamp"}));
  Events().clear();
  // This stops only the node's own update; its extensions keep running.
  lamp->SetUpdateEnabled(false);
  scene.Update(0.1f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"update camera", "glow update lamp"}));
  scene.StartPlay();
  scene.PauseAll();
  Events().clear();
  scene.Update(0.1f);
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(IsScenePaused());
}

TEST_F(SceneManagerTest, PlayAppliesStartFlagsAndStopRestoresTheCamera) {
  SceneNode* lamp = AddNode("TestLamp", "lamp");
  NodeGfx* glow = GfxTypeRegistry::Instance().CreateByKey("TestGlow");
  glow->AttachTo(lamp);
  lamp->extensions.push_back(glow);
  lamp->ShowOnStartUp = false;
  lamp->ActiveOnStartUp = true;
  ViewCamera::xc = 1;
  ViewCamera::betta = 15;
  g_RenderDevice.SetPerspective(45.0f, 0.05f, 300.0f);
  D3DXMATRIX editorProjection;
  // Taken before play as the reference for a bytewise comparison, so the lens must come back
  // exactly, not approximately.
  g_RenderDevice.GetProjectionMatrix(editorProjection);
  scene.StartPlay();
  EXPECT_TRUE(IsScenePlaying());
  EXPECT_FALSE(lamp->IsVisible());
  EXPECT_TRUE(lamp->IsActive());
  // Changes made during play must be thrown away: xc returns from 99 to 1 and betta from -40 to
  // 15.
  ViewCamera::xc = 99;
  ViewCamera::betta = -40;
  g_RenderDevice.SetPerspective(20.0f, 0.05f, 10000.0f);  // a show camera's lens
  scene.StopPlay();
  D3DXMATRIX projection;
  g_RenderDevice.GetProjectionMatrix(projection);
  EXPECT_EQ(0, memcmp(&projection, &editorProjection, sizeof projection)) << "the editor's lens is back";
  EXPECT_FALSE(IsScenePlaying());
  EXPECT_TRUE(lamp->IsVisible());
  EXPECT_FALSE(lamp->IsActive());
  EXPECT_FLOAT_EQ(ViewCamera::xc, 1);
  EXPECT_FLOAT_EQ(ViewCamera::betta, 15);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"begin lamp", "glow begin lamp", "end lamp", "glow end lamp"}));
}

}  // namespace
