// The editor's command step over the GUI built from the shipped layouts:
// events reported through the GUI's listener as the widgets report them,
// keys through the real input device, file dialogs answered by a recorder,
// on node and extension types that exist only here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/EditorApp.h"
#include "editor/EditorWindows.h"
#include "editor/NodeEditing.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "gui/BaseWidget.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "gui/TreeList.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Window.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/GizmoExchange.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/support/EditorInputEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scene/TestTypes.h"

namespace fs = std::filesystem;

namespace {

const int kClick = 2, kRightRelease = 4, kEnter = 5, kSelectionChanged = 10, kComboSelection = 11;

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// A node that moves with the gizmo and tells what the editor asked of it.
class Probe : public SceneNode {
 public:
  void OpenPanel(int show) override {
    Calls().push_back(std::string("panel ") + Name + " " + std::to_string(show));
  }
  void SyncGizmo() override { PutIntoGizmo(*this, GizmoPosition | GizmoRotation | GizmoScale); }
  void ApplyGizmo() override { TakeFromGizmo(*this, GizmoPosition | GizmoRotation | GizmoScale); }
  void OnPanelEvent() override { Calls().push_back(std::string("panel event ") + Name); }
  NodeTypeDesc* GetDescriptor() override;

  // What a panel hands the colour picker.
  float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
};

class ProbeType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "Probe"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasRotation() override { return true; }
  SceneNode* Create() override { return NewNode<Probe>(); }
} probeType;

NodeTypeDesc* Probe::GetDescriptor() { return &probeType; }

// Two extension types a probe may hold, each once.
class Spark : public NodeGfx {
 public:
  void AttachTo(SceneNode* node) override { parent = node; }
  void OpenPanel(int show) override { Calls().push_back(std::string("spark panel ") + std::to_string(show)); }
  void Release() override { Calls().push_back("spark released"); }
  GfxTypeDesc* GetDescriptor() override { return type; }

  GfxTypeDesc* type = nullptr;
};

class SparkType : public GfxTypeDesc {
 public:
  explicit SparkType(const char* key) : key_(key) { AddParent("Probe"); }
  const char* GetKey() override { return key_; }
  NodeGfx* Create() override {
    Spark* spark = NewGfx<Spark>();
    spark->type = this;
    return spark;
  }

 private:
  const char* key_;
};
SparkType sparkType("Spark"), flashType("Flash");

class EditorCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("Data/Scenes");
    for (const char* folder : {"Editor", "GUI"}) {
      fs::copy(std::string(TESSARY_LOOSE_DATA_FOLDER) + "/Data/" + folder, std::string("Data/") + folder,
               fs::copy_options::recursive);
    }
    g_RenderDevice.videoSettings.width = 1024;
    g_RenderDevice.videoSettings.height = 768;
    g_GuiRoot.Init("Data/GUI/Skin.xml");
    LoadEditorWindows();
    NodeTypeRegistry::Instance().Register(&probeType);
    GfxTypeRegistry::Instance().Register(&sparkType);
    GfxTypeRegistry::Instance().Register(&flashType);
    test::RegisterTestTypes();
    ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = 0;
    ViewCamera::alpha = ViewCamera::betta = 0;
    Calls().clear();
  }
  void TearDown() override {
    SetFileDialogRecorder({});
    scene.Clear();
  }

  // The event as the widget reports it, then one command step.
  void Report(const char* id, int code) {
    BaseWidget* widget = g_GuiRoot.FindWidget(id);
    ASSERT_NE(widget, nullptr) << id;
    g_GuiListener.OnEvent(widget, code);
    Step();
  }
  void Press(const char* id) { Report(id, kClick); }
  // Shift+Delete struck for one command step, then let go.
  void ShiftDelete(test::EditorInputEvents& input) {
    input.Key(SDL_SCANCODE_LSHIFT, true);
    input.Strike(SDL_SCANCODE_DELETE);
    Step();
    input.Key(SDL_SCANCODE_DELETE, false);
    input.Key(SDL_SCANCODE_LSHIFT, false);
    input.Poll();
  }
  void Type(const char* id, const char* text) { g_GuiRoot.SetTextById(id, text); }
  // One command step; the next input step starts with no event.
  void Step() {
    scene.DispatchEditorCommands();
    g_GuiRoot.lastEventId[0] = '\0';
    g_GuiRoot.lastEventCode = 0;
  }
  SceneNode* Add(const char* key, const char* name) {
    SceneNode* node = NodeTypeRegistry::Instance().CreateByKey(key);
    node->SetName(name);
    (strcmp(key, "TestCamera") == 0 ? scene.Controllers() : scene.Objects()).push_back(node);
    return node;
  }
  // The type button that creates nodes of the type.
  std::string ButtonOf(const char* key) {
    for (const TypeButton& button : scene.TypeButtons) {
      if (strcmp(button.TypeKey, key) == 0) return button.ButtonId;
    }
    ADD_FAILURE() << "no button for " << key;
    return "";
  }
  std::vector<std::string> Items(const char* id) {
    std::vector<std::string> items;
    for (int i = 0; i < g_GuiRoot.GetItemCountById(id); ++i) items.push_back(g_GuiRoot.GetItemById(id, i));
    return items;
  }
  // The recorder answers every file dialog with the path, and keeps what was asked.
  void AnswerDialogs(const std::string& path) {
    SetFileDialogRecorder([this, path](const OPENFILENAMEA& dialog, bool save) {
      asked.push_back(std::string(save ? "save " : "open ") + dialog.lpstrTitle + " in " +
                      dialog.lpstrInitialDir);
      return path;
    });
  }
  std::string Working() { return CurrentFolder(); }

  SceneManager& scene = SceneManager::Instance();
  std::vector<std::string> asked;
};

