// The root's two built-in modal dialogs: made once by Init, opened for a
// caller's colour or text buffer, and closed by their Ok and Cancel buttons
// in the input step that reports them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/ColorPickerWindow.h"
#include "gui/EditBoxWindow.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"

namespace {

const char* const kColorPickerId = "IDD_ColorPicker";
const char* const kEditBoxWindowId = "IDD_EditBoxWin";
const char* const kPromptEditBoxId = "IDD_EBW_EDITBOX";
const float kColorPickerX = 250.0f;
const float kColorPickerY = 150.0f;
const int kChannels = 4;
// The order is red, green, blue, alpha, and the index is shared with keptColour and colourTargets,
// so all three must be kept in step.
const char* const kChannelFields[kChannels] = {"IDD_CPKR_R", "IDD_CPKR_G", "IDD_CPKR_B", "IDD_CPKR_A"};
// A long, so that std::min and std::max see the same type as the result of strtol.
const long kChannelMaximum = 255;

// 0..1, and 0 for a value that is not a number.
float Clamp01(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

// A field's number as a channel value: 0..255 (kept so) over 255.
float ChannelFromText(const char* text) {
  // "128" gives 128 / 255, about 0.502; "300" is held at 255 and gives 1, "-5" gives 0, and text
  // without a leading number counts as 0.
  long value = strtol(text, nullptr, 10);
  return static_cast<float>(std::min(std::max(value, 0L), kChannelMaximum)) / kChannelMaximum;
}

// The picker takes the colour exactly, its hue, saturation and lightness
// following from it, so a colour given and taken back is the same.
void GiveColour(ColorPickerWindow* picker, const float (&channels)[kChannels]) {
  picker->Red = channels[0];
  picker->Green = channels[1];
  picker->Blue = channels[2];
  picker->Alpha = channels[3];
  picker->RgbToHsl();
  // Written a second time so that the exact values stand, whatever the conversion leaves in them.
  picker->Red = channels[0];
  picker->Green = channels[1];
  picker->Blue = channels[2];
}

// A field's number after Enter becomes its channel.
void TakeChannel(ColorPickerWindow* picker, int channel, float value) {
  // All four channels go through GiveColour again, so hue, saturation and lightness follow the
  // edited one. Channel 1 set to 0.5 turns (1, 0, 0, 1) into (1, 0.5, 0, 1).
  float channels[kChannels] = {picker->Red, picker->Green, picker->Blue, picker->Alpha};
  channels[channel] = value;
  GiveColour(picker, channels);
}

}  // namespace

void GuiRoot::CreateDialogs() {
  BaseWidget* picker = new ColorPickerWindow();
  AddChild(picker);
  picker->SetId(kColorPickerId);
  picker->ApplySkin(&skin);
  picker->SetPos(kColorPickerX, kColorPickerY);
  picker->SetText("");
  picker->Hide();
  picker->SetListener(&g_GuiListener);
  picker->SetActive(true);
  // The prompt gets no position here because OpenEditBoxWindow centres it each time it opens.
  BaseWidget* prompt = new EditBoxWindow();
  AddChild(prompt);
  prompt->SetId(kEditBoxWindowId);
  prompt->ApplySkin(&skin);
  prompt->SetText("");
  prompt->Hide();
  prompt->SetListener(&g_GuiListener);
  prompt->SetActive(true);
}

// The four variables must stay alive until the dialog closes, since their addresses are kept and
// written through in later steps.
void GuiRoot::OpenColorPicker(float& red, float& green, float& blue, float& alpha) {
  ColorPickerWindow* picker = dynamic_cast<ColorPickerWindow*>(FindById(kColorPickerId));
  if (!picker) {
    NoteMissingId(kColorPickerId);
    return;
  }
  float* targets[kChannels] = {&red, &green, &blue, &alpha};
  for (int i = 0; i < kChannels; ++i) {
    // Kept before clamping, so Cancel restores even a value outside 0..1. A red of 1.7 is shown as
    // 1 and written back as 1 while the picker is open, then returns to 1.7 on Cancel.
    keptColour[i] = *targets[i];
    colourTargets[i] = targets[i];
  }
  modalMode = ColorPickerOpen;
  picker->Show();
  GiveColour(picker, {Clamp01(red), Clamp01(green), Clamp01(blue), Clamp01(alpha)});
  CenterOnScreenById(kColorPickerId);
  SetModalById(kColorPickerId, true);
}

void GuiRoot::UpdateColorPicker() {
  ColorPickerWindow* picker = dynamic_cast<ColorPickerWindow*>(FindById(kColorPickerId));
  // If the picker was deleted while open, the mode is dropped, or IsDialogOpen would go on
  // answering true for a dialog that is gone.
  if (!picker) {
    modalMode = NoModalDialog;
    return;
  }
  // Typed numbers are taken before the colour is written out, so the caller has the new value in
  // the same step.
  for (int i = 0; i < kChannels; ++i) {
    if (IsEvent(kChannelFields[i], kEventEnter))
      TakeChannel(picker, i, ChannelFromText(GetTextById(kChannelFields[i])));
  }
  const float current[kChannels] = {picker->Red, picker->Green, picker->Blue, picker->Alpha};
  for (int i = 0; i < kChannels; ++i) {
    if (colourTargets[i]) *colourTargets[i] = current[i];
  }
  if (IsPressed("IDD_CPKR_OK")) {
    CloseDialog(kColorPickerId);
  } else if (IsPressed("IDD_CPKR_CANCEL")) {
    // This undoes the write made just above in this very step, as well as those of earlier steps.
    for (int i = 0; i < kChannels; ++i) {
      if (colourTargets[i]) *colourTargets[i] = keptColour[i];
    }
    CloseDialog(kColorPickerId);
  }
}

void GuiRoot::OpenEditBoxWindow(const char* caption, char* buffer, size_t bufferSize, int editStyle) {
  if (!FindById(kEditBoxWindowId)) {
    NoteMissingId(kEditBoxWindowId);
    return;
  }
  // The buffer is kept by address and must outlive the dialog. A null buffer gets size 0, which
  // makes Ok skip the copy.
  textTarget = buffer;
  textTargetSize = buffer ? bufferSize : 0;
  modalMode = EditBoxWindowOpen;
  SetVisibleById(kEditBoxWindowId, true);
  SetTextById(kEditBoxWindowId, caption ? caption : "");
  // The read is bounded by bufferSize, so a buffer filled to the end without a terminating zero is
  // not read past; the temporary string supplies the zero.
  SetTextById(kPromptEditBoxId,
              std::string(buffer ? buffer : "", buffer ? strnlen(buffer, bufferSize) : 0).c_str());
  SetStyleById(kPromptEditBoxId, editStyle);
  CenterOnScreenById(kEditBoxWindowId);
  SetModalById(kEditBoxWindowId, true);
}

void GuiRoot::UpdateEditBoxWindow() {
  if (!FindById(kEditBoxWindowId)) {
    modalMode = NoModalDialog;
  } else if (IsPressed("IDD_EBW_OK")) {
    CloseDialog(kEditBoxWindowId);
    // The hidden dialog still holds its text. With a size of 8, "abcdefghij" arrives as "abcdefg"
    // and the zero.
    if (textTargetSize > 0) snprintf(textTarget, textTargetSize, "%s", GetTextById(kPromptEditBoxId));
    // Recorded last, it replaces the button's own event, so callers polling the dialog's id see
    // the acceptance until another event or the next input step.
    RecordEvent(kEditBoxWindowId, kEventEditBoxAccepted);
  } else if (IsPressed("IDD_EBW_CANCEL")) {
    CloseDialog(kEditBoxWindowId);
  }
}

void GuiRoot::UpdateModalDialog() {
  if (modalMode == ColorPickerOpen) UpdateColorPicker();
  if (modalMode == EditBoxWindowOpen) UpdateEditBoxWindow();
}

bool GuiRoot::IsPressed(const char* buttonId) {
  // The record holds one event, so Ok and Cancel cannot both count as pressed in one look.
  return IsEvent(buttonId, kEventLeftRelease) || IsEvent(buttonId, kEventEnter);
}

// Reverses the opening steps: hidden, mode cleared, capture released. The window itself is kept
// for the next opening.
void GuiRoot::CloseDialog(const char* dialogId) {
  SetVisibleById(dialogId, false);
  modalMode = NoModalDialog;
  SetModalById(dialogId, false);
}
