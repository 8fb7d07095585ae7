// The billboards' panel on its shipped layout: entries added, stepped
// through, edited and spread, the flags and the power at play start, the
// texture chosen through the file dialog, and the editor mouse picking an
// entry and copying it once per Shift-drag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "nodes/objects/BillBoards.h"
#include "scene/EditorGui.h"
#include "scene/NodeTypeDesc.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"
#include "tests/nodes/objects/ObjectPanel.h"
#include "tests/support/EditorInputEvents.h"

namespace {

class BillBoardsPanelTest : public test::ObjectPanel {
 protected:
  void SetUp() override {
    ObjectPanel::SetUp();
    LoadLayout(BillBoards::Descriptor()->GetGuiFile());
    // New entries appear 7 ahead of this camera. With its position and both angles at zero that is
    // 7 along x, which the first test relies on; the values are static and would otherwise carry
    // over from another test.
    ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = 0.0f;
    ViewCamera::alpha = ViewCamera::betta = 0.0f;
  }
  // Changes a field's text without recording an event, so a typed value reaches the node only
  // through ReadPanel.
  static void Type(const char* widgetId, const char* text) { g_GuiRoot.SetTextById(widgetId, text); }
  static std::string Text(const char* widgetId) { return g_GuiRoot.GetTextById(widgetId); }
};

// The GUI's answers in the editor mouse cases.
struct TestGui : EditorGui {
  bool IsInitialised() override { return true; }
  int LastEventCode() override { return 0; }
  bool IsMouseOverGui(const MouseStep& step) override { return false; }
  bool IsModal() override { return false; }
};

}  // namespace

TEST_F(BillBoardsPanelTest, EntriesAreAddedSteppedEditedAndSpreadThroughThePanel) {
  BillBoards* node = Make<BillBoards>();
  node->OpenPanel(1);
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_BillBoards"));
  EXPECT_EQ(Text("IDBBS_Load"), "particle.jpg");
  for (const char* field : {"IDBBS_Sz", "IDBBS_Power"}) EXPECT_EQ(g_GuiRoot.GetStyleById(field), 4) << field;
  for (const char* flag : {"IDBBS_UseAlpha", "IDBBS_YLocked"})
    EXPECT_EQ(g_GuiRoot.GetStyleById(flag), 2) << flag;

  struct Step {
    const char* what;
    std::function<void()> act;
    size_t count;
    int selected;
    const char* size;
    const char* power;
  };
  // Each step starts from the state the one before left, so the rows cannot be reordered. Text the
  // user typed stays as typed, while a value shown for a newly selected entry has three decimals:
  // "2.5" comes back as "2.500". Deleting leaves no selection (-1) and the fields as they were;
  // stepping back from there lands on entry 0.
  const Step steps[] = {
      {"add", [] { Click("IDBBS_Add"); }, 1, 0, "1.000", "1.000"},
      {"add again", [] { Click("IDBBS_Add"); }, 2, 1, "1.000", "1.000"},
      {"size and power typed",
       [] {
         Type("IDBBS_Sz", "2.5");
         Type("IDBBS_Power", "0.25");
       },
       2, 1, "2.5", "0.25"},
      {"next, from the last to the first", [] { Click("IDBBS_Next"); }, 2, 0, "1.000", "1.000"},
      {"previous, from the first to the last", [] { Click("IDBBS_Prev"); }, 2, 1, "2.500", "0.250"},
      {"to all", [] { Click("IDBBS_Apply"); }, 2, 1, "2.500", "0.250"},
      {"delete", [] { Click("IDBBS_Del"); }, 1, -1, "2.500", "0.250"},
      {"previous without a selection", [] { Click("IDBBS_Prev"); }, 1, 0, "2.500", "0.250"},
  };
  for (const Step& step : steps) {
    // Empties the recorded event first. The typing step clicks nothing, and without this it could
    // be handed the Add click of the step before.
    g_GuiRoot.RecordEvent("", 0);
    step.act();
    node->OnPanelEvent();
    node->ReadPanel();
    EXPECT_EQ(node->entries.size(), step.count) << step.what;
    EXPECT_EQ(node->selectedEntry, step.selected) << step.what;
    EXPECT_EQ(Text("IDBBS_Sz"), step.size) << step.what;
    EXPECT_EQ(Text("IDBBS_Power"), step.power) << step.what;
  }
  // The entry that survives is the one that was never edited; the one with the typed values was
  // deleted. Its 2.5 and 0.25 therefore show that the values were spread to every entry.
  for (const BillBoard& entry : node->entries) {
    EXPECT_FLOAT_EQ(entry.size, 2.5f);
    EXPECT_FLOAT_EQ(entry.power, 0.25f);
  }
  EXPECT_NEAR(node->entries[0].x, 7.0f, 1e-4f) << "added 7 ahead of the camera";

  Click("IDBBS_YLocked");
  node->OnPanelEvent();
  Click("IDBBS_UseAlpha");
  node->OnPanelEvent();
  Slide("IDBBS_Alpha", 40);
  node->OnPanelEvent();
  EXPECT_TRUE(node->bLockYAxis);
  EXPECT_TRUE(node->bUseAlpha);
  EXPECT_FLOAT_EQ(node->init_overall_power, 0.4f);
  // Moves the slider without an event. Reading the panel must put it back to 40 from the power of
  // 0.4, and must not take the 0 as a new power.
  g_GuiRoot.SetValueById("IDBBS_Alpha", 0);
  node->ReadPanel();
  EXPECT_EQ(g_GuiRoot.GetValueById("IDBBS_Alpha"), 40);
  EXPECT_FLOAT_EQ(node->overallPower, 0.4f);
  // A position is turned into a fraction and back into a whole number. A fraction a hair too small
  // would drop to the position below if it were cut off, so the whole range is tried.
  for (int position = 0; position <= g_GuiRoot.GetRangeById("IDBBS_Alpha"); ++position) {
    Slide("IDBBS_Alpha", position);
    node->OnPanelEvent();
    node->ReadPanel();
    EXPECT_EQ(g_GuiRoot.GetValueById("IDBBS_Alpha"), position) << "every position reads back";
  }
  node->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_BillBoards"));
}