TEST_F(EditorCommandsTest, TheLayoutsHoldEveryWidgetTheCommandsAskFor) {
  SceneNode* probe = Add("Probe", "probe");
  scene.Select(probe, nullptr);
  const char* ids[] = {"IDCP_Move",         "IDCP_Rotate",       "IDCP_Scale",      "IDCP_CopyNode",
                       "IDCP_DelNode",      "IDCP_HidePanel",    "IDCP_Additional", "IDCP_New",
                       "IDCP_NodeList",     "IDCP_Start",        "IDCP_Quit",       "IDNE_NewFolder",
                       "IDNE_RenameFolder", "IDNE_DeleteFolder", "IDNDM_Ok",        "IDNDR_Ok",
                       "IDNDS_Ok"};
  for (const char* id : ids) EXPECT_NE(g_GuiRoot.FindWidget(id), nullptr) << id;
  scene.StopPlay();
  Step();
  EXPECT_TRUE(g_GuiRoot.MissingIds().empty()) << *g_GuiRoot.MissingIds().begin();
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_ControlPanel"));
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_NODEED"));
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_NODEMOVE"));
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_Move"), 1);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_Rotate"), 0);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_HidePanel"), 1);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_Additional"), 1);
}

// The panels fill the display in pixels: the control panel across the top,
// the node editor down the right edge with its tree and collector to its foot.
TEST_F(EditorCommandsTest, ThePanelsAreLaidOutForTheDisplaySize) {
  struct Case {
    unsigned width, height;
  } cases[] = {{1024, 768}, {1280, 1000}, {800, 600}};
  for (const Case& c : cases) {
    g_RenderDevice.videoSettings.width = c.width;
    g_RenderDevice.videoSettings.height = c.height;
    scene.LayoutEditorPanels();
    const float w = float(c.width), h = float(c.height);
    EXPECT_EQ(g_GuiRoot.GetWidthById("IDD_ControlPanel"), w);
    EXPECT_EQ(g_GuiRoot.GetXById("IDCP_Quit"), w - 45);
    EXPECT_EQ(g_GuiRoot.GetWidthById("IDCP_TypePanel"), w - 4 * g_GuiRoot.GetXById("IDCP_TypePanel"));
    const float editorWidth = g_GuiRoot.GetWidthById("IDD_NODEED");
    EXPECT_EQ(g_GuiRoot.GetXById("IDD_NODEED"), w - editorWidth);
    const float editorHeight = h - g_GuiRoot.GetYById("IDD_NODEED");
    EXPECT_EQ(g_GuiRoot.GetHeightById("IDD_NODEED"), editorHeight);
    const float body = editorHeight - g_GuiRoot.GetYById("IDNE_Panel") - 35;
    EXPECT_EQ(g_GuiRoot.GetHeightById("IDNE_Panel"), body);
    for (const char* list : {"IDNE_RCL", "IDNE_NLIST"}) {
      EXPECT_EQ(g_GuiRoot.GetHeightById(list), body - g_GuiRoot.GetYById(list) - 35) << list;
    }
    // The control panel ends above the node editor; nothing leaves the display.
    EXPECT_LE(g_GuiRoot.GetHeightById("IDD_ControlPanel"), g_GuiRoot.GetYById("IDD_NODEED"));
    EXPECT_LE(g_GuiRoot.GetXById("IDCP_Quit") + g_GuiRoot.GetWidthById("IDCP_Quit"), w - 8);
  }
}

// A type button makes a node of its type: n starts at the number of
// objects; a name a node of the target list has is skipped; controllers are
// named from the object count too.
TEST_F(EditorCommandsTest, NewNodesAreNamedFromTheObjectCount) {
  struct Case {
    const char* name;
    std::vector<const char*> taken;  // among the objects, or the controllers for a camera
    const char* key;
    std::vector<std::string> expected;
  } cases[] = {
      {"two in a row", {}, "TestLamp", {"TestLamp_14", "TestLamp_15"}},
      {"a taken name", {"TestLamp_14", "TestLamp_16"}, "TestLamp", {"TestLamp_15", "TestLamp_17"}},
      {"a controller", {}, "TestCamera", {"TestCamera_14", "TestCamera_15"}},
      {"a taken controller name", {"TestCamera_14"}, "TestCamera", {"TestCamera_15", "TestCamera_16"}},
  };
  for (const Case& c : cases) {
    scene.Clear();
    for (int i = 0; static_cast<int>(scene.Objects().size()) < 14; ++i) {
      std::string name = "object" + std::to_string(i);
      if (i < static_cast<int>(c.taken.size()) && strcmp(c.key, "TestLamp") == 0) name = c.taken[i];
      Add("TestLamp", name.c_str());
    }
    if (strcmp(c.key, "TestCamera") == 0) {
      for (const char* name : c.taken) Add("TestCamera", name);
    }
    std::vector<std::string> made;
    for (int i = 0; i < 2; ++i) {
      Press(ButtonOf(c.key).c_str());
      made.push_back(scene.SelectedNode ? scene.SelectedNode->Name : "");
    }
    EXPECT_EQ(made, c.expected) << c.name;
    const bool controller = strcmp(c.key, "TestCamera") == 0;
    EXPECT_EQ(scene.Objects().size(), controller ? 14u : 16u) << c.name;
    EXPECT_EQ(g_GuiRoot.GetTextById("IDNE_NAME"), c.expected[1]) << c.name;
  }
}

