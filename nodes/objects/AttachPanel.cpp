// The attachment's editing panel: the target and locator lists, the
// size-follow toggle and the offset reset.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/assets/EmdMesh.h"
#include "engine/assets/ModelManager.h"
#include "engine/input/InputDevice.h"
#include "gui/Button.h"
#include "gui/GuiRoot.h"
#include "nodes/objects/Attach.h"
#include "nodes/objects/Model.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NamedGroups.h"
#include "scene/NodePanel.h"

namespace {

// The groups FindTarget searches, in the same order; a group listed here alone would offer targets
// the search cannot find.
const char* const kTargetGroups[] = {"Model", "CameraTrack", "StaticCamera"};
const char kNameList[] = "IDGFAttName";
const char kLocatorList[] = "IDGFAttLoc";
const char kSizeToggle[] = "IDGFAttAttachSize";
const char kResetButton[] = "IDGFAttResetOffset";
const int kSelectionEvent = 10;
// DirectInput's scan code of the H key.
const int kResetKey = 35;

// An H typed into a text field (the node's name, say) is no reset.
bool ResetKeyStruck() {
  const bool typing = FocusedWidget && std::strcmp(FocusedWidget->GetTypeName(), "EditBox") == 0;
  return !typing && g_InputDevice.IsKeyDown(kResetKey, InputDevice::kKeyStruck);
}

}  // namespace

void Attach::OnPanelEvent() {
  if (ResetKeyStruck() || IsPanelPressed(kResetButton)) {
    D3DXMatrixIdentity(&Offset);
    // Brings the gizmo to the reset place, so that a later drag does not start from the old one.
    SyncGizmo();
  }
  if (IsPanelPressed(kSizeToggle)) AttachSize = !AttachSize;
  if (g_GuiRoot.IsEvent(kNameList, kSelectionEvent)) ChooseTarget();
  if (g_GuiRoot.IsEvent(kLocatorList, kSelectionEvent)) ChooseLocator();
}

void Attach::OpenPanel(int show) {
  // Done first because the update switch and both lists below work on the target found here.
  if (!TargetStillThere()) FindTarget();
  // Runs on hiding too, which is when the target gets its updates back.
  SetTargetUpdates(show == 0);
  g_GuiRoot.SetVisibleById(GetDescriptor()->GetDialogId(), show != 0);
  if (!show) return;
  FillTargetList();
  FillLocatorList();
  g_GuiRoot.SetStyleById(kSizeToggle, Button::kTextToggle);
}

void Attach::ReadPanel() { g_GuiRoot.SetCheckedById(kSizeToggle, AttachSize ? 1 : 0); }

void Attach::SetTargetUpdates(bool enabled) {
  // The membership test comes before the call because the pointer may outlive the node.
  if (TargetStillThere()) target->SetUpdateEnabled(enabled);
}

// Solves Offset x frame = the owner's transform for Offset, so the next Update puts the owner
// where it already is. An owner at x = 5 and an unturned frame at x = 2 give an offset of 3. A
// frame without an inverse changes nothing.
void Attach::KeepOwnerPlace() {
  if (!parent || !target) return;
  D3DXMATRIX frame, inverse;
  GetFrameMatrix(frame);
  if (!D3DXMatrixInverse(&inverse, nullptr, &frame)) return;
  D3DXMATRIX placed = parent->rotation;
  placed._41 = parent->x;
  placed._42 = parent->y;
  placed._43 = parent->z;
  D3DXMatrixMultiply(&Offset, &placed, &inverse);
}

// Nodes the search would pass over (the owner's own Name) are not offered.
void Attach::FillTargetList() {
  g_GuiRoot.ClearItemsById(kNameList);
  if (!parent) return;
  int row = 0, chosen = -1;
  for (const char* name : kTargetGroups) {
    NamedGroup* group = NamedGroups::Instance().Find(name);
    if (!group) continue;
    for (SceneNode* member : group->members) {
      if (strcasecmp(member->Name, parent->Name) == 0) continue;
      g_GuiRoot.AddItemById(kNameList, member->Name);
      if (chosen == -1 && std::strcmp(member->Name, AttachName) == 0) chosen = row;
      // Counts the offered nodes alone, so it agrees with the list's own rows after a skipped one.
      ++row;
    }
  }
  g_GuiRoot.SetSelectionById(kNameList, chosen);
}

void Attach::FillLocatorList() {
  g_GuiRoot.ClearItemsById(kLocatorList);
  if (!target || !targetIsModel) return;
  EmdMesh* mesh = g_ModelManager.GetMesh(static_cast<Model*>(target)->handle);
  if (!mesh) return;
  // Locators are added in mesh order, so a row number is the locator's index, and ChooseLocator
  // stores it unchanged.
  for (const EmdBone& locator : mesh->locators) g_GuiRoot.AddItemById(kLocatorList, locator.name);
  g_GuiRoot.SetSelectionById(kLocatorList, LocatorIndex);
}

// The target given up gets its updates back; the new one holds still.
void Attach::ChooseTarget() {
  SetTargetUpdates(true);
  const int row = g_GuiRoot.GetSelectionById(kNameList);
  // No selection gives an empty name, with which FindTarget finds nothing; a name over 127
  // characters is cut.
  snprintf(AttachName, sizeof AttachName, "%s", row >= 0 ? g_GuiRoot.GetItemById(kNameList, row) : "");
  FindTarget();
  // The old index belonged to the former target's mesh. It is dropped before the list is filled
  // and the offset solved, so both use the new target's own frame.
  LocatorIndex = -1;
  FillLocatorList();
  SetTargetUpdates(false);
  KeepOwnerPlace();
  SyncGizmo();
}

void Attach::ChooseLocator() {
  LocatorIndex = g_GuiRoot.GetSelectionById(kLocatorList);
  KeepOwnerPlace();
  SyncGizmo();
}
