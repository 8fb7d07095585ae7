// The GTK file chooser behind the open and save calls, answered from a
// timeout on the chooser's own main loop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/dialog/Dialog.h"
#include "tests/support/TestSupport.h"

namespace {

struct Answer {
  std::string file;  // empty: cancel
  bool save = false;
  std::string title;
  bool done = false;
};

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
  answer->title = gtk_window_get_title(GTK_WINDOW(chooser));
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
  dialog.lpstrFilter = "*.xml";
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

}  // namespace
