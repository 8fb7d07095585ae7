// The track extension's panel: the track chosen by name from the Track
// nodes, the key actions and their triggers, the extra turn and the test
// run that gives the node its place back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nodes/logic/GFXTrack.h"
#include "nodes/logic/Track.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/nodes/logic/PanelFixture.h"

namespace {

// The event codes reported for a button, a slider, a list row and a combo box entry.
const int kClick = 2, kSliderMoved = 8, kSelect = 10, kComboSelect = 11;

// Two Track nodes ("Near", a 20-unit segment along +X from (10, 0, 0), and
// "Far") and a node at (0, 5, 0) with the extension following "Far".
class GFXTrackPanel : public test::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    for (const char* name : {"Near", "Far"}) {
      Track* track = static_cast<Track*>(Track::Descriptor()->Create());
      track->SetName(name);
      SplinePath& path = track->path;
      // Four records make one segment: a key, its two handles and the next key. At x 10, 16.67,
      // 23.33 and 30 they are evenly spaced, so the curve is a straight line.
      path.recordCount = 4;
      for (int i = 0; i < 4; ++i) {
        path.points[i] = SplinePoint();
        path.points[i].x = 10.0f + 20.0f * i / 3;
      }
      // Rebuilt once the records are in place, since the path is worked out from them.
      path.Rebuild();
      tracks.push_back(track);
    }
    parent.SetPosition(0, 5, 0);
    // A turn other than the identity, so that the test run has a rotation to give back.
    D3DXMatrixRotationY(&turned, 0.5f);
    parent.rotation = turned;
    extension = static_cast<GFXTrack*>(GFXTrack::Descriptor()->Create());
    extension->AttachTo(&parent);
    // The names are set before the panel opens, because opening it is what puts them into its
    // fields.
    std::strcpy(extension->TrackName, "Far");
    std::strcpy(extension->TrigerName, "AtEnd");
    LoadLayout(GFXTrack::Descriptor());
    extension->OpenPanel(1);
  }
  void TearDown() override {
    // The extension goes first, while its parent and the tracks it may follow still exist.
    DestroyGfx(extension);
    for (Track* track : tracks) DestroyNode(track);
    PanelFixture::TearDown();
  }
  // One turn of the panel: the event is handled, then the fields are read back. With an empty
  // widget and code 0 just the typed text is taken over.
  void Poll(const char* widget, int code) {
    Report(widget, code);
    extension->OnPanelEvent();
    extension->ReadPanel();
  }
  std::vector<std::string> Actions() const {
    std::vector<std::string> actions;
    for (const TrackAction& action : extension->actions) actions.push_back(action.triger);
    return actions;
  }

  std::vector<Track*> tracks;
  SceneNode parent;
  D3DXMATRIX turned;
  GFXTrack* extension = nullptr;
};

