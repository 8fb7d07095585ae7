/*
 * Answers open and save requests with a GTK file chooser and writes the chosen path and file name
 * into the request's buffers. Both public calls go through ShowFileDialog, which asks the recorder
 * if one is set and otherwise runs the chooser. It then restores the current folder, completes a
 * saved name with the default extension and copies the results out. Cancelling, a missing display
 * and a buffer that is too small all return 0.
 */
#include <fnmatch.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog/Dialog.h"
#include "platform/dialog/GtkStart.h"
#include "platform/system/System.h"
#include "platform/window/NativeWindow.h"

namespace {

// One filter of a request: its name and its patterns.
struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
};

// Cuts at semicolons, trims spaces and drops blank pieces: "*.xml; *.txt;" gives "*.xml" and
// "*.txt".
std::vector<std::string> SplitPatterns(const std::string& text) {
  std::vector<std::string> patterns;
  size_t start = 0;
  // Without a further semicolon, end is the text size and start moves one past it, which ends the
  // loop.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    std::string pattern = text.substr(start, end - start);
    size_t first = pattern.find_first_not_of(' '), last = pattern.find_last_not_of(' ');
    if (first != std::string::npos) patterns.push_back(pattern.substr(first, last - first + 1));
    start = end + 1;
  }
  return patterns;
}

// The pairs of the list up to its empty text; a name the list ends after
// (a lone pattern) is its own pattern.
std::vector<FileFilter> ReadFilters(const char* list) {
  std::vector<FileFilter> filters;
  while (list && *list) {
    FileFilter filter{list, {}};
    // Steps over a text and its terminator. In "XML\0*.xml\0\0" the name takes 4 bytes, the
    // patterns 6 more, and the list then stands on the closing empty text.
    list += filter.name.size() + 1;
    std::string patterns = *list ? list : filter.name;
    // After a lone pattern the pointer already stands on the closing empty text; moving on would
    // read past the list.
    if (*list) list += patterns.size() + 1;
    filter.patterns = SplitPatterns(patterns);
    filters.push_back(filter);
  }
  return filters;
}

// As Windows matches: letter case aside, and "*.*" takes names without a point too.
gboolean MatchesPatterns(const GtkFileFilterInfo* info, gpointer data) {
  const auto* patterns = static_cast<const std::vector<std::string>*>(data);
  if (!info->display_name) return FALSE;
  for (const std::string& pattern : *patterns) {
    // "*.*" is tested by itself because fnmatch demands a point and would refuse "README".
    if (pattern == "*.*" || fnmatch(pattern.c_str(), info->display_name, FNM_CASEFOLD) == 0) return TRUE;
  }
  return FALSE;
}

// Frees the vector AddFilters allocated; GTK calls it when the filter is done with its data.
void DeletePatterns(gpointer data) { delete static_cast<std::vector<std::string>*>(data); }

// The filter the index names is shown; an index out of the list shows the first.
void AddFilters(GtkFileChooser* chooser, const OPENFILENAMEA& dialog) {
  std::vector<FileFilter> filters = ReadFilters(dialog.lpstrFilter);
  // The request counts filters from 1. With three filters, index 2 shows the second, while 0 or 4
  // falls back to the first.
  size_t shown =
      dialog.nFilterIndex >= 1 && dialog.nFilterIndex <= filters.size() ? dialog.nFilterIndex - 1 : 0;
  for (size_t i = 0; i < filters.size(); ++i) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, filters[i].name.c_str());
    // The filter gets its own copy of the patterns, since it is used while the chooser runs, after
    // the local list is gone.
    gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_DISPLAY_NAME, MatchesPatterns,
                               new std::vector<std::string>(filters[i].patterns), DeletePatterns);
    gtk_file_chooser_add_filter(chooser, filter);
    if (i == shown) gtk_file_chooser_set_filter(chooser, filter);
  }
}

// The window manager keeps the chooser over its owner: the X11 window of the
// owner becomes its transient parent before it is shown.
void SetOwner(GtkWidget* chooser, HWND owner) {
  unsigned long ownerWindow = owner ? GetX11Window(owner) : 0;
  GdkDisplay* display = gtk_widget_get_display(chooser);
  if (!ownerWindow || !GDK_IS_X11_DISPLAY(display)) return;
  GdkWindow* parent = gdk_x11_window_foreign_new_for_display(display, ownerWindow);
  if (!parent) return;
  // The chooser has no GdkWindow until it is realized, and the transient parent is set on that
  // window.
  gtk_widget_realize(chooser);
  gdk_window_set_transient_for(gtk_widget_get_window(chooser), parent);
  g_object_unref(parent);
}

