/*
 * Shows a list of pictures over the screen one at a time, fading each in and out. BeginPlay picks
 * an entry and starts the wait; Update then steps through the phases and leaves its result in
 * current and alpha, which Render hands to DrawEntry. Outside play Render draws selectedEntry
 * instead, the entry the panel edits, so the two indices are independent. Both are checked against
 * the list before use, because entries can be removed while an index still points at them.
 */
#include "nodes/logic/Messages.h"

#include <tinyxml.h>

#include <cstdio>

#include "engine/files/XmlValues.h"
#include "engine/render/Color4.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "nodes/logic/PanelFields.h"
#include "platform/system/System.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamRecord.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"

namespace {

const int kIndent = 5;
const float kScreenWidth = 1024.0f, kScreenHeight = 768.0f;
const int kSelectionChanged = 10;

// The place fields of the panel, each with its member.
struct PlaceField {
  const char* widget;
  float MessageEntry::*member;
};

// OpenPanel, ReadPanel and RefreshPanelList all walk this table, so a further place field needs
// one row here and no change in them.
const PlaceField kPlaceFields[] = {
    {"IDMSG_X", &MessageEntry::x},
    {"IDMSG_Y", &MessageEntry::y},
    {"IDMSG_Wdth", &MessageEntry::w},
    {"IDMSG_Hgt", &MessageEntry::h},
};

class MessagesParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFloat, "FideTime", "Properties");
    AddParam(ParamFloat, "ShowTime", "Properties");
    AddParam(ParamFloat, "DelayToShow", "Properties");
  }
  // The three floats are bound in the order Declare adds them; as they share one type, a swap
  // would go unnoticed and exchange their values.
  void Bind(int& counter) override {
    Messages* messages = static_cast<Messages*>(GetOwner());
    BindNext(counter, &messages->FideTime);
    BindNext(counter, &messages->ShowTime);
    BindNext(counter, &messages->DelayToShow);
  }
};

class MessagesType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "Messages"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Messages_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Messages"; }
  const char* GetCategory() override { return "Screen Saver"; }
  const char* GetButtonCaption() override { return "Messages"; }
  SceneNode* Create() override {
    Messages* messages = NewNode<Messages>();
    messages->Init();
    return messages;
  }
  // Create comes first so that the copy is in the render queue under its own pointer; the
  // assignment then replaces the defaults set by Init.
  SceneNode* Clone(SceneNode* source) override {
    Messages* messages = static_cast<Messages*>(Create());
    *messages = *static_cast<Messages*>(source);
    return messages;
  }
  ParamTable* GetParamTable() override { return &table; }

  MessagesParamTable table;
};

MessagesType type;

}  // namespace

NodeTypeDesc* Messages::Descriptor() { return &type; }

void Messages::Init() {
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  SetPosition(0.0f, 0.0f, 0.0f);
  sx = sy = sz = 1.0f;
  quad.Create();
  transformDirty = 2;
  FideTime = 1.5f;
  ShowTime = 3.0f;
  DelayToShow = 3.0f;
  selectedEntry = -1;
}

void Messages::SaveProperties(TextFileWriter& writer) {
  for (const MessageEntry& entry : entries) {
    writer.WriteIndented(kIndent, "<message>\n");
    WriteStringProperty(writer, kIndent + 1, "txt_name", entry.picture.fileName);
    WriteStringProperty(writer, kIndent + 1, "txt_path", entry.picture.folder);
    WriteFloatProperty(writer, kIndent + 1, "x", &entry.x);
    WriteFloatProperty(writer, kIndent + 1, "y", &entry.y);
    WriteFloatProperty(writer, kIndent + 1, "w", &entry.w);
    WriteFloatProperty(writer, kIndent + 1, "h", &entry.h);
    writer.WriteIndented(kIndent, "</message>\n");
  }
}

// The "message" children in file order, each from the defaults; each
// picture is loaded at once.
void Messages::LoadProperties(const TiXmlElement* properties) {
  entries.clear();
  for (const TiXmlElement* element = properties->FirstChildElement("message"); element;
       element = element->NextSiblingElement("message")) {
    MessageEntry entry;
    ReadStringProperty(element, "txt_name", entry.picture.fileName);
    ReadStringProperty(element, "txt_path", entry.picture.folder);
    ReadFloatProperty(element, "x", &entry.x);
    ReadFloatProperty(element, "y", &entry.y);
    ReadFloatProperty(element, "w", &entry.w);
    ReadFloatProperty(element, "h", &entry.h);
    entry.texture = LoadFileTexture(entry.picture);
    entries.push_back(entry);
  }
}

void Messages::Render(float dt, int level) {
  // In play the picture and its alpha come from Update. In the editor the selected node shows its
  // chosen entry fully opaque, so that its place can be judged.
  if (IsScenePlaying())
    DrawEntry(current, alpha);
  else if (selected)
    DrawEntry(selectedEntry, 1.0f);
}

