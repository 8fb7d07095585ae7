// The parameter table's editor panel: its rollouts, the values shown in
// them and the user's edits taken back into the shown node.
#include <cstdio>
#include <cstring>

#include "engine/files/FileDialogs.h"
#include "engine/render/RenderDevice.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "gui/RollOut.h"
#include "gui/Static.h"
#include "scene/FileParam.h"
#include "scene/ParamTable.h"
#include "scene/RolloutLayout.h"
#include "scene/SceneNode.h"

namespace {

using namespace RolloutLayout;

// The start folder of a file row's dialog, below the working folder.
const char* const FileStartFolder = "\\Data\\";

// At most size - 1 characters of the text.
void CopyText(char* target, size_t size, const char* text) {
  // Stopping at size - 1 leaves room for the terminator: 300 characters into 256 bytes keep 255.
  // The size must be at least 1 and the text not null.
  const size_t length = strnlen(text, size - 1);
  memcpy(target, text, length);
  target[length] = '\0';
}

}  // namespace

// With a null node the base BindAll clears every row's pointer; the loops in the callers then skip
// all rows and never reach the null owner_.
void ParamTable::BindTo(SceneNode* node) {
  SetOwner(node);
  BindAll();
}

// The panel is looked up once and each widget set up as it is made: a
// table builds many widgets into a tree that holds every panel before it.
void ParamTable::BuildRollouts(const char* panelId) {
  if (!panelId || !panelId[0]) return;
  BaseWidget* panel = g_GuiRoot.FindWidget(panelId);
  // BuildRollout takes at least the row it is given, so the loop always advances. Groups A, A, B
  // give calls with first = 0 and 2; a group that returns after another one gets a second rollout.
  for (int first = 0; first < RowCount();) first = BuildRollout(panel, panelId, first);
}

int ParamTable::BuildRollout(BaseWidget* panel, const char* panelId, int first) {
  char rolloutId[BaseWidget::IdLength];
  snprintf(rolloutId, sizeof rolloutId, "rollout_%s%i", panelId, first);
  // The starting height is reckoned from the whole table and replaced below, once the length of
  // this run is known.
  BaseWidget* rollout = g_GuiRoot.AddWidgetTo<RollOut>(panel, rolloutId, 0, 0, RolloutWidth,
                                                       RowCount() * 30.0f + 40.0f, WithListener);
  if (rollout) rollout->SetText(rows_[first].group);
  int row = first;
  // row counts over the table and keeps the ids distinct, while k restarts at 0 so that each
  // rollout lays out its rows from the top.
  for (int k = 0; row < RowCount() && strcmp(rows_[row].group, rows_[first].group) == 0; ++row, ++k) {
    // Two ids per row, counted over the whole table: the label's, then the value's.
    char labelId[BaseWidget::IdLength];
    // Row 3 gets the numbers 6 for its label and 7 for its value.
    snprintf(labelId, sizeof labelId, "rollout_widget_%s%i", panelId, 2 * row);
    BaseWidget* label = g_GuiRoot.AddWidgetTo<Static>(rollout, labelId, LabelX, k * RowStep + 2.0f,
                                                      WidgetWidth, WidgetHeight, WithListener);
    if (label) label->SetText(rows_[row].name);
    // Must be stored before AddValueWidget, which takes the widget's id from the row.
    snprintf(rows_[row].widgetId, sizeof rows_[row].widgetId, "rollout_widget_%s%i", panelId, 2 * row + 1);
    AddValueWidget(rollout, rows_[row], k * RowStep);
  }
  // One step more than there are rows: first = 2 and row = 5 are three rows and give four steps.
  if (rollout) rollout->SetHeight((row - first + 1) * RowStep);
  return row;
}

void ParamTable::AddValueWidget(BaseWidget* rollout, const ParamRecord& row, float y) {
  const char* id = row.widgetId;
  BaseWidget* value = nullptr;
  switch (row.kind) {
    case ParamBool:
      g_GuiRoot.AddWidgetTo<CheckBox>(rollout, id, ValueX, y, WidgetWidth, WidgetHeight, WithListener);
      break;
    case ParamInt:
    case ParamFloat:
    case ParamString:
      value = g_GuiRoot.AddWidgetTo<EditBox>(rollout, id, ValueX, y, WidgetWidth, WidgetHeight, WithListener);
      if (!value) break;
      value->SetText("0");
      if (row.kind == ParamInt) value->SetStyle(EditBox::kUnsignedInteger);
      if (row.kind == ParamFloat) value->SetStyle(EditBox::kSignedDecimal);
      break;
    case ParamColor:
      value = g_GuiRoot.AddWidgetTo<Static>(rollout, id, ValueX, y, WidgetWidth, WidgetHeight, WithListener);
      if (value) value->SetShowImage(true);
      break;
    case ParamFile:
      value = g_GuiRoot.AddWidgetTo<Button>(rollout, id, ValueX, y, WidgetWidth, WidgetHeight, WithListener);
      if (value) value->SetCenterText(true);
      break;
    default:
      break;
  }
}