// The editor reads the selection's panel every frame: one node's panel
// opened after another's shows its own selected entry, which keeps its
// values, every digit of them, until the user edits a field.
TEST_F(BillBoardsPanelTest, APanelOpenedAfterAnotherShowsAndKeepsItsOwnEntry) {
  BillBoards* first = Make<BillBoards>();
  BillBoards* second = Make<BillBoards>();
  // The second size has more digits than the panel's three decimals, so any trip through the text
  // would show as a loss.
  const float sizes[] = {2.5f, 1.23456f};
  BillBoards* nodes[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    nodes[i]->OpenPanel(1);
    Click("IDBBS_Add");
    nodes[i]->OnPanelEvent();
    // Written straight into the entry while the field still shows the size of a new one. Closing
    // the panel must not carry that old text back into the entry.
    nodes[i]->entries[0].size = sizes[i];
    nodes[i]->OpenPanel(0);
  }
  first->OpenPanel(1);
  first->ReadPanel();
  first->OpenPanel(0);
  second->OpenPanel(1);
  // Reading an unedited field must not store it. If it did, the second entry would become the
  // rounded 1.235, or take the 2.5 that the first node's panel left in the same widgets.
  second->ReadPanel();
  EXPECT_EQ(Text("IDBBS_Sz"), "1.235");
  EXPECT_FLOAT_EQ(second->entries[0].size, 1.23456f);
  EXPECT_FLOAT_EQ(first->entries[0].size, 2.5f);
}