TEST_F(EditorCommandsTest, ANewNodeStandsSevenUnitsBeforeTheCameraAndResetsPicking) {
  ViewCamera::xc = 1, ViewCamera::yc = 2, ViewCamera::zc = 3;
  ViewCamera::alpha = 90, ViewCamera::betta = 30;
  scene.PickCount = 3, scene.PickIndex = 1, scene.LastClickX = 0.5f;
  NodeEditing::CreateNode(scene, "Probe");
  SceneNode* node = scene.SelectedNode;
  ASSERT_NE(node, nullptr);
  EXPECT_NEAR(node->x, 1, 1e-4);
  EXPECT_NEAR(node->y, 2 + 7 * 0.5, 1e-4);
  EXPECT_NEAR(node->z, 3 + 7 * cos(30 * 3.14159265 / 180), 1e-4);
  EXPECT_EQ(scene.PickCount, 0);
  EXPECT_EQ(scene.PickIndex, -1);
  EXPECT_EQ(scene.LastClickX, -1);
  NodeEditing::CreateNode(scene, "NoSuchType");
  EXPECT_EQ(scene.Objects().size(), 1u);
}

// The extension list holds the extensions from the last attached to the
// first, then the node itself; a type the node has is not added twice;
// removing destroys the selected extension and selects the node.
TEST_F(EditorCommandsTest, ExtensionsAreAddedListedChosenAndRemoved) {
  SceneNode* probe = Add("Probe", "probe");
  Add("TestLamp", "lamp");
  scene.Select(probe, nullptr);
  EXPECT_EQ(Items("IDNE_GFXSel"), (std::vector<std::string>{"Modificators", "Spark", "Flash"}));
  EXPECT_EQ(Items("IDNE_GFXLIST"), (std::vector<std::string>{"Probe"}));
  auto choose = [&](int row) {
    g_GuiRoot.SetSelectionById("IDNE_GFXSel", row);
    Report("IDNE_GFXSel", kComboSelection);
  };
  choose(1);
  choose(2);
  ASSERT_EQ(probe->extensions.size(), 2u);
  EXPECT_EQ(Items("IDNE_GFXLIST"), (std::vector<std::string>{"Flash", "Spark", "Probe"}));
  EXPECT_EQ(scene.SelectedGfx, probe->extensions[1]);
  EXPECT_EQ(g_GuiRoot.GetSelectionById("IDNE_GFXLIST"), 0);
  EXPECT_EQ(g_GuiRoot.GetSelectionById("IDNE_GFXSel"), 0);
  choose(1);
  choose(0);
  EXPECT_EQ(probe->extensions.size(), 2u);

  // Row 1 of two extensions is the first attached; the last row the node.
  g_GuiRoot.SetSelectionById("IDNE_GFXLIST", 1);
  Report("IDNE_GFXLIST", kSelectionChanged);
  EXPECT_EQ(scene.SelectedGfx, probe->extensions[0]);
  EXPECT_EQ(g_GuiRoot.GetSelectionById("IDNE_GFXLIST"), 1);
  g_GuiRoot.SetSelectionById("IDNE_GFXLIST", 2);
  Report("IDNE_GFXLIST", kSelectionChanged);
  EXPECT_EQ(scene.SelectedGfx, nullptr);
  EXPECT_EQ(scene.SelectedNode, probe);

  g_GuiRoot.SetSelectionById("IDNE_GFXLIST", 1);
  Report("IDNE_GFXLIST", kSelectionChanged);
  NodeGfx* flash = probe->extensions[1];
  Calls().clear();
  Press("IDNE_GFXDel");
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"spark panel 0", "spark released", "panel probe 0", "panel probe 1"}));
  ASSERT_EQ(probe->extensions.size(), 1u);
  EXPECT_EQ(probe->extensions[0], flash);
  EXPECT_EQ(scene.SelectedGfx, nullptr);
  EXPECT_EQ(Items("IDNE_GFXLIST"), (std::vector<std::string>{"Flash", "Probe"}));
  EXPECT_EQ(g_GuiRoot.GetSelectionById("IDNE_GFXLIST"), 1);
  Press("IDNE_GFXDel");
  EXPECT_EQ(probe->extensions.size(), 1u);
}

// Switching nodes renames the first only to a text the user typed: a name
// the field shows changed by its tag expansion stays as it was.
TEST_F(EditorCommandsTest, SelectingKeepsNamesTheUserDidNotChange) {
  SceneNode* a = Add("Probe", "Gate$");
  SceneNode* b = Add("Probe", "Hall$x");
  scene.Select(a, nullptr);
  scene.Select(b, nullptr);
  scene.Select(a, nullptr);
  EXPECT_STREQ(a->Name, "Gate$");
  EXPECT_STREQ(b->Name, "Hall$x");
  Type("IDNE_NAME", "Porch");
  scene.Select(b, nullptr);
  EXPECT_STREQ(a->Name, "Porch");
  Type("IDNE_NAME", "");
  scene.Select(nullptr, nullptr);
  EXPECT_STREQ(b->Name, "Hall$x");
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNE_NAME"), "");
  // Enter renames at once and refreshes the tree.
  scene.Select(a, nullptr);
  Type("IDNE_NAME", "Attic");
  Report("IDNE_NAME", kEnter);
  EXPECT_STREQ(a->Name, "Attic");
  std::string name, path;
  intptr_t value = 0;
  g_GuiRoot.GetSelectedEntryById("IDNE_NLIST", name, path, value);
  EXPECT_EQ(name, "Attic");
  EXPECT_EQ(value, reinterpret_cast<intptr_t>(a));
}

