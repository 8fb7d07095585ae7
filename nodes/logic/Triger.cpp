/*
 * Sends a list of commands after a delay: activation loads a countdown, Update runs it down during
 * play, and on expiry the node switches itself off and fires. The panel edits the same list, with
 * selectedCommand as the index shared by the list box, the text fields and the delete button; -1
 * stands for no selection. Saving and loading keep the commands together with the delay and the
 * random flag, but not the countdown or the selection.
 */
#include "nodes/logic/Triger.h"

#include <tinyxml.h>

#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "nodes/logic/PanelFields.h"
#include "nodes/logic/TrigerSending.h"
#include "platform/system/System.h"
#include "scene/NamedGroups.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneState.h"

namespace {

const int kIndent = 5;
const int kSelectionChanged = 10;
const int kToggleStyle = 2;

// The fields of a command in the panel, each with its member.
struct CommandField {
  const char* widget;
  // Returns the start of one text array of the given command, so that one loop can serve
  // differently named fields.
  char* (*member)(TrigerCommand& command);
  // The size of that array in bytes; the plain pointer from member no longer carries it, and
  // ReadPanelText needs the bound.
  size_t size;
};

// ReadPanel and RefreshPanelList both loop over this table, so a field added here is covered in
// both. SaveProperties and LoadProperties name the fields one by one and have to be extended
// separately.
const CommandField kCommandFields[] = {
    {"IDTRG_Node", [](TrigerCommand& c) { return c.Node; }, sizeof TrigerCommand::Node},
    {"IDTRG_Cmd", [](TrigerCommand& c) { return c.command; }, sizeof TrigerCommand::command},
    {"IDTRG_P1", [](TrigerCommand& c) { return c.p1; }, sizeof TrigerCommand::p1},
    {"IDTRG_P2", [](TrigerCommand& c) { return c.p2; }, sizeof TrigerCommand::p2},
    {"IDTRG_P3", [](TrigerCommand& c) { return c.p3; }, sizeof TrigerCommand::p3},
    {"IDTRG_P4", [](TrigerCommand& c) { return c.p4; }, sizeof TrigerCommand::p4},
    {"IDTRG_P5", [](TrigerCommand& c) { return c.p5; }, sizeof TrigerCommand::p5},
};

class TrigerType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "Triger"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Triger_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Triger"; }
  const char* GetCategory() override { return "Logic"; }
  const char* GetButtonCaption() override { return "Triger"; }
  SceneNode* Create() override {
    Triger* triger = NewNode<Triger>();
    triger->Init();
    return triger;
  }
  SceneNode* Clone(SceneNode* source) override {
    // The assignment copies the vector with its commands, so editing the clone's list leaves the
    // source's list alone.
    Triger* triger = static_cast<Triger*>(Create());
    *triger = *static_cast<Triger*>(source);
    return triger;
  }
};

TrigerType type;

}  // namespace

NodeTypeDesc* Triger::Descriptor() { return &type; }

void Triger::Init() {
  NamedGroups::Instance().Add(this, kTrigerGroup);
  TimeToSend = 0.0f;
  countdown = 0.0f;
  IsRND = false;
  selectedCommand = -1;
  // No index equals -1, so the first random draw is accepted whatever it is.
  lastRandom = -1;
}

void Triger::SaveProperties(TextFileWriter& writer) {
  WriteFloatProperty(writer, kIndent, "TimeToSend", &TimeToSend);
  for (const TrigerCommand& command : commands) {
    writer.WriteIndented(kIndent, "<command>\n");
    WriteStringProperty(writer, kIndent + 1, "Node", command.Node);
    WriteStringProperty(writer, kIndent + 1, "command", command.command);
    WriteStringProperty(writer, kIndent + 1, "p1", command.p1);
    WriteStringProperty(writer, kIndent + 1, "p2", command.p2);
    WriteStringProperty(writer, kIndent + 1, "p3", command.p3);
    WriteStringProperty(writer, kIndent + 1, "p4", command.p4);
    WriteStringProperty(writer, kIndent + 1, "p5", command.p5);
    writer.WriteIndented(kIndent, "</command>\n");
  }
  WriteBoolProperty(writer, kIndent, "IsRND", &IsRND);
}

// Texts longer than their fields are cut to fit.
void Triger::LoadProperties(const TiXmlElement* properties) {
  ReadFloatProperty(properties, "TimeToSend", &TimeToSend);
  // Loading replaces the list instead of adding to it.
  commands.clear();
  for (const TiXmlElement* element = properties->FirstChildElement("command"); element;
       element = element->NextSiblingElement("command")) {
    // Each element starts from a command with empty fields, so nothing carries over from the
    // element before.
    TrigerCommand command;
    ReadTrigerTarget(element, Name, command.Node);
    ReadStringProperty(element, "command", command.command);
    ReadStringProperty(element, "p1", command.p1);
    ReadStringProperty(element, "p2", command.p2);
    ReadStringProperty(element, "p3", command.p3);
    ReadStringProperty(element, "p4", command.p4);
    ReadStringProperty(element, "p5", command.p5);
    commands.push_back(command);
  }
  ReadBoolProperty(properties, "IsRND", &IsRND);
}

