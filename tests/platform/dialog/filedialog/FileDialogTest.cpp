// The GTK file chooser behind the open and save calls, answered from a
// timeout on the chooser's own main loop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
// Xlib defines None, which gtest also names: gtest first.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dialog/Dialog.h"
#include "platform/window/NativeWindow.h"
#include "tests/support/TestSupport.h"

namespace {

struct Answer {
  std::string file;  // empty: cancel
  bool save = false;
  std::string title;
  bool done = false;
  // What the chooser showed: its filters' names, the shown one's, which of
  // `names` that one lets through, and the X11 window it is transient for.
  std::vector<std::string> names;
  std::vector<std::string> filters;
  std::string shownFilter;
  std::vector<std::string> shownNames;
  unsigned long transientFor = 0;
};

bool Passes(GtkFileFilter* filter, const std::string& name) {
  GtkFileFilterInfo info = {};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name.c_str();
  return gtk_file_filter_filter(filter, &info);
}

void NoteChooser(GtkWidget* chooser, Answer* answer) {
  answer->title = gtk_window_get_title(GTK_WINDOW(chooser));
  answer->filters.clear();
  GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
  for (GSList* item = filters; item; item = item->next)
    answer->filters.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(item->data)));
  g_slist_free(filters);
  GtkFileFilter* shown = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(chooser));
  answer->shownFilter = shown ? gtk_file_filter_get_name(shown) : "";
  answer->shownNames.clear();
  for (const std::string& name : answer->names) {
    if (shown && Passes(shown, name)) answer->shownNames.push_back(name);
  }
  GdkWindow* window = gtk_widget_get_window(chooser);
  Window parent = 0;
  if (window && XGetTransientForHint(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), &parent))
    answer->transientFor = parent;
}

GtkWidget* OpenChooser() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = windows; item; item = item->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      found = GTK_WIDGET(item->data);
    }
  }
  g_list_free(windows);
  return found;
}

// Answers the chooser on every tick until the test marks the answer done:
// the chooser may still be loading its folder when it first shows.
gboolean AnswerChooser(gpointer data) {
  Answer* answer = static_cast<Answer*>(data);
  if (answer->done) return G_SOURCE_REMOVE;
  GtkWidget* chooser = OpenChooser();
  if (!chooser) return G_SOURCE_CONTINUE;
  NoteChooser(chooser, answer);
  if (answer->file.empty()) {
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    return G_SOURCE_CONTINUE;
  }
  if (answer->save) {
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), answer->file.c_str());
  } else {
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(chooser), answer->file.c_str());
    char* selected = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser));
    bool ready = selected && answer->file == selected;
    g_free(selected);
    if (!ready) return G_SOURCE_CONTINUE;
  }
  // As a person would: the chooser checks the name before it answers.
  gtk_button_clicked(
      GTK_BUTTON(gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT)));
  return G_SOURCE_CONTINUE;
}

// GTK keeps its chooser settings in memory, not in a session's dconf.
const bool kMemorySettings = setenv("GSETTINGS_BACKEND", "memory", 1) == 0;

std::string WorkingFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

OPENFILENAMEA Request(char* file, DWORD fileSize, char* title, DWORD titleSize, const char* initialFolder) {
  OPENFILENAMEA dialog = {};
  dialog.lpstrFilter = "Scene file (*.xml)\0*.xml\0";
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = fileSize;
  dialog.lpstrFileTitle = title;
  dialog.nMaxFileTitle = titleSize;
  dialog.lpstrInitialDir = initialFolder;
  dialog.lpstrTitle = "Open File";
  dialog.Flags = OFN_FILEMUSTEXIST;
  dialog.lpstrDefExt = "xml";
  return dialog;
}

TEST(FileDialog, OpenGivesTheChosenPathAndName) {
  ASSERT_TRUE(kMemorySettings);
  std::string folder = WorkingFolder() + "/Data";
  mkdir(folder.c_str(), 0700);
  test::WriteFile(folder + "/scene.xml", "<scene/>");
  Answer answer;
  answer.file = folder + "/scene.xml";
  g_timeout_add(200, AnswerChooser, &answer);
  char file[512] = "*.xml";
  char title[512] = "";
  OPENFILENAMEA dialog = Request(file, sizeof file, title, sizeof title, "Data\\");
  ASSERT_TRUE(GetOpenFileNameA(&dialog));
  answer.done = true;
  EXPECT_EQ(std::string(file), folder + "/scene.xml");
  EXPECT_STREQ(title, "scene.xml");
  EXPECT_EQ(answer.title, "Open File");
}