TEST_F(EditorCommandsTest, TheStartFlagsFollowTheirCheckBoxes) {
  SceneNode* probe = Add("Probe", "probe");
  probe->ActiveOnStartUp = false;
  scene.Select(probe, nullptr);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDNE_Active"), 0);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDNE_Show"), 1);
  g_GuiRoot.SetCheckedById("IDNE_Active", 1);
  Press("IDNE_Active");
  EXPECT_TRUE(probe->ActiveOnStartUp);
  // A report without a change of the box leaves the flag as the box shows it.
  Press("IDNE_Active");
  EXPECT_TRUE(probe->ActiveOnStartUp);
  g_GuiRoot.SetCheckedById("IDNE_Show", 0);
  Press("IDNE_Show");
  EXPECT_FALSE(probe->ShowOnStartUp);
  scene.Select(nullptr, nullptr);
  g_GuiRoot.SetCheckedById("IDNE_Show", 1);
  Press("IDNE_Show");
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDNE_Show"), 0);
}

// Offsets add up, Cancel restores the value from the opening, a field that
// does not parse counts as 0, and the mouse step hands the result on.
TEST_F(EditorCommandsTest, TheMoveDialogOffsetsAndCancels) {
  SceneNode* probe = Add("Probe", "probe");
  probe->SetPosition(1, 2, 3);
  scene.Select(probe, nullptr);
  Report("IDCP_Move", kRightRelease);
  ASSERT_TRUE(g_GuiRoot.IsVisibleById("IDD_NODEMOVE"));
  EXPECT_TRUE(g_GuiRoot.FindWidget("IDD_NODEMOVE")->IsModal());
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDM_pY"), "2.00");
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDM_oY"), "0");
  EXPECT_EQ(g_GuiRoot.GetStyleById("IDNDM_oZ"), 2);
  Type("IDNDM_oX", "1.5");
  Type("IDNDM_oY", "x");
  Type("IDNDM_oZ", "-4");
  Report("IDNDM_oY", kEnter);
  EXPECT_EQ(scene.gizmo.Position, D3DXVECTOR3(2.5f, 2, -1));
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDM_pX"), "2.50");
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDM_oX"), "0");
  Type("IDNDM_oX", "1");
  Report("IDNDM_oX", kEnter);
  // The frame takes the absolute fields as they are typed, no Enter needed;
  // a field not edited keeps its coordinate unrounded.
  scene.gizmo.Position.y = 2.004f;
  Type("IDNDM_pZ", "9");
  scene.ApplyTransformDialogs();
  EXPECT_EQ(scene.gizmo.Position, D3DXVECTOR3(3.5f, 2.004f, 9));
  scene.gizmo.Position.y = 2;
  scene.OnEditorMouse(MouseStep{});
  EXPECT_EQ(probe->z, 9);
  Press("IDNDM_Cancel");
  EXPECT_EQ(scene.gizmo.Position, D3DXVECTOR3(1, 2, 3));
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_NODEMOVE"));
  EXPECT_FALSE(g_GuiRoot.FindWidget("IDD_NODEMOVE")->IsModal());
  scene.OnEditorMouse(MouseStep{});
  EXPECT_EQ(probe->z, 3);
  // Ok keeps what was applied, and what was typed in the frame of its
  // click.
  Report("IDCP_Move", kRightRelease);
  Type("IDNDM_oX", "2");
  Report("IDNDM_oX", kEnter);
  Type("IDNDM_pZ", "4.5");
  Press("IDNDM_Ok");
  EXPECT_EQ(scene.gizmo.Position, D3DXVECTOR3(3, 2, 4.5f));
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_NODEMOVE"));
}

// The scale fields' styles follow ScaleAxes; with ScaleAxes 0 an offset in
// X scales all three, with 2 each axis on its own, never below 0.01.
TEST_F(EditorCommandsTest, TheScaleDialogFollowsTheScaleAxes) {
  struct Case {
    int axes;
    std::vector<int> styles;
    D3DXVECTOR3 scaled;
  } cases[] = {
      {0, {4, 1, 1, 2, 1, 1}, {3, 3, 3}},
      {1, {4, 4, 1, 2, 2, 1}, {3, 0.01f, 3}},
      {2, {4, 4, 4, 2, 2, 2}, {3, 0.01f, 4}},
  };
  const char* fields[] = {"IDNDS_pX", "IDNDS_pY", "IDNDS_pZ", "IDNDS_oX", "IDNDS_oY", "IDNDS_oZ"};
  SceneNode* probe = Add("Probe", "probe");
  for (const Case& c : cases) {
    scene.Select(probe, nullptr);
    scene.gizmo.Scale = D3DXVECTOR3(1, 2, 3);
    scene.gizmo.ScaleAxes = c.axes;
    scene.SetTransformMode(3);
    test::EditorInputEvents input;
    input.Strike(SDL_SCANCODE_F11);
    Step();
    input.Release(SDL_SCANCODE_F11);
    ASSERT_TRUE(g_GuiRoot.IsVisibleById("IDD_NODESCALE")) << c.axes;
    std::vector<int> styles;
    for (const char* field : fields) styles.push_back(g_GuiRoot.GetStyleById(field));
    EXPECT_EQ(styles, c.styles) << c.axes;
    Type("IDNDS_oX", "2");
    Type("IDNDS_oY", "-5");
    Type("IDNDS_oZ", "1");
    Report("IDNDS_oZ", kEnter);
    EXPECT_EQ(scene.gizmo.Scale, c.scaled) << c.axes;
    Press("IDNDS_Cancel");
    EXPECT_EQ(scene.gizmo.Scale, D3DXVECTOR3(1, 2, 3)) << c.axes;
  }
}

bool NearlyEqual(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int i = 0; i < 16; ++i) {
    if (std::fabs(static_cast<const float*>(a)[i] - static_cast<const float*>(b)[i]) > 1e-4f) return false;
  }
  return true;
}

