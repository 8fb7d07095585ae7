/*
 * Sends two named commands to a list of target nodes on a timer. In play, Update runs the
 * countdown down and calls Fire, which sends through Send and sets the next delay, moving on with
 * NextTarget when a target's turn is done. The walk's state lies in countdown, targetIndex and
 * phase, which BeginPlay resets and SetActive may reset. BeginPlay also fills sendSlots, from
 * which Send takes its arguments, so it has to run before the first Fire. The commands, delays and
 * CycleWork are declared in the parameter table, while the target list and SendBothCmd are saved
 * as properties.
 */
#include "nodes/logic/DualTriger.h"

#include <tinyxml.h>

#include <cstring>

#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"
#include "gui/GuiRoot.h"
#include "nodes/logic/PanelFields.h"
#include "nodes/logic/TrigerSending.h"
#include "scene/NamedGroups.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/SceneState.h"

namespace {

const int kIndent = 5;
const int kSelectionChanged = 10;
const int kToggleStyle = 2;

class DualTrigerParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamString, "cmd1_name", "Command 1");
    for (const char* name : {"cmd1_p1", "cmd1_p2", "cmd1_p3", "cmd1_p4", "cmd1_p5"})
      AddParam(ParamString, name, "Command 1");
    AddParam(ParamString, "cmd2_name", "Command 2");
    for (const char* name : {"cmd2_p1", "cmd2_p2", "cmd2_p3", "cmd2_p4", "cmd2_p5"})
      AddParam(ParamString, name, "Command 2");
    AddParam(ParamFloat, "delay1", "Delay");
    AddParam(ParamFloat, "delay2", "Delay");
    AddParam(ParamBool, "CycleWork", "Work");
  }
  // BindNext gets a running counter and no name, so the fields must come in the same order as in
  // Declare: name, five parameters, the same again, then two delays and the flag, 15 in all.
  void Bind(int& counter) override {
    DualTriger* triger = static_cast<DualTriger*>(GetOwner());
    BindNext(counter, triger->cmd1_name);
    for (char* p : triger->cmd1_p) BindNext(counter, p);
    BindNext(counter, triger->cmd2_name);
    for (char* p : triger->cmd2_p) BindNext(counter, p);
    BindNext(counter, &triger->delay1);
    BindNext(counter, &triger->delay2);
    BindNext(counter, &triger->CycleWork);
  }
};

class DualTrigerType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "DualTriger"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\DualTriger_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_DualTriger"; }
  const char* GetCategory() override { return "Logic"; }
  const char* GetButtonCaption() override { return "DualTriger"; }
  SceneNode* Create() override {
    DualTriger* triger = NewNode<DualTriger>();
    triger->Init();
    return triger;
  }
  // Create runs first, so the copy is added to the triger group itself; the assignment then
  // replaces the defaults set by Init.
  SceneNode* Clone(SceneNode* source) override {
    DualTriger* triger = static_cast<DualTriger*>(Create());
    *triger = *static_cast<DualTriger*>(source);
    return triger;
  }
  ParamTable* GetParamTable() override { return &table; }

  DualTrigerParamTable table;
};

DualTrigerType type;

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand. A
// 40-character parameter keeps its first 31 characters.
void CopyCut(CommandArg& slot, const char* text) {
  std::strncpy(slot, text, sizeof slot - 1);
  slot[sizeof slot - 1] = '\0';
}

}  // namespace

NodeTypeDesc* DualTriger::Descriptor() { return &type; }

void DualTriger::Init() {
  NamedGroups::Instance().Add(this, kTrigerGroup);
  delay1 = delay2 = 1.0f;
  CycleWork = true;
  SendBothCmd = true;
  countdown = 0.0f;
  selectedTarget = -1;
}

void DualTriger::SaveProperties(TextFileWriter& writer) {
  for (const Target& target : targets) {
    writer.WriteIndented(kIndent, "<command>\n");
    WriteStringProperty(writer, kIndent + 1, "Node", target.Node);
    writer.WriteIndented(kIndent, "</command>\n");
  }
  WriteBoolProperty(writer, kIndent, "SendBothCmd", &SendBothCmd);
}

// Names longer than the field are cut to fit.
void DualTriger::LoadProperties(const TiXmlElement* properties) {
  // Emptied first, so loading replaces the list instead of adding to it.
  targets.clear();
  for (const TiXmlElement* element = properties->FirstChildElement("command"); element;
       element = element->NextSiblingElement("command")) {
    // Zeroed, so Node is an empty string until the read fills it.
    Target target = {};
    ReadTrigerTarget(element, Name, target.Node);
    targets.push_back(target);
  }
  ReadBoolProperty(properties, "SendBothCmd", &SendBothCmd);
}

// With delay1 at 1 and steps of 0.25, the fourth update brings the countdown to exactly 0 and
// still waits; the fifth goes below 0 and fires.
void DualTriger::Update(float dt, int code) {
  if (!IsActive() || !IsScenePlaying()) return;
  countdown -= dt;
  if (countdown >= 0.0f) return;
  // The overshoot is dropped, so one long step causes one firing, not several. Fire normally sets
  // the next delay over this 0; with an empty list it doesn't, and the next update with a positive
  // dt tries again.
  countdown = 0.0f;
  Fire();
}