TEST_F(BillBoardsPanelTest, TheTextureButtonTakesTheChosenFileCutToItsField) {
  BillBoards* node = Make<BillBoards>();
  node->OpenPanel(1);
  const std::string longName = std::string(200, 'g') + ".png";
  struct Case {
    std::string answer;
    std::string texName;
  };
  // The path is reduced to the file name. The second answer leaves the name that the first one
  // set, so the order matters. The last name has 204 characters and is cut to NameSize - 1, which
  // leaves room for the terminating null.
  const Case cases[] = {
      {CurrentFolder() + "/Data/Textures/glow.png", "glow.png"},
      {"", "glow.png"},
      {CurrentFolder() + "/Data/Textures/" + longName, longName.substr(0, BillBoards::NameSize - 1)},
  };
  std::vector<std::string> titles, folders;
  for (const Case& c : cases) {
    // Answers in place of the file dialog and notes what it was opened with. It holds the current
    // case by reference, so it is installed anew for each one.
    SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
      titles.push_back(dialog.lpstrTitle);
      folders.push_back(dialog.lpstrInitialDir);
      return c.answer;
    });
    Click("IDBBS_Load");
    node->OnPanelEvent();
    EXPECT_EQ(std::string(node->TexName), c.texName) << c.answer;
    EXPECT_EQ(Text("IDBBS_Load"), c.texName) << c.answer;
  }
  // Three clicks, three dialogs: none was skipped and none opened twice.
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0], "SelectTexture");
  EXPECT_EQ(folders[0], CurrentFolder() + "/Data/Textures/");
}

// The camera at the origin looks along +z; the entry 10 ahead lies at the
// middle of the screen.
TEST_F(BillBoardsPanelTest, AClickPicksAnEntryAndAShiftDragCopiesItOnce) {
  TestGui gui;
  EditorGui::Install(&gui);
  test::EditorInputEvents input;
  g_RenderDevice.SetCamera(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 1.0f, 1.0f, 100.0f);
  g_RenderDevice.SetProjectionMatrix(projection);
  BillBoards* node = Make<BillBoards>();
  node->entries.resize(1);
  node->entries[0].z = 10.0f;
  node->entries[0].size = 2.0f;
  // The entries were filled in directly and not added through the panel, so the vertex buffer for
  // them is made here, once they have their size.
  node->CreateVertexBuffer();
  TransformGizmo gizmo;
  node->SetGizmo(&gizmo);
  node->SetSelected(true);
  node->OpenPanel(1);
  const MouseStep middle{0.5f, 0.5f, 400, 300, {0, 0, 0}};

  struct Step {
    const char* what;
    bool leftDown, shift, dragging;
    size_t count;
    int selected;
  };
  // The count grows only when a Shift-drag begins. The third step belongs to the same drag and
  // adds nothing, the release ends it, and the next drag copies again. Each copy becomes the
  // selected entry, so it is the copy that the drag carries on with.
  const Step steps[] = {
      {"a click on the entry", true, false, false, 1, 0}, {"a Shift-drag begins", true, true, true, 2, 1},
      {"the drag goes on", true, true, true, 2, 1},       {"the drag ends", false, true, false, 2, 1},
      {"a second Shift-drag", true, true, true, 3, 2},
  };
  for (const Step& step : steps) {
    test::EditorInputEvents::Key(SDL_SCANCODE_LSHIFT, step.shift);
    test::EditorInputEvents::Button(step.leftDown);
    // The key and the button are queued first and polled next, so the node sees this step's state
    // when it handles the mouse.
    test::EditorInputEvents::Poll();
    // The test marks the gizmo's x axis as held by itself. The mouse stays at one point
    // throughout, so it is this and the Shift key that set a drag apart from a plain click.
    gizmo.HotX = step.dragging;
    node->OnEditorMouse(middle);
    EXPECT_EQ(node->entries.size(), step.count) << step.what;
    EXPECT_EQ(node->selectedEntry, step.selected) << step.what;
  }
  EXPECT_EQ(Text("IDBBS_Sz"), "2.000") << "the picked and the copied entries show their size";
  // The node and the editor hold pointers to locals of this test. Both are cleared before the
  // gizmo and the GUI object go out of scope.
  node->SetGizmo(nullptr);
  EditorGui::Install(nullptr);
}