// The angles the dialog shows build the rotation they were read from, so
// Enter on unchanged fields changes nothing; offsets turn after the rotation.
TEST_F(EditorCommandsTest, TheRotateDialogRoundTrips) {
  SceneNode* probe = Add("Probe", "probe");
  EulerAnglesToMatrix(probe->rotation, 10, 20, 30, 5);
  scene.Select(probe, nullptr);
  scene.gizmo.SetMode(1);
  Report("IDCP_Rotate", kRightRelease);
  ASSERT_TRUE(g_GuiRoot.IsVisibleById("IDD_NODEROTATE"));
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDR_pX"), "10.00");
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDR_pY"), "20.00");
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDR_pZ"), "30.00");
  const D3DXMATRIX before = scene.gizmo.Rotation;
  Report("IDNDR_pY", kEnter);
  EXPECT_TRUE(NearlyEqual(scene.gizmo.Rotation, before));
  Type("IDNDR_pX", "0");
  Type("IDNDR_pY", "0");
  Type("IDNDR_pZ", "45");
  Report("IDNDR_pZ", kEnter);
  D3DXMATRIX expected;
  EulerAnglesToMatrix(expected, 0, 0, 45, 5);
  EXPECT_TRUE(NearlyEqual(scene.gizmo.Rotation, expected));
  Type("IDNDR_oZ", "45");
  Report("IDNDR_oZ", kEnter);
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDR_pZ"), "90.00");
  EXPECT_STREQ(g_GuiRoot.GetTextById("IDNDR_oZ"), "0");
  Press("IDNDR_Cancel");
  EXPECT_TRUE(NearlyEqual(scene.gizmo.Rotation, before));
}

// An offset or angle naming no finite number ("inf", "nan", or one too large
// for a float) reads as 0, like one naming no number at all: it never moves
// or turns the node out of every finite place.
TEST_F(EditorCommandsTest, OffsetsAndAnglesNamingNoFiniteNumberReadAsZero) {
  SceneNode* probe = Add("Probe", "probe");
  probe->SetPosition(1, 2, 3);
  scene.Select(probe, nullptr);
  Report("IDCP_Move", kRightRelease);
  Type("IDNDM_oX", "inf");
  Type("IDNDM_oY", "nan");
  Type("IDNDM_oZ", "-1e39");
  Report("IDNDM_oX", kEnter);
  EXPECT_EQ(scene.gizmo.Position, D3DXVECTOR3(1, 2, 3));
  Press("IDNDM_Cancel");
  scene.gizmo.SetMode(1);
  Report("IDCP_Rotate", kRightRelease);
  Type("IDNDR_pX", "nan");
  Type("IDNDR_pY", "inf");
  Type("IDNDR_pZ", "45");
  Report("IDNDR_pZ", kEnter);
  D3DXMATRIX expected;
  EulerAnglesToMatrix(expected, 0, 0, 45, 5);
  EXPECT_TRUE(NearlyEqual(scene.gizmo.Rotation, expected));
  Type("IDNDR_oX", "1e39");
  Report("IDNDR_oX", kEnter);
  EXPECT_TRUE(NearlyEqual(scene.gizmo.Rotation, expected));
}

// The mode buttons and Ctrl shortcuts; F11 opens the mode's dialog only
// while the gizmo is on, and no key acts while an edit box has the focus.
TEST_F(EditorCommandsTest, ModesTogglesAndShortcuts) {
  SceneNode* probe = Add("Probe", "probe");
  scene.Select(probe, nullptr);
  Press("IDCP_Rotate");
  EXPECT_EQ(scene.TransformMode, 2);
  EXPECT_EQ(scene.gizmo.GetMode(), 1);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_Rotate"), 1);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_Move"), 0);
  Press("IDCP_Scale");
  EXPECT_EQ(scene.gizmo.GetMode(), 2);
  Press("IDCP_Move");
  EXPECT_EQ(scene.TransformMode, 1);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_Scale"), 0);

  test::EditorInputEvents input;
  auto strike = [&](std::vector<SDL_Scancode> held, SDL_Scancode key) {
    for (SDL_Scancode h : held) input.Key(h, true);
    input.Strike(key);
    Step();
    input.Key(key, false);
    for (SDL_Scancode h : held) input.Key(h, false);
    input.Poll();
  };
  strike({SDL_SCANCODE_LCTRL}, SDL_SCANCODE_P);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_NODEED"));
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_HidePanel"), 0);
  Press("IDCP_HidePanel");
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_NODEED"));
  strike({SDL_SCANCODE_LCTRL}, SDL_SCANCODE_O);
  EXPECT_FALSE(scene.showHelpers);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDCP_Additional"), 0);
  strike({}, SDL_SCANCODE_O);
  EXPECT_FALSE(scene.showHelpers);

  g_GuiRoot.SetFocusedById("IDNE_NAME", true);
  ASSERT_NE(FocusedWidget, nullptr);
  strike({SDL_SCANCODE_LCTRL}, SDL_SCANCODE_O);
  strike({}, SDL_SCANCODE_F11);
  EXPECT_FALSE(scene.showHelpers);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_NODEMOVE"));
  g_GuiRoot.SetFocusedById("IDNE_NAME", false);
  strike({}, SDL_SCANCODE_F11);
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_NODEMOVE"));
  Press("IDNDM_Ok");
  scene.gizmo.Enabled = false;
  strike({}, SDL_SCANCODE_F11);
  Report("IDCP_Move", kRightRelease);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_NODEMOVE"));
}

