#include <gtk/gtk.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dialog/Dialog.h"
#include "platform/dialog/GtkStart.h"
#include "platform/system/System.h"

namespace {

FileDialogRecorder& Recorder() {
  static FileDialogRecorder recorder;
  return recorder;
}

// The extension a saved name without one receives: "xml" from "xml" or "*.xml".
std::string DefaultExtension(const char* text) {
  if (!text) return "";
  const char* point = strrchr(text, '.');
  std::string extension = point ? point + 1 : text;
  return extension.find_first_of("*?") == std::string::npos ? extension : "";
}

std::string WithDefaultExtension(const std::string& path, const char* defaultExtension) {
  std::string extension = DefaultExtension(defaultExtension);
  size_t slash = path.find_last_of('/');
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (extension.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + extension;
}

void SetUpChooser(GtkFileChooser* chooser, const OPENFILENAMEA& dialog, bool save) {
  if (dialog.lpstrInitialDir && *dialog.lpstrInitialDir) {
    gtk_file_chooser_set_current_folder(chooser, ResolvePath(dialog.lpstrInitialDir).c_str());
  }
  if (dialog.lpstrFilter && *dialog.lpstrFilter) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, dialog.lpstrFilter);
    gtk_file_filter_add_pattern(filter, dialog.lpstrFilter);
    gtk_file_chooser_add_filter(chooser, filter);
  }
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, (dialog.Flags & OFN_OVERWRITEPROMPT) != 0);
    const char* initial = dialog.lpstrFile;
    if (initial && *initial && !strpbrk(initial, "*?")) gtk_file_chooser_set_current_name(chooser, initial);
  }
}

// The path the person chose, or "" when the dialog was cancelled.
std::string RunChooser(const OPENFILENAMEA& dialog, bool save) {
  if (!StartGtk()) return "";
  GtkWidget* widget = gtk_file_chooser_dialog_new(
      dialog.lpstrTitle ? dialog.lpstrTitle : (save ? "Save File" : "Open File"), nullptr,
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
      save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  SetUpChooser(GTK_FILE_CHOOSER(widget), dialog, save);
  std::string chosen;
  if (RunGtkDialog(GTK_DIALOG(widget)) == GTK_RESPONSE_ACCEPT) {
    char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(widget));
    if (name) chosen = name;
    g_free(name);
  }
  gtk_widget_destroy(widget);
  while (gtk_events_pending()) gtk_main_iteration();
  return chosen;
}

bool CopyOut(const std::string& text, char* out, DWORD size) {
  if (!out) return true;
  if (text.size() + 1 > size) {
    if (size > 0) out[0] = '\0';
    return false;
  }
  memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

BOOL ShowFileDialog(OPENFILENAMEA* dialog, bool save) {
  if (!dialog || !dialog->lpstrFile) return 0;
  std::string folder = CurrentFolder();
  std::string chosen = Recorder() ? Recorder()(*dialog, save) : RunChooser(*dialog, save);
  if (!folder.empty() && chdir(folder.c_str()) != 0) return 0;
  if (chosen.empty()) return 0;
  if (save) chosen = WithDefaultExtension(chosen, dialog->lpstrDefExt);
  size_t slash = chosen.find_last_of('/');
  std::string title = chosen.substr(slash == std::string::npos ? 0 : slash + 1);
  bool fits = CopyOut(chosen, dialog->lpstrFile, dialog->nMaxFile);
  fits = CopyOut(title, dialog->lpstrFileTitle, dialog->nMaxFileTitle) && fits;
  return fits ? 1 : 0;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) { return ShowFileDialog(dialog, false); }

BOOL GetSaveFileNameA(OPENFILENAMEA* dialog) { return ShowFileDialog(dialog, true); }

void SetFileDialogRecorder(FileDialogRecorder recorder) { Recorder() = std::move(recorder); }
