/*
 * Asks for a new password in two hidden entries and hands it to the store once both agree. The
 * dialog stays open after a mismatch or a failed write, so the user can try again; it ends when a
 * write succeeds or with a response other than OK.
 */
#include <gtk/gtk.h>

#include <cstring>

#include "platform/dialog/GtkStart.h"
#include "platform/password/Password.h"

namespace {

const DWORD kStored = 0, kNotStored = 1;

GtkWidget* AddEntry(GtkGrid* grid, int row, const char* label) {
  GtkWidget* text = gtk_label_new(label);
  gtk_widget_set_halign(text, GTK_ALIGN_START);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
  // Enter in either entry acts as the dialog's default response, which PwdChangePasswordA sets to
  // OK.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_grid_attach(grid, text, 0, row, 1, 1);
  gtk_grid_attach(grid, entry, 1, row, 1, 1);
  return entry;
}

void Complain(GtkWindow* owner, const char* text) {
  // The text goes through "%s" so that a percent sign in it is not read as a format.
  GtkWidget* box =
      gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", text);
  RunGtkDialog(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

}  // namespace

DWORD PwdChangePasswordA(const char* keyName, HWND, UINT, UINT) {
  if (!StartGtk()) return kNotStored;
  GtkWidget* dialog = gtk_dialog_new_with_buttons("Change Password", nullptr, GTK_DIALOG_MODAL, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  GtkWidget* grid = gtk_grid_new();
  gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
  gtk_grid_set_column_spacing(GTK_GRID(grid), 12);
  gtk_container_set_border_width(GTK_CONTAINER(grid), 12);
  GtkWidget* first = AddEntry(GTK_GRID(grid), 0, "New password:");
  GtkWidget* second = AddEntry(GTK_GRID(grid), 1, "Confirm new password:");
  gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid);
  gtk_widget_show_all(dialog);
  // Stays so when the user cancels or closes the window, even after failed attempts.
  DWORD result = kNotStored;
  while (RunGtkDialog(GTK_DIALOG(dialog)) == GTK_RESPONSE_OK) {
    // The entry owns this text, so it has to be used before the dialog is destroyed.
    const char* password = gtk_entry_get_text(GTK_ENTRY(first));
    if (strcmp(password, gtk_entry_get_text(GTK_ENTRY(second))) != 0) {
      Complain(GTK_WINDOW(dialog), "The passwords do not match.");
      continue;
    }
    if (StorePassword(keyName, password)) {
      result = kStored;
      break;
    }
    Complain(GTK_WINDOW(dialog), "The password could not be stored; the old one stays.");
  }
  // The event loop after this lets GTK finish taking the window down before the caller goes on.
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  return result;
}