// A node that may not be moved leaves the gizmo off; panels open and close
// with the selection; the panel events go to the selection.
TEST_F(EditorCommandsTest, TheSelectionTakesTheGizmoAndItsPanel) {
  SceneNode* a = Add("Probe", "a");
  SceneNode* b = Add("Probe", "b");
  a->SetPosition(4, 5, 6);
  b->freeToMove = false;
  scene.FillNodeList();
  scene.gizmo.ScaleAxes = 2;
  scene.Select(a, nullptr);
  EXPECT_TRUE(scene.gizmo.Enabled);
  EXPECT_EQ(scene.gizmo.Position, D3DXVECTOR3(4, 5, 6));
  EXPECT_EQ(a->gizmo, &scene.gizmo);
  Step();
  scene.Select(b, nullptr);
  EXPECT_FALSE(scene.gizmo.Enabled);
  EXPECT_EQ(scene.gizmo.ScaleAxes, 0);
  EXPECT_EQ(a->gizmo, nullptr);
  EXPECT_FALSE(a->selected);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"panel a 1", "panel event a", "panel a 0", "panel b 1"}));
  std::string name, path;
  intptr_t value = 0;
  g_GuiRoot.GetSelectedEntryById("IDNE_NLIST", name, path, value);
  EXPECT_EQ(value, reinterpret_cast<intptr_t>(b));
  scene.playing = true;
  Calls().clear();
  Step();
  EXPECT_TRUE(Calls().empty());
  scene.playing = false;
}

TEST_F(EditorCommandsTest, TheQuitButtonEndsTheMessageLoop) {
  Press("IDCP_Quit");
  MSG message;
  bool quit = false;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) quit = quit || message.message == WM_QUIT;
  EXPECT_TRUE(quit);
}

// ---- Scene files --------------------------------------------------------------------

// The copy, delete and folder rows on the shipped node editor's tree: the
// copy is selected in the refilled tree; Shift+Delete deletes the selected
// node, not while an edit box has the keys; a new folder, a drop into it, a
// rename through the prompt and the folder's delete with its node.
TEST_F(EditorCommandsTest, TheCopyDeleteAndFolderRows) {
  SceneNode* lamp = Add("TestLamp", "lamp");
  scene.FillNodeList();
  scene.Select(lamp, nullptr);
  Press("IDCP_CopyNode");
  ASSERT_EQ(scene.Objects().size(), 2u);
  SceneNode* copy = scene.Objects()[1];
  EXPECT_STREQ(copy->Name, "lamp_1");
  std::string name, path;
  intptr_t value = 0;
  g_GuiRoot.GetSelectedEntryById("IDNE_NLIST", name, path, value);
  EXPECT_EQ(value, reinterpret_cast<intptr_t>(copy));

  test::EditorInputEvents input;
  g_GuiRoot.SetFocusedById("IDNE_NAME", true);
  ShiftDelete(input);
  EXPECT_EQ(scene.Objects().size(), 2u);
  g_GuiRoot.SetFocusedById("IDNE_NAME", false);
  ShiftDelete(input);
  ASSERT_EQ(scene.Objects().size(), 1u);
  EXPECT_EQ(scene.SelectedNode, nullptr);

  Press("IDNE_NewFolder");
  ASSERT_EQ(scene.sceneFolders.size(), 1u);
  EXPECT_STREQ(scene.sceneFolders[0].path, "folder0");
  g_GuiRoot.RemoveEntryById("IDNE_NLIST", "lamp", "");
  g_GuiRoot.AddEntryById("IDNE_NLIST", "folder0", "lamp", reinterpret_cast<intptr_t>(lamp));
  Report("IDNE_NLIST", 14);
  EXPECT_STREQ(lamp->TreePath, "folder0");

  TreeList* tree = static_cast<TreeList*>(g_GuiRoot.FindWidget("IDNE_NLIST"));
  tree->SelectedKey = tree->FindFolder("folder0")->key;
  tree->SelectedIndex = -1;
  Report("IDNE_NLIST", 12);
  EXPECT_EQ(g_GuiRoot.modalMode, GuiRoot::EditBoxWindowOpen);
  Type("IDD_EBW_EDITBOX", "Lamps");
  g_GuiListener.OnEvent(g_GuiRoot.FindWidget("IDD_EBW_OK"), kClick);
  g_GuiRoot.UpdateEditBoxWindow();
  Step();
  EXPECT_STREQ(lamp->TreePath, "Lamps");

  tree->SelectedKey = tree->FindFolder("Lamps")->key;
  tree->SelectedIndex = 0;
  Report("IDNE_NLIST", kSelectionChanged);
  EXPECT_EQ(scene.SelectedNode, lamp);
  tree->SelectedIndex = -1;
  Press("IDNE_DeleteFolder");
  EXPECT_TRUE(scene.Objects().empty());
  EXPECT_TRUE(scene.sceneFolders.empty());
  EXPECT_EQ(tree->FindFolder("Lamps"), nullptr);
}

// A Ctrl+click at the middle of the view, as the editor's frame hands it
// on: eye at z -10 looking along +Z, so the ray runs down the z axis.
class EditorPickingCommandsTest : public EditorCommandsTest {
 protected:
  void SetUp() override {
    EditorCommandsTest::SetUp();
    g_RenderDevice.SetCamera(D3DXVECTOR3(0, 0, -10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 1, 0));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 0.1f, 1000.0f);
    g_RenderDevice.SetProjectionMatrix(projection);
    scene.ResetPicking();
  }
  void CtrlClickMiddle() {
    const MouseStep middle = {0.5f, 0.5f, 512, 384, {}};
    input.Key(SDL_SCANCODE_LCTRL, true);
    input.Button(true);
    input.Poll();
    scene.OnEditorMouse(middle);
    input.Button(false);
    input.Key(SDL_SCANCODE_LCTRL, false);
    input.Poll();
    scene.OnEditorMouse(middle);
  }

  test::EditorInputEvents input;
};