// Without CycleWork, activation starts the walk again from the first target.
void DualTriger::SetActive(bool on) {
  SceneNode::SetActive(on);
  // With CycleWork on, the index, phase and remaining countdown stay as they were, so a
  // reactivated node goes on where it stopped.
  if (!on || CycleWork) return;
  countdown = delay1;
  targetIndex = 0;
  phase = 0;
}

void DualTriger::OnPanelEvent() {
  if (IsPanelPressed("IDDTRG_SendBoth")) {
    SendBothCmd = !SendBothCmd;
  } else if (IsPanelPressed("IDDTRG_Add")) {
    targets.push_back(Target{});
    selectedTarget = static_cast<int>(targets.size()) - 1;
    RefreshPanelList();
  } else if (IsPanelPressed("IDdTRG_Del")) {
    // The selection may be -1 or lie past the end of the list, and erase needs a valid position.
    if (selectedTarget >= 0 && selectedTarget < static_cast<int>(targets.size()))
      targets.erase(targets.begin() + selectedTarget);
    selectedTarget = -1;
    RefreshPanelList();
  } else if (g_GuiRoot.IsEvent("IDDTRG_CList", kSelectionChanged)) {
    selectedTarget = g_GuiRoot.GetSelectionById("IDDTRG_CList");
    RefreshPanelList();
  }
}

void DualTriger::OpenPanel(int show) {
  ShowNodePanel("IDD_DualTriger", show);
  RefreshPanelList();
  g_GuiRoot.SetStyleById("IDDTRG_SendBoth", kToggleStyle);
}

void DualTriger::ReadPanel() {
  if (selectedTarget >= 0 && selectedTarget < static_cast<int>(targets.size()))
    ReadPanelText("IDDTRG_Node", targets[selectedTarget].Node);
  g_GuiRoot.SetCheckedById("IDDTRG_SendBoth", SendBothCmd);
}

// The parameters are copied here once, so a later edit of them reaches the targets at the next
// play start, while the command names are read at each send.
void DualTriger::BeginPlay() {
  countdown = delay1;
  targetIndex = 0;
  phase = 0;
  for (int i = 0; i < 5; ++i) {
    CopyCut(sendSlots[0][i], cmd1_p[i]);
    CopyCut(sendSlots[1][i], cmd2_p[i]);
  }
}

void DualTriger::Release() { NamedGroups::Instance().Remove(this, kTrigerGroup); }

NodeTypeDesc* DualTriger::GetDescriptor() { return &type; }

// With targets A, B and C, sending both gives A and B, then B and C, then C and A, each pair
// delay1 apart. Otherwise A gets the first command, delay2 later the second, and delay1 after that
// B gets its first.
void DualTriger::Fire() {
  const int count = static_cast<int>(targets.size());
  if (count == 0) return;
  // The list may have become shorter since the last firing, which would leave the index past its
  // end.
  if (targetIndex >= count) targetIndex = 0;
  // A pair needs two different targets, so a single target gets its commands by turns even with
  // SendBothCmd on.
  if (SendBothCmd && count >= 2) {
    Send(0, targetIndex);
    Send(1, (targetIndex + 1) % count);
    NextTarget();
    return;
  }
  // Kept apart because phase is flipped before the test below needs to know which command has just
  // gone out.
  const int which = phase;
  Send(which, targetIndex);
  phase = 1 - phase;
  if (which == 0) {
    countdown = delay2;
    return;
  }
  NextTarget();
}

void DualTriger::RefreshPanelList() {
  g_GuiRoot.ClearItemsById("IDDTRG_CList");
  for (const Target& target : targets)
    g_GuiRoot.AddItemById("IDDTRG_CList", target.Node[0] ? target.Node : "Not set");
  // A stale or empty selection shows as no selected row and an empty field, so nothing outside the
  // list is read.
  const bool chosen = selectedTarget >= 0 && selectedTarget < static_cast<int>(targets.size());
  g_GuiRoot.SetSelectionById("IDDTRG_CList", chosen ? selectedTarget : -1);
  g_GuiRoot.SetTextById("IDDTRG_Node", chosen ? targets[selectedTarget].Node : "");
}

// The same number picks the row of sendSlots and the command name, which keeps a command together
// with its own parameters.
void DualTriger::Send(int which, int target) {
  const char* const args[5] = {sendSlots[which][0], sendSlots[which][1], sendSlots[which][2],
                               sendSlots[which][3], sendSlots[which][4]};
  SendTrigerCommand(targets[target].Node, which == 0 ? cmd1_name : cmd2_name, args);
}

void DualTriger::NextTarget() {
  // Set before the wrap test, so the wait before the next target is the same in the middle of the
  // list and after a wrap.
  countdown = delay1;
  if (++targetIndex < static_cast<int>(targets.size())) return;
  targetIndex = 0;
  // The index is already back at 0 when the node turns itself off, and SetActive(true) then starts
  // a new walk with delay1.
  if (!CycleWork) SetActive(false);
}