void Triger::Update(float dt, int code) {
  if (!IsActive() || !IsScenePlaying()) return;
  countdown -= dt;
  // Exactly 0 does not fire yet: with TimeToSend 0.5 and dt 0.25 the countdown goes 0.25, 0,
  // -0.25, and the third update sends. A delay of 0 fires on the first update with a positive dt.
  if (countdown >= 0.0f) return;
  countdown = 0.0f;
  // Switching off comes before firing, so that a command which activates this same node during the
  // sending starts a new countdown. In the reverse order this call would cancel it.
  SetActive(false);
  Fire();
}

// Activation, also by another node, restarts the timer.
void Triger::SetActive(bool on) {
  SceneNode::SetActive(on);
  // The full delay is loaded even if the node was already active and partly counted down.
  // Switching off leaves the countdown alone, as Update returns early for an inactive node.
  if (on) countdown = TimeToSend;
}

void Triger::OnPanelEvent() {
  if (IsPanelPressed("IDTRG_Add")) {
    commands.push_back(TrigerCommand());
    // The new command becomes the selected one, so its empty fields are shown and the next
    // ReadPanel writes into it.
    selectedCommand = static_cast<int>(commands.size()) - 1;
    RefreshPanelList();
  } else if (IsPanelPressed("IDTRG_Del")) {
    // The index can be -1, or point past the end after a load has replaced the list.
    if (selectedCommand >= 0 && selectedCommand < static_cast<int>(commands.size()))
      commands.erase(commands.begin() + selectedCommand);
    // Without the reset the same index would now mean the command that moved up, or lie past the
    // end.
    selectedCommand = -1;
    RefreshPanelList();
  } else if (g_GuiRoot.IsEvent("IDTRG_CList", kSelectionChanged)) {
    selectedCommand = g_GuiRoot.GetSelectionById("IDTRG_CList");
    RefreshPanelList();
  } else if (IsPanelPressed("IDTRG_RND")) {
    IsRND = !IsRND;
  }
}

void Triger::OpenPanel(int show) {
  ShowNodePanel("IDD_Triger", show);
  if (!show) return;
  RefreshPanelList();
  ShowPanelNumber("IDTRG_Delay", TimeToSend);
  g_GuiRoot.SetStyleById("IDTRG_Delay", EditBox::kUnsignedDecimal);
  g_GuiRoot.SetStyleById("IDTRG_RND", kToggleStyle);
  g_GuiRoot.SetCheckedById("IDTRG_RND", IsRND);
}

void Triger::ReadPanel() {
  // Without a valid selection the text fields belong to no command and are ignored; the delay is
  // read either way.
  if (selectedCommand >= 0 && selectedCommand < static_cast<int>(commands.size())) {
    TrigerCommand& command = commands[selectedCommand];
    for (const CommandField& field : kCommandFields)
      ReadPanelText(field.widget, field.member(command), field.size);
  }
  ReadEditedNumber("IDTRG_Delay", TimeToSend);
}

void Triger::Release() { NamedGroups::Instance().Remove(this, kTrigerGroup); }

NodeTypeDesc* Triger::GetDescriptor() { return &type; }

void Triger::Fire() {
  // The random branch needs at least one command to index, so an empty list ends here.
  if (commands.empty()) return;
  if (!IsRND) {
    for (const TrigerCommand& command : commands) SendTrigerCommand(command);
    return;
  }
  SendTrigerCommand(commands[DrawRandomCommand()]);
}

// Never the same command twice in a row when there are two or more.
int Triger::DrawRandomCommand() {
  const int count = static_cast<int>(commands.size());
  // With one command each draw gives 0, and the loop below would not end once lastRandom was 0.
  if (count == 1) return 0;
  int drawn;
  do {
    // The factor 0.999 keeps the index below count even for the highest draw: with four commands
    // 32767 gives 3.996, cut to 3, and 16384 gives about 1.998, cut to 1.
    drawn = static_cast<int>(static_cast<float>(CrtRand()) / 32767.0f * count * 0.999f);
  } while (drawn == lastRandom);
  lastRandom = drawn;
  return drawn;
}

void Triger::RefreshPanelList() {
  g_GuiRoot.ClearItemsById("IDTRG_CList");
  for (const TrigerCommand& command : commands)
    g_GuiRoot.AddItemById("IDTRG_CList", command.Node[0] ? command.Node : "Not set");
  const bool chosen = selectedCommand >= 0 && selectedCommand < static_cast<int>(commands.size());
  // The selection is set after the items are added, because the index refers to the refilled list.
  g_GuiRoot.SetSelectionById("IDTRG_CList", chosen ? selectedCommand : -1);
  for (const CommandField& field : kCommandFields)
    g_GuiRoot.SetTextById(field.widget, chosen ? field.member(commands[selectedCommand]) : "");
}