// While the move, rotate or scale dialog is open a Ctrl+click in the view
// picks nothing, so its Cancel puts back the node it was opened for and
// leaves the node under the click where it stood.
TEST_F(EditorPickingCommandsTest, PickingStaysOffWhileATransformDialogIsOpen) {
  struct Case {
    const char* button;
    const char* dialog;
    const char* cancel;
  } cases[] = {{"IDCP_Move", "IDD_NODEMOVE", "IDNDM_Cancel"},
               {"IDCP_Rotate", "IDD_NODEROTATE", "IDNDR_Cancel"},
               {"IDCP_Scale", "IDD_NODESCALE", "IDNDS_Cancel"}};
  Probe* opened = static_cast<Probe*>(Add("Probe", "opened"));
  Probe* clicked = static_cast<Probe*>(Add("Probe", "clicked"));
  for (const Case& c : cases) {
    scene.ResetPicking();
    opened->SetPosition(5, 1, 2);
    EulerAnglesToMatrix(opened->rotation, 0, 30, 0, 5);
    opened->sx = 2;
    clicked->SetPosition(0, 0, 0);
    D3DXMatrixIdentity(&clicked->rotation);
    clicked->sx = 1;
    CtrlClickMiddle();
    ASSERT_EQ(scene.SelectedNode, clicked) << "a pick with no dialog open";
    scene.Select(opened, nullptr);
    scene.ResetPicking();
    Report(c.button, kRightRelease);
    ASSERT_TRUE(g_GuiRoot.IsVisibleById(c.dialog)) << c.dialog;
    CtrlClickMiddle();
    EXPECT_EQ(scene.SelectedNode, opened) << c.dialog;
    Press(c.cancel);
    scene.OnEditorMouse(MouseStep{});
    EXPECT_EQ(D3DXVECTOR3(clicked->x, clicked->y, clicked->z), D3DXVECTOR3(0, 0, 0)) << c.dialog;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    EXPECT_TRUE(NearlyEqual(clicked->rotation, identity)) << c.dialog;
    EXPECT_EQ(clicked->sx, 1) << c.dialog;
    EXPECT_EQ(D3DXVECTOR3(opened->x, opened->y, opened->z), D3DXVECTOR3(5, 1, 2)) << c.dialog;
  }
}

// Shift+Delete and a load free the nodes; after a delete with a handle hot
// under the pointer, the gizmo lets go, so the next Ctrl+click picks.
TEST_F(EditorPickingCommandsTest, ADeletionLeavesNoHandleHot) {
  SceneNode* deleted = Add("Probe", "deleted");
  SceneNode* next = Add("Probe", "next");
  deleted->SetPosition(5, 0, 0);
  scene.Select(deleted, nullptr);
  scene.gizmo.HotX = true;
  ShiftDelete(input);
  ASSERT_EQ(scene.Objects().size(), 1u);
  EXPECT_FALSE(scene.gizmo.IsDragging());
  CtrlClickMiddle();
  EXPECT_EQ(scene.SelectedNode, next);
}

// While a dialog of the GUI is open the keys are its own: Shift+Delete and
// Ctrl+L free nothing that the colour picker writes into, twice a frame,
// nor anything under the text prompt or a transform dialog. Frames run as
// the editor runs them.
TEST_F(EditorCommandsTest, WhileADialogIsOpenTheShortcutsDeleteAndLoadNothing) {
  enum Dialog { ColourPicker, TextPrompt, MoveDialog };
  const char* const dialogIds[] = {"IDD_ColorPicker", "IDD_EditBoxWin", "IDD_NODEMOVE"};
  const char* const cancelIds[] = {"IDD_CPKR_CANCEL", "IDD_EBW_CANCEL", "IDNDM_Cancel"};
  struct Case {
    Dialog dialog;
    SDL_Scancode held, key;
  } cases[] = {{ColourPicker, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_DELETE},
               {ColourPicker, SDL_SCANCODE_LCTRL, SDL_SCANCODE_L},
               {TextPrompt, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_DELETE},
               {TextPrompt, SDL_SCANCODE_LCTRL, SDL_SCANCODE_L},
               {MoveDialog, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_DELETE},
               {MoveDialog, SDL_SCANCODE_LCTRL, SDL_SCANCODE_L}};
  const std::string other = Working() + "/Data/Scenes/other.xml";
  ASSERT_EQ(scene.SaveScene(other.c_str()), S_OK);
  AnswerDialogs(other);
  char text[64] = "folder";
  EditorApp app;
  test::EditorInputEvents input;
  auto frame = [&] {
    app.OnFrameInput();
    g_GuiRoot.lastEventId[0] = '\0';
    g_GuiRoot.lastEventCode = 0;
  };
  for (const Case& c : cases) {
    Probe* probe = static_cast<Probe*>(Add("Probe", "edited"));
    scene.Select(probe, nullptr);
    if (c.dialog == ColourPicker) {
      g_GuiRoot.OpenColorPicker(probe->colour[0], probe->colour[1], probe->colour[2], probe->colour[3]);
    } else if (c.dialog == TextPrompt) {
      g_GuiRoot.OpenEditBoxWindow("Rename Folder", text, sizeof text, 0);
    } else {
      Report("IDCP_Move", kRightRelease);
    }
    ASSERT_TRUE(g_GuiRoot.IsVisibleById(dialogIds[c.dialog])) << c.dialog;
    input.Key(c.held, true);
    input.Key(c.key, true);
    frame();
    input.Key(c.key, false);
    input.Key(c.held, false);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(scene.Objects().size(), 1u) << c.dialog << " " << c.key;
    EXPECT_EQ(scene.SelectedNode, probe) << c.dialog << " " << c.key;
    EXPECT_TRUE(asked.empty()) << c.dialog << " " << c.key;
    EXPECT_TRUE(g_GuiRoot.IsVisibleById(dialogIds[c.dialog])) << c.dialog;
    g_GuiListener.OnEvent(g_GuiRoot.FindWidget(cancelIds[c.dialog]), kClick);
    if (c.dialog == ColourPicker) g_GuiRoot.UpdateColorPicker();
    if (c.dialog == TextPrompt) g_GuiRoot.UpdateEditBoxWindow();
    Step();
    ASSERT_FALSE(g_GuiRoot.IsVisibleById(dialogIds[c.dialog])) << c.dialog;
    scene.Clear();
  }
}

