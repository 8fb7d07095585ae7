// The billboards' editing panel and their editor mouse: the texture, the
// two flags, the power at play start, and the entries added, deleted,
// stepped through, picked on the scene and copied by a Shift-drag.

#include "engine/input/InputDevice.h"
#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "nodes/objects/BillBoards.h"
#include "nodes/objects/PanelHelpers.h"
#include "scene/EditorGui.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/TransformGizmo.h"

namespace {

const char kPicture[] = "IDBBS_Tex";
const char kLoad[] = "IDBBS_Load";
const char kSize[] = "IDBBS_Sz";
const char kPower[] = "IDBBS_Power";
const char kUseAlpha[] = "IDBBS_UseAlpha";
const char kLockY[] = "IDBBS_YLocked";
const char kApply[] = "IDBBS_Apply";
const char kAdd[] = "IDBBS_Add";
const char kDelete[] = "IDBBS_Del";
const char kPrevious[] = "IDBBS_Prev";
const char kNext[] = "IDBBS_Next";
const char kPowerSlider[] = "IDBBS_Alpha";
const int kSliderEvent = 8;
// The slider's steps per unit of power.
const float kPowerSteps = 100.0f;
// DirectInput's scan codes of the two Shift keys.
const int kLeftShift = 42, kRightShift = 54;

// The number in an edited field ("%f"); a text that is no number keeps
// `value`.
void ReadNumber(const char* widgetId, float& value) { ReadEditedNumber(widgetId, value, value); }

// Either key counts, so a copy drag works with the left or the right Shift.
bool ShiftHeld() {
  return g_InputDevice.IsKeyDown(kLeftShift, InputDevice::kKeyHeld) ||
         g_InputDevice.IsKeyDown(kRightShift, InputDevice::kKeyHeld);
}

}  // namespace

// The buttons are tested one by one with no else between them, so an event matching one doesn't
// stop the later tests. The && keeps ChooseTexture from running until the load button is pressed;
// when it returns false, the texture, the picture and the caption all stay as they were.
void BillBoards::OnPanelEvent() {
  if (IsPanelPressed(kLoad) && ChooseTexture(TexName, sizeof TexName)) {
    LoadTexture();
    g_GuiRoot.SetImageById(kPicture, texture);
    g_GuiRoot.SetTextById(kLoad, TexName);
  }
  if (IsPanelPressed(kApply)) ApplyEntryToAll();
  if (IsPanelPressed(kAdd)) AddEntry();
  if (IsPanelPressed(kDelete)) DeleteEntry();
  // Both flags are flipped on a press and not read back from the buttons. OpenPanel sets the
  // buttons from the flags, which makes the two start out in agreement.
  if (IsPanelPressed(kLockY)) bLockYAxis = !bLockYAxis;
  if (IsPanelPressed(kUseAlpha)) bUseAlpha = !bUseAlpha;
  if (IsPanelPressed(kPrevious)) SelectBeside(-1);
  if (IsPanelPressed(kNext)) SelectBeside(1);
  // A slider value of 150 gives a power of 1.5. The result goes to the power at play start, and
  // ReadPanel then carries it into overallPower.
  if (g_GuiRoot.IsEvent(kPowerSlider, kSliderEvent))
    init_overall_power = static_cast<float>(g_GuiRoot.GetValueById(kPowerSlider)) / kPowerSteps;
}

// Hiding returns before any widget is filled. Showing fills them afresh from the node, except that
// ShowEntry leaves the size and power fields untouched when no entry is selected.
void BillBoards::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(GetDescriptor()->GetDialogId(), show != 0);
  if (!show) return;
  g_GuiRoot.SetImageById(kPicture, texture);
  g_GuiRoot.SetTextById(kLoad, TexName);
  g_GuiRoot.SetStyleById(kSize, EditBox::kUnsignedDecimal);
  g_GuiRoot.SetStyleById(kPower, EditBox::kUnsignedDecimal);
  g_GuiRoot.SetStyleById(kUseAlpha, Button::kTextToggle);
  g_GuiRoot.SetStyleById(kLockY, Button::kTextToggle);
  g_GuiRoot.SetCheckedById(kUseAlpha, bUseAlpha ? 1 : 0);
  g_GuiRoot.SetCheckedById(kLockY, bLockYAxis ? 1 : 0);
  ShowEntry();
}

// overallPower is overwritten here, so a value left by a ramp gives way to the power at play
// start. The slider is written back from the same member: 0.5 goes in as 0.5 x 100 = 50 before
// SliderPosition converts it.
void BillBoards::ReadPanel() {
  overallPower = init_overall_power;
  if (HasSelection()) {
    ReadNumber(kSize, entries[selectedEntry].size);
    ReadNumber(kPower, entries[selectedEntry].power);
  }
  g_GuiRoot.SetValueById(kPowerSlider, SliderPosition(init_overall_power * kPowerSteps));
}

// copyDragging is a latch: the first step of a drag with Shift held makes the copy, and later
// steps of that drag find it set. DuplicateEntry selects the copy, so the rest of the drag moves
// the copy and the source entry stays behind.
void BillBoards::OnEditorMouse(const MouseStep& step) {
  EditorGui& gui = EditorGui::Current();
  const bool leftDown = g_InputDevice.IsMouseButtonDown(0);
  const bool overGui = gui.IsMouseOverGui(step);
  const bool dragging = gizmo && gizmo->IsDragging();
  if (dragging && leftDown && !overGui) {
    if (ShiftHeld() && !copyDragging) {
      copyDragging = true;
      DuplicateEntry();
    }
  } else if (!overGui) {
    // Cleared only while the cursor is off the GUI. A drag that crosses a panel keeps the latch
    // and makes no second copy when it comes back.
    copyDragging = false;
  }
  // Picking waits until no drag is running, otherwise grabbing the gizmo could change the
  // selection under it. A miss selects no entry, so the gizmo has to be synced after either
  // result.
  if (leftDown && gui.LastEventCode() == 0 && !dragging && !overGui && selected) {
    PickEntry(step.x, step.y);
    SyncGizmo();
  }
}

void BillBoards::ShowEntry() {
  if (!HasSelection()) return;
  ShowPanelNumber(kSize, entries[selectedEntry].size);
  ShowPanelNumber(kPower, entries[selectedEntry].power);
}

// Without a selection current is -1, so next gives entry 0 and previous gives the last one. With
// three entries, next from 2 reaches 3 >= 3 and wraps to 0, while previous from 0 gives 2.
void BillBoards::SelectBeside(int step) {
  const int count = static_cast<int>(entries.size());
  if (count == 0) return;
  const int current = HasSelection() ? selectedEntry : -1;
  if (step > 0) {
    selectedEntry = current + 1 >= count ? 0 : current + 1;
  } else {
    selectedEntry = current <= 0 ? count - 1 : current - 1;
  }
  SyncGizmo();
  ShowEntry();
}

// Only size and power are spread; places and flicker state stay each entry's own.
void BillBoards::ApplyEntryToAll() {
  if (!HasSelection()) return;
  const BillBoard chosen = entries[selectedEntry];
  for (BillBoard& entry : entries) {
    entry.size = chosen.size;
    entry.power = chosen.power;
  }
}
