// The editor's mouse and key steps without a device: picking on plain
// matrices (eye at z -10 looking along +Z, 90 degrees, so the middle of the
// view is the ray along the z axis), the Shift-drag copy, and the input
// during play. Keys and buttons arrive as SDL events through the input
// device; the GUI's answers come from a stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ModelManager.h"
#include "engine/render/RenderDevice.h"
#include "nodes/NodeTypes.h"
#include "platform/dialog/Dialog.h"
#include "scene/EditorGui.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "tests/support/EditorInputEvents.h"

namespace {

struct TestGui : EditorGui {
  bool IsInitialised() override { return true; }
  int LastEventCode() override { return lastEvent; }
  bool IsMouseOverGui(const MouseStep& step) override { return overGui; }
  bool IsModal() override { return false; }
  int lastEvent = 0;
  bool overGui = false;
};

// A node that counts the editor input it is handed.
struct Probe : SceneNode {
  void OnEditorMouse(const MouseStep& step) override { ++mouseSteps; }
  void OnEditorKeys() override { ++keySteps; }
  int mouseSteps = 0;
  int keySteps = 0;
};

class EditorPicking : public ::testing::Test {
 protected:
  void SetUp() override {
    EditorGui::Install(&gui);
    g_RenderDevice.SetCamera(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 0.1f, 1000.0f);
    g_RenderDevice.SetProjectionMatrix(projection);
  }
  void TearDown() override {
    scene.playing = false;
    scene.Clear();
    scene.ResetPicking();
    EditorGui::Install(nullptr);
  }

  Probe* Add(const char* name, float z, std::vector<SceneNode*>* list = nullptr) {
    Probe* probe = NewNode<Probe>();
    probe->SetName(name);
    probe->SetPosition(0, 0, z);
    (list ? *list : scene.Objects()).push_back(probe);
    return probe;
  }

  void Step(float nx = 0.5f, float ny = 0.5f) {
    MouseStep step = {nx, ny, static_cast<int>(nx * 640), static_cast<int>(ny * 480), {}};
    scene.OnEditorMouse(step);
  }
  // A press in one step and its release in the next.
  void Click(float nx = 0.5f, float ny = 0.5f) {
    input.Button(true);
    input.Poll();
    Step(nx, ny);
    input.Button(false);
    input.Poll();
    Step(nx, ny);
  }
  void Hold(SDL_Scancode key, bool down) {
    input.Key(key, down);
    input.Poll();
  }
  std::string Selected() const { return scene.SelectedNode ? scene.SelectedNode->Name : ""; }

  SceneManager& scene = SceneManager::Instance();
  test::EditorInputEvents input;
  TestGui gui;
};

}  // namespace

// Ordered by the depth of each node's position: the big box, whose position
// lies behind the small one's, comes after it although the ray meets it
// first. Nodes behind the eye, invisible, not saved, without a meaningful
// box, off the ray or among the controllers are never candidates.
TEST_F(EditorPicking, ClicksOnOneSpotCycleNearestFirstAndWrap) {
  Add("Far", 3);
  Add("Near", 0);
  Probe* big = Add("Big", 6);
  big->box = {1, -1, 1, -1, 6.5f, -6.5f};
  Add("Behind", -20);
  Add("Invisible", 1)->SetVisible(false);
  Add("NotSaved", 1.5f)->notSaved = true;
  Add("NoBox", 2)->boxMeaningful = false;
  Add("Aside", 1)->SetPosition(5, 0, 1);
  Add("Controller", 1, &scene.Controllers());
  Hold(SDL_SCANCODE_LCTRL, true);
  std::vector<std::string> picked;
  for (int i = 0; i < 4; ++i) {
    Click(0.5f, 0.5f + 0.004f * i);
    picked.push_back(Selected());
  }
  EXPECT_EQ((std::vector<std::string>{"Near", "Far", "Big", "Near"}), picked);
  EXPECT_EQ(3, scene.PickCount);
  Click(0.9f, 0.9f);
  EXPECT_EQ("", Selected());
  EXPECT_EQ(0, scene.PickCount);
}

// What keeps a Ctrl+click from picking: the selection stays as it was.
TEST_F(EditorPicking, APickNeedsCtrlAndTheViewToItself) {
  struct Case {
    const char* what;
    bool ctrl;
    int lastEvent;
    bool overGui;
    bool gizmoHot;
    bool busy;
    bool picked;
  } cases[] = {
      {"plain", true, 0, false, false, false, true},      {"no Ctrl", false, 0, false, false, false, false},
      {"GUI event", true, 2, false, false, false, false}, {"over GUI", true, 0, true, false, false, false},
      {"gizmo drag", true, 0, false, true, false, false}, {"editor busy", true, 0, false, false, true, false},
  };
  Add("Target", 0);
  Probe* held = Add("Held", 0);
  held->SetPosition(5, 0, 0);
  for (const Case& c : cases) {
    scene.Select(held, nullptr);
    scene.ResetPicking();
    Hold(SDL_SCANCODE_LCTRL, c.ctrl);
    gui.lastEvent = c.lastEvent;
    gui.overGui = c.overGui;
    scene.gizmo.Enabled = false;
    scene.gizmo.HotX = c.gizmoHot;
    held->editorBusy = c.busy;
    Click();
    EXPECT_EQ(c.picked ? "Target" : "Held", Selected()) << c.what;
    EXPECT_EQ(c.picked ? 1 : 2, held->mouseSteps) << c.what;
    held->mouseSteps = 0;
  }
}

