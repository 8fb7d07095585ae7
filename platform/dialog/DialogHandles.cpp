/*
 * Puts Win32-style dialog calls on top of the DialogControls interface. CreateDialogHandle
 * registers a heap record whose address is the handle; later calls look that handle up, then
 * either run the dialog procedure or turn the request into a DialogControls call. Control handles
 * are addresses of entries inside the record, so they end with it in DestroyDialogHandle. Unknown
 * handles are answered with zero or null.
 */
#include <map>
#include <memory>
#include <set>

#include "platform/dialog/Dialog.h"

// A dialog handle points at its record; a control handle at one of the
// record's control entries. Both are checked against the live sets.
namespace {

struct DialogRecord;

struct ControlEntry {
  DialogRecord* dialog;
  int id;
};

struct DialogRecord {
  // Borrowed: the record never deletes it, so the controls must outlive the handle.
  DialogControls* controls;
  DLGPROC procedure;
  // Filled on demand by GetDlgItem. Each entry has its own allocation because its address is given
  // out as an HWND and must not move.
  std::map<int, std::unique_ptr<ControlEntry>> items;
};

std::set<DialogRecord*>& Dialogs() {
  static std::set<DialogRecord*> dialogs;
  return dialogs;
}

// Compares addresses without reading through the argument, so a null or already destroyed handle
// just gives null.
DialogRecord* FindDialog(HWND dialog) {
  auto found = Dialogs().find(static_cast<DialogRecord*>(dialog));
  return found == Dialogs().end() ? nullptr : *found;
}

ControlEntry* FindControl(HWND control) {
  for (DialogRecord* record : Dialogs()) {
    for (auto& item : record->items) {
      if (item.second.get() == control) return item.second.get();
    }
  }
  return nullptr;
}

DialogControls* ControlsWith(HWND dialog, int id) {
  DialogRecord* record = FindDialog(dialog);
  return record && record->controls->Has(id) ? record->controls : nullptr;
}

LRESULT ListMessage(DialogControls* controls, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast brings a WPARAM of -1 back to a negative index, which CB_SETCURSEL uses to clear the
  // selection.
  int index = static_cast<int>(wParam);
  switch (message) {
    case CB_RESETCONTENT:
      controls->ClearList(id);
      return 0;
    case CB_ADDSTRING:
      return controls->AddListItem(id, lParam ? reinterpret_cast<const char*>(lParam) : "");
    case CB_SETITEMDATA:
      controls->SetItemData(id, index, lParam);
      return 0;
    case CB_GETITEMDATA:
      return controls->GetItemData(id, index);
    case CB_SETCURSEL:
      controls->SetSelection(id, index);
      return index;
    case CB_GETCURSEL: {
      int selection = controls->GetSelection(id);
      return selection < 0 ? CB_ERR : selection;
    }
    default:
      return 0;
  }
}

LRESULT SliderMessage(DialogControls* controls, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TBM_SETRANGE:
      // One lParam carries both ends, minimum in the low word. The int16_t casts restore the sign:
      // a low word of 0xFFF6 becomes -10, not 65526.
      controls->SetSliderRange(id, static_cast<int16_t>(LOWORD(lParam)),
                               static_cast<int16_t>(HIWORD(lParam)));
      return 0;
    case TBM_SETPOS:
      controls->SetSliderPosition(id, static_cast<int>(lParam));
      return 0;
    case TBM_SETPAGESIZE:
      controls->SetSliderPage(id, static_cast<int>(lParam));
      return 0;
    case TBM_GETPOS:
      return controls->GetSliderPosition(id);
    default:
      return 0;
  }
}

}  // namespace

HWND CreateDialogHandle(DialogControls* controls, DLGPROC procedure) {
  auto* record = new DialogRecord{controls, procedure, {}};
  Dialogs().insert(record);
  return record;
}

void DestroyDialogHandle(HWND dialog) {
  DialogRecord* record = FindDialog(dialog);
  if (!record) return;
  // Leaves the set before the delete, so a lookup never meets a freed record. The control entries
  // are freed along with it.
  Dialogs().erase(record);
  delete record;
}

INT_PTR SendDialogMessageA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogRecord* record = FindDialog(dialog);
  // Runs the procedure directly and returns its result. The record is not touched afterwards, so
  // the procedure may destroy the handle.
  return record ? record->procedure(dialog, message, wParam, lParam) : 0;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  DialogRecord* record = FindDialog(dialog);
  if (!record) return 0;
  // Only passes the result on; the handle stays registered until DestroyDialogHandle.
  record->controls->End(result);
  return 1;
}

HWND GetDlgItem(HWND dialog, int id) {
  DialogRecord* record = FindDialog(dialog);
  if (!record || !record->controls->Has(id)) return nullptr;
  // The first request creates the entry and later ones return the same handle for that id.
  auto& item = record->items[id];
  if (!item) item.reset(new ControlEntry{record, id});
  return item.get();
}

BOOL EnableWindow(HWND control, BOOL enable) {
  ControlEntry* entry = FindControl(control);
  if (!entry) return 0;
  entry->dialog->controls->Enable(entry->id, enable != 0);
  return 1;
}

BOOL ShowWindow(HWND control, int command) {
  ControlEntry* entry = FindControl(control);
  if (!entry) return 0;
  // Every command except SW_HIDE shows the control.
  entry->dialog->controls->Show(entry->id, command != SW_HIDE);
  return 1;
}

BOOL SetWindowTextA(HWND dialog, const char* text) {
  DialogRecord* record = FindDialog(dialog);
  if (!record) return 0;
  record->controls->SetCaption(text ? text : "");
  return 1;
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
  DialogControls* controls = ControlsWith(dialog, id);
  if (!controls) return 0;
  controls->SetText(id, text ? text : "");
  return 1;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  DialogControls* controls = ControlsWith(dialog, id);
  if (!controls) return 0;
  // Any state other than BST_CHECKED clears the check.
  controls->SetCheck(id, check == BST_CHECKED);
  return 1;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  DialogControls* controls = ControlsWith(dialog, id);
  return controls && controls->GetCheck(id) ? BST_CHECKED : BST_UNCHECKED;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogControls* controls = ControlsWith(dialog, id);
  if (!controls) return 0;
  // The message number alone picks the translator. A list message outside this range would reach
  // SliderMessage and return 0, so new ListMessage cases must lie within it.
  if (message >= CB_ADDSTRING && message <= CB_SETITEMDATA)
    return ListMessage(controls, id, message, wParam, lParam);
  return SliderMessage(controls, id, message, wParam, lParam);
}

BOOL GetDlgItemRect(HWND dialog, int id, RECT* rect) {
  DialogControls* controls = ControlsWith(dialog, id);
  return controls && rect && controls->GetRect(id, rect);
}