TEST(FileDialog, SaveAddsTheExtensionAndCancelFails) {
  std::string working = WorkingFolder();
  Answer answer;
  answer.file = "exported";
  answer.save = true;
  g_timeout_add(200, AnswerChooser, &answer);
  char file[512] = "*.xml";
  char title[512] = "";
  OPENFILENAMEA dialog = Request(file, sizeof file, title, sizeof title, working.c_str());
  dialog.lpstrTitle = "Save File";
  ASSERT_TRUE(GetSaveFileNameA(&dialog));
  answer.done = true;
  EXPECT_EQ(std::string(file), working + "/exported.xml");
  EXPECT_STREQ(title, "exported.xml");

  Answer cancel;
  g_timeout_add(200, AnswerChooser, &cancel);
  char untouched[512] = "kept";
  dialog = Request(untouched, sizeof untouched, title, sizeof title, working.c_str());
  EXPECT_FALSE(GetOpenFileNameA(&dialog));
  cancel.done = true;
  EXPECT_STREQ(untouched, "kept");
  EXPECT_EQ(WorkingFolder(), working);
}

// The filters as Windows lists them: a name, then patterns with ";" between
// them; the index (from 1) picks the one shown, which matches names as
// Windows does, letter case aside and "*.*" taking every file.
TEST(FileDialog, ShowsTheNamedFiltersAndTheChosenOneMatchesAsOnWindows) {
  struct Case {
    const char* what;
    const char* filter;
    size_t filterSize;  // the list's characters, its two last zeros included
    DWORD index;
    std::vector<std::string> filters;
    std::string shown;
    std::vector<std::string> shownNames;
  };
  const std::vector<std::string> kNames = {"Scene.xml", "Old.XML", "Column.EMD",
                                           "Walk.eap",  "README",  "Grass.tga"};
#define FILTER(text) text, sizeof text
  const Case cases[] = {
      {"every file under a scene's name",
       FILTER("Scene file (*.xml)\0*.*\0"),
       1,
       {"Scene file (*.xml)"},
       "Scene file (*.xml)",
       kNames},
      {"the second of two, two patterns",
       FILTER("Scene file (*.xml)\0*.*\0Models (*.emd, *.eap)\0*.emd; *.EAP\0"),
       2,
       {"Scene file (*.xml)", "Models (*.emd, *.eap)"},
       "Models (*.emd, *.eap)",
       {"Column.EMD", "Walk.eap"}},
      {"a pattern alone", FILTER("*.xml\0"), 1, {"*.xml"}, "*.xml", {"Scene.xml", "Old.XML"}},
      {"an index past the list",
       FILTER("Vortane Model (*.emd)\0*.emd\0"),
       4,
       {"Vortane Model (*.emd)"},
       "Vortane Model (*.emd)",
       {"Column.EMD"}},
  };
#undef FILTER
  const std::string working = WorkingFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.filter[c.filterSize - 2], '\0');
    Answer answer;
    answer.names = kNames;
    g_timeout_add(200, AnswerChooser, &answer);
    char file[512] = "";
    char title[512] = "";
    OPENFILENAMEA dialog = Request(file, sizeof file, title, sizeof title, working.c_str());
    dialog.lpstrFilter = c.filter;
    dialog.nFilterIndex = c.index;
    EXPECT_FALSE(GetOpenFileNameA(&dialog));
    answer.done = true;
    EXPECT_EQ(answer.filters, c.filters);
    EXPECT_EQ(answer.shownFilter, c.shown);
    EXPECT_EQ(answer.shownNames, c.shownNames);
  }
}

// The chooser stays over the window it belongs to: it is transient for the
// owner's X11 window.
TEST(FileDialog, TheChooserIsTransientForItsOwner) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "Owner";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND owner = CreateWindowExA(0, "Owner", "Owner", WS_CAPTION | WS_VISIBLE, 40, 40, 320, 200, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  ASSERT_NE(GetX11Window(owner), 0u);
  const std::string working = WorkingFolder();
  Answer answer;
  g_timeout_add(200, AnswerChooser, &answer);
  char file[512] = "";
  char title[512] = "";
  OPENFILENAMEA dialog = Request(file, sizeof file, title, sizeof title, working.c_str());
  dialog.hwndOwner = owner;
  EXPECT_FALSE(GetOpenFileNameA(&dialog));
  answer.done = true;
  EXPECT_EQ(answer.transientFor, GetX11Window(owner));
  DestroyWindow(owner);
}

}  // namespace