TEST_F(GFXTrackPanel, ActionListAndItsTriggers) {
  EXPECT_EQ(Text("IDGFTRTrg"), "AtEnd");
  const std::string longName(200, 'b');
  // A null "typed" leaves the name field as the panel filled it; "selected" is the expected
  // action, -1 for none.
  struct Step {
    const char* what;
    const char* typed;
    const char* widget;
    int code;
    int row;
    std::vector<std::string> actions;
    int selected;
    std::vector<std::string> rows;
  };
  // The steps build on each other and must keep their order. Typing a name changes the action at
  // once but not its row, which shows the new name after the next list event: "Bell" is still "Not
  // set" until the second action is added. Names are cut to 127 letters.
  const Step steps[] = {
      {"add", nullptr, "IDGFTR_Add", kClick, 0, {""}, 0, {"Not set"}},
      {"name it", "Bell", "", 0, 0, {"Bell"}, 0, {"Not set"}},
      {"add a second", nullptr, "IDGFTR_Add", kClick, 0, {"Bell", ""}, 1, {"Bell", "Not set"}},
      {"a long name is cut",
       longName.c_str(),
       "",
       0,
       0,
       {"Bell", longName.substr(0, 127)},
       1,
       {"Bell", "Not set"}},
      {"select the first",
       nullptr,
       "IDGFTR_CList",
       kSelect,
       0,
       {"Bell", longName.substr(0, 127)},
       0,
       {"Bell", longName.substr(0, 127)}},
      {"delete it",
       nullptr,
       "IDGFTR_Del",
       kClick,
       0,
       {longName.substr(0, 127)},
       -1,
       {longName.substr(0, 127)}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.typed) g_GuiRoot.SetTextById("IDGFTR_Node", step.typed);
    // The row is chosen before the event is reported, as a real click on the list would leave it.
    if (step.code == kSelect) g_GuiRoot.SetSelectionById(step.widget, step.row);
    Poll(step.widget, step.code);
    EXPECT_EQ(Actions(), step.actions);
    EXPECT_EQ(extension->selectedAction, step.selected);
    EXPECT_EQ(Items("IDGFTR_CList"), step.rows);
    // After typing, the field may still hold the full 200 letters while the action holds 127, so
    // the two are compared just on the other steps.
    if (!step.typed) {
      EXPECT_EQ(Text("IDGFTR_Node"), step.selected < 0 ? "" : extension->actions[step.selected].triger);
    }
  }
  g_GuiRoot.SetTextById("IDGFTRTrg", longName.c_str());
  Poll("", 0);
  EXPECT_EQ(std::string(extension->TrigerName), longName.substr(0, GFXTrack::NameSize - 1));
}

TEST_F(GFXTrackPanel, TrackByNameTurnAndTestRun) {
  EXPECT_EQ(Items("IDGFTRName"), (std::vector<std::string>{"Near", "Far"}));
  // "Far" is the second entry, the track name the extension had when the panel opened.
  EXPECT_EQ(g_GuiRoot.GetSelectionById("IDGFTRName"), 1);
  g_GuiRoot.SetSelectionById("IDGFTRName", 0);
  Poll("IDGFTRName", kComboSelect);
  EXPECT_STREQ(extension->TrackName, "Near");

  // Slider 25 must become 90 degrees, and the slider must still stand at 25 after the reading, so
  // the conversion holds both ways.
  g_GuiRoot.SetValueById("IDGFTRRot", 25);
  Poll("IDGFTRRot", kSliderMoved);
  EXPECT_FLOAT_EQ(extension->Rotate, 90);
  EXPECT_EQ(g_GuiRoot.GetValueById("IDGFTRRot"), 25);

  Poll("IDGFTR_Tst", kClick);
  ASSERT_TRUE(extension->running);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDGFTR_Tst"), 1);
  // An update of no time places the parent without moving it along: from x 0 to the path's first
  // record at x 10.
  extension->Update(0, SceneManager::UpdateCode);
  EXPECT_NEAR(parent.x, 10, 1e-2f) << "on the start of the path";
  Poll("IDGFTR_Tst", kClick);
  EXPECT_FALSE(extension->running);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDGFTR_Tst"), 0);
  EXPECT_FLOAT_EQ(parent.x, 0);
  EXPECT_FLOAT_EQ(parent.y, 5);
  // Compared byte by byte: the saved matrix itself must return, not one worked out again from
  // angles.
  EXPECT_EQ(0, std::memcmp(&parent.rotation, &turned, sizeof turned)) << "the turn comes back too";

  // A second run, ended this time by closing the panel instead of the button, must give the place
  // back in the same way.
  Poll("IDGFTR_Tst", kClick);
  ASSERT_TRUE(extension->running);
  extension->OpenPanel(0);
  EXPECT_FALSE(extension->running) << "closing the panel ends the test";
  EXPECT_FLOAT_EQ(parent.x, 0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_GFXTrack"));
}

}  // namespace