void ParamTable::UpdateWidgets(SceneNode* shown) {
  BindTo(shown);
  for (const ParamRecord& row : rows_) {
    // The widget id stays empty until BuildRollouts has run, so before that nothing is shown.
    if (row.value && row.widgetId[0]) ShowRow(row);
  }
}

void ParamTable::ShowRow(const ParamRecord& row) {
  // Room for any finite float: the largest has 39 digits before the point, 45 characters with
  // sign, point and four decimals.
  char text[64];
  switch (row.kind) {
    case ParamBool:
      g_GuiRoot.SetCheckedById(row.widgetId, *static_cast<const bool*>(row.value) ? 1 : 0);
      break;
    case ParamInt:
      snprintf(text, sizeof text, "%i", *static_cast<const int*>(row.value));
      g_GuiRoot.SetTextById(row.widgetId, text);
      break;
    case ParamFloat:
      snprintf(text, sizeof text, "%4.4f", *static_cast<const float*>(row.value));
      g_GuiRoot.SetTextById(row.widgetId, text);
      break;
    case ParamString:
      g_GuiRoot.SetTextById(row.widgetId, static_cast<const char*>(row.value));
      break;
    case ParamColor: {
      const float* channels = static_cast<const float*>(row.value);
      g_GuiRoot.SetColorById(row.widgetId, channels[0], channels[1], channels[2], channels[3]);
      break;
    }
    case ParamFile:
      g_GuiRoot.SetTextById(row.widgetId, static_cast<const FileParam*>(row.value)->fileName);
      break;
    default:
      break;
  }
}

void ParamTable::HandleWidgetEvents(SceneNode* shown) {
  BindTo(shown);
  for (ParamRecord& row : rows_) {
    if (!row.value || !row.widgetId[0]) continue;
    // At most one event is taken per row and step, with Enter before a double click and that
    // before a click. Enter and click apply the properties whatever the row's kind, even when the
    // row took nothing from the event.
    if (g_GuiRoot.IsEvent(row.widgetId, EnterEvent)) {
      TakeText(row);
      owner_->ApplyProperties();
    } else if (g_GuiRoot.IsEvent(row.widgetId, DoubleClickEvent)) {
      if (row.kind == ParamColor) PickColor(row);
    } else if (g_GuiRoot.IsEvent(row.widgetId, ClickEvent)) {
      TakeClick(row);
      owner_->ApplyProperties();
    }
    if (row.kind == ParamColor) ShowRow(row);
  }
}

// The picker writes into the row's four floats while it is open.
void ParamTable::PickColor(const ParamRecord& row) {
  float* channels = static_cast<float*>(row.value);
  // These floats are the node's own members, so the node must outlive the open picker. Binding the
  // table to another node does not redirect the picker.
  g_GuiRoot.OpenColorPicker(channels[0], channels[1], channels[2], channels[3]);
}

// Text that does not parse as a number gives 0.
void ParamTable::TakeText(const ParamRecord& row) {
  const char* text = g_GuiRoot.GetTextById(row.widgetId);
  if (row.kind == ParamInt) {
    int* value = static_cast<int*>(row.value);
    // "%i" takes the base from the prefix, so "0x10" gives 16 and "010" gives 8.
    if (sscanf(text, "%i", value) != 1) *value = 0;
  } else if (row.kind == ParamFloat) {
    float* value = static_cast<float*>(row.value);
    if (sscanf(text, "%f", value) != 1) *value = 0.0f;
  } else if (row.kind == ParamString) {
    // 256 is the size of a ParamString member, the same bound ReadRow uses.
    CopyText(static_cast<char*>(row.value), 256, text);
  }
}

void ParamTable::TakeClick(ParamRecord& row) {
  if (row.kind == ParamBool) {
    *static_cast<bool*>(row.value) = g_GuiRoot.GetCheckedById(row.widgetId) != 0;
  } else if (row.kind == ParamFile) {
    ChooseFile(row);
  }
}

// The dialog's answer is cut to the record's fields.
void ParamTable::ChooseFile(ParamRecord& row) {
  FileParam* file = static_cast<FileParam*>(row.value);
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  // The dialog works on copies in buffers of its own size, so a long answer cannot overrun the
  // record's fields, and a false result leaves the record as it was.
  char fileName[kFileDialogBufferSize];
  char folder[kFileDialogBufferSize];
  CopyText(fileName, sizeof fileName, file->fileName);
  CopyText(folder, sizeof folder, file->folder);
  if (!ShowOpenFileDialog(fileName, folder, FileStartFolder, file->filter, g_RenderDevice.focusWindow))
    return;
  CopyText(file->fileName, sizeof file->fileName, fileName);
  CopyText(file->folder, sizeof file->folder, folder);
  // The button is updated here because HandleWidgetEvents shows only colour rows again.
  g_GuiRoot.SetTextById(row.widgetId, file->fileName);
}
