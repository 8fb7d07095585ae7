// The two trigger panels: commands and targets typed into them become the
// node's own, each text cut to its field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/logic/DualTriger.h"
#include "nodes/logic/Triger.h"
#include "scene/NodeTypeDesc.h"
#include "tests/nodes/logic/PanelFixture.h"

namespace {

// One text to put into an edit field, named by the field's widget id, before the step's event is
// reported.
struct Typed {
  const char* widget;
  std::string text;
};

// One input step: texts typed into fields, then an event (a list event
// first selects `row`), then the panel polled and read as the editor does.
struct Step {
  // Names the step in the failure trace.
  const char* what;
  std::vector<Typed> typed;
  std::string widget;
  // The steps with an empty widget and code 0 press nothing, so they prove that typed text reaches
  // the node without Enter or a click.
  int code;
  int row;
  // The node's list afterwards, each entry's fields joined with "|".
  std::vector<std::string> entries;
  // Index of the selected entry, compared with both the node and the list widget in the command
  // test; -1 means none.
  int selected;
  std::vector<std::string> rows;
};

// Both kClick and kEnter press the add button in the command test, so a button has to accept
// either code.
const int kClick = 2, kEnter = 5, kSelect = 10;
// Each is longer than the field it is typed into: 80 characters against 63 for a node name, 40
// against 31 for a command or parameter.
const std::string k80(80, 'n'), k40(40, 'c');

// Joins the seven fields with six bars, so a command just added and still blank reads "||||||" and
// a text stored in the wrong field shows up as a shifted bar.
std::string Joined(const TrigerCommand& c) {
  return std::string(c.Node) + "|" + c.command + "|" + c.p1 + "|" + c.p2 + "|" + c.p3 + "|" + c.p4 + "|" +
         c.p5;
}

class TrigerPanel : public test::PanelFixture {
 protected:
  // Creates the node through its descriptor, as a scene would, and loads that type's panel layout.
  // The node is remembered so that TearDown can destroy it.
  template <class Node>
  Node* Make() {
    Node* node = static_cast<Node*>(Node::Descriptor()->Create());
    made.push_back(node);
    LoadLayout(Node::Descriptor());
    return node;
  }
  // The nodes go first, while what the base fixture set up is still there.
  void TearDown() override {
    for (SceneNode* node : made) DestroyNode(node);
    PanelFixture::TearDown();
  }
  // The order matters: texts and selection are in the widgets before the event is reported, so the
  // node's handler finds them there. ReadPanel comes last, and the expectations therefore see the
  // state after a full poll.
  static void Play(SceneNode* node, const Step& step) {
    for (const Typed& typed : step.typed) g_GuiRoot.SetTextById(typed.widget, typed.text.c_str());
    if (step.code == kSelect) g_GuiRoot.SetSelectionById(step.widget.c_str(), step.row);
    Report(step.widget, step.code);
    node->OnPanelEvent();
    node->ReadPanel();
  }
  std::vector<SceneNode*> made;
};

TEST_F(TrigerPanel, TypedCommandsBecomeTheNodesCommands) {
  Triger* triger = Make<Triger>();
  triger->OpenPanel(1);
  EXPECT_TRUE(g_GuiRoot.IsVisibleById("IDD_Triger"));
  EXPECT_EQ(Text("IDTRG_Delay"), "0.000");
  // Typing changes the command but not its row: after "Lamp" is entered the list still says "Not
  // set", and the name appears only when the next add rebuilds the list. Deleting leaves nothing
  // selected, so the second delete must change nothing.
  const Step steps[] = {
      {"add", {}, "IDTRG_Add", kClick, 0, {"||||||"}, 0, {"Not set"}},
      {"fields, Enter",
       {{"IDTRG_Node", "Lamp"}, {"IDTRG_Cmd", "Hide"}, {"IDTRG_P1", "now"}, {"IDTRG_P5", "5"}},
       "IDTRG_P5",
       kEnter,
       0,
       {"Lamp|Hide|now||||5"},
       0,
       {"Not set"}},
      {"add again", {}, "IDTRG_Add", kEnter, 0, {"Lamp|Hide|now||||5", "||||||"}, 1, {"Lamp", "Not set"}},
      {"long texts are cut",
       {{"IDTRG_Node", k80}, {"IDTRG_Cmd", k40}, {"IDTRG_P2", k40}},
       "",
       0,
       0,
       {"Lamp|Hide|now||||5", k80.substr(0, 63) + "|" + k40.substr(0, 31) + "||" + k40.substr(0, 31) + "|||"},
       1,
       {"Lamp", "Not set"}},
      {"select the first",
       {},
       "IDTRG_CList",
       kSelect,
       0,
       {"Lamp|Hide|now||||5", k80.substr(0, 63) + "|" + k40.substr(0, 31) + "||" + k40.substr(0, 31) + "|||"},
       0,
       {"Lamp", k80.substr(0, 63)}},
      {"delete it",
       {},
       "IDTRG_Del",
       kClick,
       0,
       {k80.substr(0, 63) + "|" + k40.substr(0, 31) + "||" + k40.substr(0, 31) + "|||"},
       -1,
       {k80.substr(0, 63)}},
      {"delete with none selected",
       {},
       "IDTRG_Del",
       kClick,
       0,
       {k80.substr(0, 63) + "|" + k40.substr(0, 31) + "||" + k40.substr(0, 31) + "|||"},
       -1,
       {k80.substr(0, 63)}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Play(triger, step);
    std::vector<std::string> commands;
    for (const TrigerCommand& command : triger->commands) commands.push_back(Joined(command));
    EXPECT_EQ(commands, step.entries);
    EXPECT_EQ(triger->selectedCommand, step.selected);
    EXPECT_EQ(Items("IDTRG_CList"), step.rows);
    EXPECT_EQ(g_GuiRoot.GetSelectionById("IDTRG_CList"), step.selected);
    // After a step without typing, the name field must follow the selection: the selected
    // command's node, or an empty text at -1.
    if (step.typed.empty()) {
      EXPECT_EQ(Text("IDTRG_Node"), step.selected < 0 ? "" : triger->commands[step.selected].Node);
    }
  }
}

TEST_F(TrigerPanel, DelayAndRandomFlag) {
  Triger* triger = Make<Triger>();
  triger->TimeToSend = 1.23456f;
  triger->IsRND = true;
  triger->OpenPanel(1);
  EXPECT_EQ(Text("IDTRG_Delay"), "1.235");
  // The editor reads the panel every frame; the delay shown, not edited,
  // keeps its digits.
  triger->ReadPanel();
  EXPECT_FLOAT_EQ(triger->TimeToSend, 1.23456f);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDTRG_RND"), 1);
  EXPECT_EQ(g_GuiRoot.GetStyleById("IDTRG_RND"), 2);
  // Play doesn't look at the last three values of the step, so they are only fillers here. The
  // delay typed before the click must be taken in the same step as the toggle.
  Play(triger, {"toggle", {{"IDTRG_Delay", "2.5"}}, "IDTRG_RND", kClick, 0, {}, -1, {}});
  EXPECT_FALSE(triger->IsRND);
  EXPECT_FLOAT_EQ(triger->TimeToSend, 2.5f);
  // Text that is no number gives 0; the earlier 2.5 isn't kept.
  Play(triger, {"not a number", {{"IDTRG_Delay", "soon"}}, "", 0, 0, {}, -1, {}});
  EXPECT_FLOAT_EQ(triger->TimeToSend, 0.0f);
  triger->OpenPanel(0);
  EXPECT_FALSE(g_GuiRoot.IsVisibleById("IDD_Triger"));
}

TEST_F(TrigerPanel, TypedTargetsBecomeTheDualTrigersTargets) {
  DualTriger* triger = Make<DualTriger>();
  triger->OpenPanel(1);
  EXPECT_EQ(g_GuiRoot.GetStyleById("IDDTRG_SendBoth"), 2);
  // Same pattern as for commands, with a target holding just a name. An added target is blank and
  // becomes the selected one, index 0 and then 1, while its row waits for a later rebuild to show
  // the name.
  const Step steps[] = {
      {"add", {}, "IDDTRG_Add", kClick, 0, {""}, 0, {"Not set"}},
      {"name it", {{"IDDTRG_Node", "A"}}, "IDDTRG_Node", kEnter, 0, {"A"}, 0, {"Not set"}},
      {"add a long one", {}, "IDDTRG_Add", kClick, 0, {"A", ""}, 1, {"A", "Not set"}},
      {"cut to its field", {{"IDDTRG_Node", k80}}, "", 0, 0, {"A", k80.substr(0, 63)}, 1, {"A", "Not set"}},
      {"select A", {}, "IDDTRG_CList", kSelect, 0, {"A", k80.substr(0, 63)}, 0, {"A", k80.substr(0, 63)}},
      {"delete A", {}, "IDdTRG_Del", kClick, 0, {k80.substr(0, 63)}, -1, {k80.substr(0, 63)}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Play(triger, step);
    std::vector<std::string> targets;
    for (const DualTriger::Target& target : triger->targets) targets.push_back(target.Node);
    EXPECT_EQ(targets, step.entries);
    EXPECT_EQ(triger->selectedTarget, step.selected);
    EXPECT_EQ(Items("IDDTRG_CList"), step.rows);
    if (step.typed.empty()) {
      EXPECT_EQ(Text("IDDTRG_Node"), step.selected < 0 ? "" : triger->targets[step.selected].Node);
    }
  }
  // The flag starts out true, so a single click must turn it off.
  EXPECT_TRUE(triger->SendBothCmd);
  Play(triger, {"both off", {}, "IDDTRG_SendBoth", kClick, 0, {}, -1, {}});
  EXPECT_FALSE(triger->SendBothCmd);
  EXPECT_EQ(g_GuiRoot.GetCheckedById("IDDTRG_SendBoth"), 0);
}

}  // namespace