class SceneFileDialogsTest : public EditorCommandsTest {
 protected:
  void Save(const std::string& path) { ASSERT_EQ(scene.SaveScene(path.c_str()), S_OK); }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (SceneNode* node : scene.Objects()) names.push_back(node->Name);
    return names;
  }
  test::MessageBoxLog boxes;
};

// Load reads the chosen file wherever it lies; a file that does not load
// keeps the open scene and its name, with a message.
TEST_F(SceneFileDialogsTest, LoadReplacesTheSceneOnlyWithAFileThatReads) {
  Add("Probe", "kept");
  const std::string elsewhere = Working() + "/Data/Other/first.xml";
  fs::create_directories(Working() + "/Data/Other");
  Save(elsewhere);
  scene.Clear();
  Add("Probe", "open");
  Save(Working() + "/Data/Scenes/open.xml");
  const std::string broken = Working() + "/Data/Scenes/broken.xml";
  test::WriteFile(broken, "<Scene><SceneObjects>");
  SceneNode* open = scene.Objects()[0];
  scene.Select(open, nullptr);
  AnswerDialogs(broken);
  Press("IDCP_Load");
  EXPECT_EQ(asked, (std::vector<std::string>{"open Select Scene to Load in " + Working() + "/Data/Scenes/"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"open"}));
  EXPECT_EQ(scene.SelectedNode, open);
  EXPECT_EQ(scene.CurrentSceneName, "open.xml");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_NE(boxes.Boxes()[0].text.find(broken), std::string::npos);
  AnswerDialogs(elsewhere);
  Press("IDCP_Load");
  EXPECT_EQ(Names(), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(scene.SelectedNode, nullptr);
  EXPECT_EQ(scene.CurrentSceneName, "first.xml");
  EXPECT_EQ(scene.CurrentSceneFolder, "/Data/Other/");
  EXPECT_STREQ(scene.DialogSceneTitle, "first.xml");
  EXPECT_EQ(Items("IDNE_NLIST").size(), 0u);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// Save as writes the chosen path; Save, and Ctrl+S, write back to the file
// the scene came from; a new scene asks where to go.
TEST_F(SceneFileDialogsTest, SaveWritesBackWhereTheSceneCameFrom) {
  fs::create_directories(Working() + "/Data/Other");
  const std::string other = Working() + "/Data/Other/mine.xml";
  Add("Probe", "one");
  AnswerDialogs(other);
  Press("IDCP_SaveAs");
  EXPECT_EQ(asked, (std::vector<std::string>{"save Select Scene to save in " + Working() + "/Data/Scenes/"}));
  ASSERT_TRUE(fs::exists(other));
  EXPECT_EQ(scene.CurrentSceneFolder, "/Data/Other/");
  EXPECT_FALSE(fs::exists(Working() + "/Data/Scenes/mine.xml"));
  Add("Probe", "two");
  asked.clear();
  Press("IDCP_Save");
  Add("Probe", "three");
  test::EditorInputEvents input;
  input.Key(SDL_SCANCODE_LCTRL, true);
  input.Strike(SDL_SCANCODE_S);
  Step();
  input.Release(SDL_SCANCODE_S);
  input.Release(SDL_SCANCODE_LCTRL);
  EXPECT_TRUE(asked.empty());
  scene.Clear();
  ASSERT_EQ(scene.LoadScene(other.c_str()), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"one", "two", "three"}));
  // New forgets the file: the next save asks.
  Press("IDCP_New");
  EXPECT_TRUE(scene.Objects().empty());
  EXPECT_EQ(scene.CurrentSceneName, "");
  const std::string fresh = Working() + "/Data/Scenes/fresh.xml";
  AnswerDialogs(fresh);
  Press("IDCP_Save");
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_EQ(scene.LoadScene(other.c_str()), S_OK);
  EXPECT_EQ(scene.Objects().size(), 3u);
  EXPECT_TRUE(boxes.Boxes().empty());
}

// Outside the working folder, a title too long to keep, a cancelled dialog:
// nothing is written and the scene keeps its file.
TEST_F(SceneFileDialogsTest, RefusedSavesWriteNothing) {
  Add("Probe", "one");
  Save(Working() + "/Data/Scenes/kept.xml");
  const std::string outside = test::TempFolder() + "/outside.xml";
  struct Case {
    std::string answer;
    size_t boxes;
  } cases[] = {
      {outside, 1},
      {Working() + "/Data/Scenes/" + std::string(130, 'n') + ".xml", 1},
      {"", 0},
  };
  for (const Case& c : cases) {
    const size_t before = boxes.Boxes().size();
    AnswerDialogs(c.answer);
    Press("IDCP_SaveAs");
    EXPECT_EQ(boxes.Boxes().size() - before, c.boxes) << c.answer;
    if (!c.answer.empty()) {
      EXPECT_FALSE(fs::exists(c.answer)) << c.answer;
    }
    EXPECT_EQ(scene.CurrentSceneName, "kept.xml") << c.answer;
  }
  // A scene read from outside is not written back there either.
  ASSERT_EQ(scene.SaveScene(outside.c_str()), S_OK);
  fs::remove(outside);
  Press("IDCP_Save");
  EXPECT_FALSE(fs::exists(outside));
}

}  // namespace