// 150 nodes on the ray, offered farthest first: the 100 nearest stay.
TEST_F(EditorPicking, OneHundredFiftyHitsKeepTheOneHundredNearest) {
  for (int i = 149; i >= 0; --i) Add(("Node" + std::to_string(i)).c_str(), static_cast<float>(i));
  scene.CollectPickCandidates(0.5f, 0.5f);
  ASSERT_EQ(static_cast<int>(SceneManager::PickCapacity), scene.PickCount);
  for (int i = 0; i < scene.PickCount; ++i) {
    EXPECT_EQ("Node" + std::to_string(i), scene.PickCandidates[i].node->Name) << i;
    EXPECT_FLOAT_EQ(10.0f + i, scene.PickCandidates[i].depth);
  }
}

// A held button picks once; the next pick needs a release.
TEST_F(EditorPicking, OnePickPerPress) {
  Add("Near", 0);
  Add("Far", 3);
  Hold(SDL_SCANCODE_LCTRL, true);
  input.Button(true);
  input.Poll();
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_EQ("Near", Selected());
  input.Button(false);
  input.Poll();
  Step();
  Click();
  EXPECT_EQ("Far", Selected());
}

// During play the controllers take the mouse and the keys, the selection
// gets neither, and Escape ends play; outside play the selection gets both.
TEST_F(EditorPicking, DuringPlayOnlyControllersGetInputAndEscapeStops) {
  Probe* controller = Add("Director", 0, &scene.Controllers());
  Probe* selected = Add("Lamp", 0);
  scene.Select(selected, nullptr);
  scene.StartPlay();
  Hold(SDL_SCANCODE_LCTRL, true);
  Click();
  scene.OnEditorKeys();
  EXPECT_EQ(2, controller->mouseSteps);
  EXPECT_EQ(1, controller->keySteps);
  EXPECT_EQ(0, selected->mouseSteps);
  EXPECT_EQ(0, selected->keySteps);
  EXPECT_TRUE(scene.playing);
  input.Strike(SDL_SCANCODE_ESCAPE);
  scene.OnEditorKeys();
  EXPECT_FALSE(scene.playing);
  input.Release(SDL_SCANCODE_ESCAPE);
  scene.OnEditorKeys();
  Step();
  EXPECT_EQ(2, controller->keySteps);
  EXPECT_EQ(1, selected->keySteps);
  EXPECT_EQ(1, selected->mouseSteps);
}

// The mode keys set the mode and turn the gizmo on, over a selection; Ctrl+L
// opens the load dialog; F1 starts play.
TEST_F(EditorPicking, ShortcutsSetTheModeOpenTheLoadDialogAndStartPlay) {
  struct Case {
    SDL_Scancode key;
    int mode;
  } cases[] = {{SDL_SCANCODE_W, 2}, {SDL_SCANCODE_E, 3}, {SDL_SCANCODE_Q, 1}};
  Hold(SDL_SCANCODE_LCTRL, true);
  Probe* selected = Add("Selected", 0);
  for (const Case& c : cases) {
    for (SceneNode* selection : {static_cast<SceneNode*>(selected), static_cast<SceneNode*>(nullptr)}) {
      scene.Select(selection, nullptr);
      scene.gizmo.Enabled = false;
      input.Strike(c.key);
      scene.OnEditorKeys();
      input.Release(c.key);
      EXPECT_EQ(c.mode, scene.TransformMode);
      EXPECT_EQ(c.mode - 1, scene.gizmo.Mode);
      EXPECT_EQ(selection != nullptr, scene.gizmo.Enabled) << "the gizmo is on over a selection only";
    }
  }
  int dialogs = 0;
  SetFileDialogRecorder([&](const OPENFILENAMEA&, bool save) {
    dialogs += !save;
    return std::string();
  });
  input.Strike(SDL_SCANCODE_L);
  scene.OnEditorKeys();
  input.Release(SDL_SCANCODE_L);
  SetFileDialogRecorder(nullptr);
  EXPECT_EQ(1, dialogs);
  Hold(SDL_SCANCODE_LCTRL, false);
  input.Strike(SDL_SCANCODE_F1);
  scene.OnEditorKeys();
  EXPECT_TRUE(scene.playing);
}

// One copy per drag with Shift held; the gizmo goes on with the copy, and
// a new drag makes a new copy.
TEST_F(EditorPicking, AShiftDragCopiesOncePerDrag) {
  static bool registered = false;
  if (!registered) RegisterSceneTypes();
  registered = true;
  g_ModelManager.quiet = true;
  scene.Init();
  SceneNode* light = NodeTypeRegistry::Instance().CreateByKey("PointLight");
  ASSERT_NE(nullptr, light);
  light->SetName("Lamp");
  scene.Objects().push_back(light);
  scene.Select(light, nullptr);
  Hold(SDL_SCANCODE_LSHIFT, true);
  input.Button(true);
  input.Poll();
  for (int drag = 0; drag < 2; ++drag) {
    for (int i = 0; i < 3; ++i) {
      scene.gizmo.Enabled = false;
      scene.gizmo.HotX = true;
      Step();
    }
    EXPECT_EQ(static_cast<size_t>(drag + 2), scene.Objects().size());
    EXPECT_EQ(scene.Objects().back(), scene.SelectedNode);
    scene.gizmo.HotX = false;
    Step();
    EXPECT_FALSE(scene.DragCopied);
  }
  EXPECT_EQ("Lamp_1", std::string(scene.Objects()[1]->Name));
  EXPECT_EQ("Lamp_1_2", std::string(scene.Objects()[2]->Name));
}