void Messages::Update(float dt, int code) {
  if (!IsScenePlaying()) return;
  // The timer has two meanings. While waiting and holding it counts down time in the units of dt;
  // while fading it runs from 1 to 0 as the part of the fade still to go. Each change of phase
  // therefore sets it anew, and any overshoot is dropped. With the defaults a round lasts about 3
  // + 1.5 + 3 + 1.5 = 9.
  switch (phase) {
    case Waiting:
      timer -= dt;
      if (timer < 0.0f) {
        timer = 1.0f;
        phase = FadingIn;
      }
      break;
    case FadingIn:
      if (!StepFade(dt)) {
        alpha = 1.0f - timer;
        break;
      }
      // The last step takes the timer below 0, where 1 - timer would exceed 1, so the end value is
      // set outright.
      alpha = 1.0f;
      phase = Holding;
      timer = ShowTime;
      break;
    case Holding:
      timer -= dt;
      if (timer < 0.0f) {
        timer = 1.0f;
        phase = FadingOut;
      }
      break;
    default:
      if (!StepFade(dt)) {
        alpha = timer;
        break;
      }
      alpha = 0.0f;
      // The next entry is chosen once alpha is 0, so the change of picture isn't seen.
      PickEntry();
      phase = Waiting;
      timer = DelayToShow;
      break;
  }
}

void Messages::OnPanelEvent() {
  if (IsPanelPressed("IDMSG_Add")) {
    entries.push_back(MessageEntry());
    selectedEntry = static_cast<int>(entries.size()) - 1;
    RefreshPanelList();
  } else if (IsPanelPressed("IDMSG_Del")) {
    // The index may be -1 or out of range, and erasing there would be undefined. The selection is
    // dropped either way, so a second press doesn't delete the neighbour that moved up.
    if (HasSelection()) entries.erase(entries.begin() + selectedEntry);
    selectedEntry = -1;
    RefreshPanelList();
  } else if (g_GuiRoot.IsEvent("IDMSG_MList", kSelectionChanged)) {
    selectedEntry = g_GuiRoot.GetSelectionById("IDMSG_MList");
    RefreshPanelList();
  } else if (IsPanelPressed("IDMSG_Tx") && HasSelection()) {
    MessageEntry& entry = entries[selectedEntry];
    // Without a chosen file the entry keeps its texture and the panel is left alone.
    if (!ChoosePanelFile(entry.picture)) return;
    entry.texture = LoadFileTexture(entry.picture);
    RefreshPanelList();
  }
}

void Messages::OpenPanel(int show) {
  ShowNodePanel("IDD_Messages", show);
  for (const PlaceField& field : kPlaceFields)
    g_GuiRoot.SetStyleById(field.widget, EditBox::kUnsignedDecimal);
  RefreshPanelList();
}

void Messages::ReadPanel() {
  if (!HasSelection()) return;
  // The .* operator binds more loosely than the dot, so field.member is read first and then
  // applied to the selected entry.
  for (const PlaceField& field : kPlaceFields)
    ReadEditedNumber(field.widget, entries[selectedEntry].*field.member);
}

void Messages::BeginPlay() {
  PickEntry();
  // With alpha at 0 the first picture stays hidden for DelayToShow before it begins to fade in.
  phase = Waiting;
  timer = DelayToShow;
  alpha = 0.0f;
}

void Messages::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* Messages::GetDescriptor() { return &type; }

void Messages::DrawEntry(int index, float shown) {
  // Also covers an empty list, where PickEntry leaves current at 0, and a selection of -1.
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  const MessageEntry& entry = entries[index];
  WidgetQuad::BeginPictures();
  // The place is passed as a fraction of the 1024 x 768 layout: x = 200 becomes about 0.195 and y
  // = 200 about 0.26. The shift is done before the OR, so alpha fills the top byte over plain
  // white: 1 gives 0xFFFFFFFF and 0 gives 0x00FFFFFF.
  quad.Draw(entry.texture, entry.x / kScreenWidth, entry.y / kScreenHeight, entry.w / kScreenWidth,
            entry.h / kScreenHeight, ClampedColourByte(shown * 255.0f) << 24 | 0xFFFFFF);
  WidgetQuad::EndPictures();
}

void Messages::RefreshPanelList() {
  g_GuiRoot.ClearItemsById("IDMSG_MList");
  for (size_t i = 0; i < entries.size(); ++i) {
    char number[16];
    // Entries are listed by their index from 0, so the list's selection can be used as
    // selectedEntry directly.
    snprintf(number, sizeof number, "%i", static_cast<int>(i));
    g_GuiRoot.AddItemById("IDMSG_MList", number);
  }
  const bool chosen = HasSelection();
  g_GuiRoot.SetSelectionById("IDMSG_MList", chosen ? selectedEntry : -1);
  g_GuiRoot.SetTextById("IDMSG_Tx", chosen ? entries[selectedEntry].picture.fileName : "");
  for (const PlaceField& field : kPlaceFields) {
    if (chosen) {
      ShowPanelNumber(field.widget, entries[selectedEntry].*field.member);
    } else {
      g_GuiRoot.SetTextById(field.widget, "");
    }
  }
}

// A fresh 15-bit draw; it may pick the same entry again.
void Messages::PickEntry() {
  const float draw = static_cast<float>(CrtRand()) / static_cast<float>(CRT_RAND_MAX);
  // The draw can be exactly 1, which without the 0.99 would give an index one past the end. With 4
  // entries, 1 gives 3.96 and so 3, and 0.5 gives 1.98 and so 1.
  current = static_cast<int>(draw * static_cast<float>(entries.size()) * 0.99f);
}

bool Messages::HasSelection() const {
  return selectedEntry >= 0 && selectedEntry < static_cast<int>(entries.size());
}

bool Messages::StepFade(float dt) {
  // Written as a negated test so that a NaN also ends the fade at once; it keeps the division
  // below from meeting 0 too.
  if (!(FideTime > 0.0f)) return true;
  // Dividing by FideTime turns time into a share of the fade: with 1.5, a dt of 0.03 takes 0.02
  // off the timer, so alpha moves by 0.02.
  timer -= dt / FideTime;
  return timer < 0.0f;
}
