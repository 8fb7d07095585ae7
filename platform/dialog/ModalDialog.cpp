/*
 * Runs a modal dialog on GTK. The template resource becomes a description string, the controls are
 * built from it and tied to a new dialog handle, and GTK's main loop is then turned one iteration
 * at a time until the controls have ended. A map from handle to controls lets a dialog opened from
 * another find its owner's window.
 */
#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>

#include "platform/dialog/Dialog.h"
#include "platform/dialog/GtkDialogControls.h"
#include "platform/dialog/GtkStart.h"

namespace {

std::map<HWND, GtkDialogControls*>& OpenDialogs() {
  static std::map<HWND, GtkDialogControls*> dialogs;
  return dialogs;
}

bool ReadTemplate(const char* templateName, std::string* description) {
  HRSRC resource = FindResourceA(nullptr, templateName, "DIALOG");
  const void* bytes = resource ? LockResource(LoadResource(nullptr, resource)) : nullptr;
  if (!bytes) return false;
  description->assign(static_cast<const char*>(bytes), SizeofResource(nullptr, resource));
  return true;
}

}  // namespace

INT_PTR DialogBoxParamA(HMODULE, const char* templateName, HWND owner, DLGPROC procedure, LPARAM param) {
  std::string description;
  if (!procedure || !ReadTemplate(templateName, &description) || !StartGtk()) return -1;
  std::unique_ptr<GtkDialogControls> controls(GtkDialogControls::Build(description));
  if (!controls) return -1;
  HWND dialog = CreateDialogHandle(controls.get(), procedure);
  OpenDialogs()[dialog] = controls.get();
  auto ownerDialog = OpenDialogs().find(owner);
  controls->Start(dialog, ownerDialog == OpenDialogs().end() ? nullptr : ownerDialog->second->Window());
  SendDialogMessageA(dialog, WM_INITDIALOG, 0, param);
  // The procedure may already end the dialog during WM_INITDIALOG; this show and the loop below
  // are then skipped.
  if (!controls->Ended()) gtk_widget_show(GTK_WIDGET(controls->Window()));
  TerminationWatch watch([&controls] { controls->Cancel(); });
  while (!controls->Ended()) gtk_main_iteration();
  INT_PTR result = controls->Result();
  OpenDialogs().erase(dialog);
  DestroyDialogHandle(dialog);
  return result;
}