// Holds the one recorder of the process. While it is empty, requests go to the real chooser.
FileDialogRecorder& Recorder() {
  static FileDialogRecorder recorder;
  return recorder;
}

// The extension a saved name without one receives: "xml" from "xml" or "*.xml".
std::string DefaultExtension(const char* text) {
  if (!text) return "";
  const char* point = strrchr(text, '.');
  std::string extension = point ? point + 1 : text;
  // A wildcard is no extension: "*.*" leaves "*" after its last point and so gives "".
  return extension.find_first_of("*?") == std::string::npos ? extension : "";
}

std::string WithDefaultExtension(const std::string& path, const char* defaultExtension) {
  std::string extension = DefaultExtension(defaultExtension);
  size_t slash = path.find_last_of('/');
  // Only the part after the last slash is searched, so a point in a folder does not count: with
  // "xml", "/data/v1.2/map" becomes "/data/v1.2/map.xml", while "map.txt" stays as it is.
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (extension.empty() || name.find('.') != std::string::npos) return path;
  return path + "." + extension;
}

void SetUpChooser(GtkFileChooser* chooser, const OPENFILENAMEA& dialog, bool save) {
  if (dialog.lpstrInitialDir && *dialog.lpstrInitialDir) {
    gtk_file_chooser_set_current_folder(chooser, ResolvePath(dialog.lpstrInitialDir).c_str());
  }
  AddFilters(chooser, dialog);
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, (dialog.Flags & OFN_OVERWRITEPROMPT) != 0);
    const char* initial = dialog.lpstrFile;
    // An initial text with wildcards is a pattern rather than a name, so it is not offered as one.
    if (initial && *initial && !strpbrk(initial, "*?")) gtk_file_chooser_set_current_name(chooser, initial);
  }
}

// The path the person chose, or "" when the dialog was cancelled.
std::string RunChooser(const OPENFILENAMEA& dialog, bool save) {
  // Without a display the request ends like a cancelled one.
  if (!StartGtk()) return "";
  GtkWidget* widget = gtk_file_chooser_dialog_new(
      dialog.lpstrTitle ? dialog.lpstrTitle : (save ? "Save File" : "Open File"), nullptr,
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
      save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  SetUpChooser(GTK_FILE_CHOOSER(widget), dialog, save);
  SetOwner(widget, dialog.hwndOwner);
  std::string chosen;
  if (RunGtkDialog(GTK_DIALOG(widget)) == GTK_RESPONSE_ACCEPT) {
    char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(widget));
    if (name) chosen = name;
    g_free(name);
  }
  // The pending events are run after the destroy so that the window leaves the screen now; the
  // caller may not run a GTK loop again soon.
  gtk_widget_destroy(widget);
  while (gtk_events_pending()) gtk_main_iteration();
  return chosen;
}

// The size must include the terminator: "map.xml" needs 8. A text that does not fit leaves an
// empty string instead of a cut one, and a null buffer counts as success because the caller did
// not ask for that part.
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
  // Taken before the dialog and restored after it, so relative paths keep their meaning for the
  // program. If the folder cannot be restored, the request fails even though a file was chosen.
  std::string folder = CurrentFolder();
  std::string chosen = Recorder() ? Recorder()(*dialog, save) : RunChooser(*dialog, save);
  if (!folder.empty() && chdir(folder.c_str()) != 0) return 0;
  if (chosen.empty()) return 0;
  if (save) chosen = WithDefaultExtension(chosen, dialog->lpstrDefExt);
  size_t slash = chosen.find_last_of('/');
  std::string title = chosen.substr(slash == std::string::npos ? 0 : slash + 1);
  bool fits = CopyOut(chosen, dialog->lpstrFile, dialog->nMaxFile);
  // CopyOut stands before "&& fits" so that the title is written even when the path did not fit.
  fits = CopyOut(title, dialog->lpstrFileTitle, dialog->nMaxFileTitle) && fits;
  return fits ? 1 : 0;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* dialog) { return ShowFileDialog(dialog, false); }

BOOL GetSaveFileNameA(OPENFILENAMEA* dialog) { return ShowFileDialog(dialog, true); }

// Setting an empty recorder brings the chooser back.
void SetFileDialogRecorder(FileDialogRecorder recorder) { Recorder() = std::move(recorder); }
