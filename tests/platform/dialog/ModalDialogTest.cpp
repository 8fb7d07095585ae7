/*
 * Runs modal dialogs built from GTK descriptions behind the Win32 dialog calls and checks how they
 * open, report input and close. DialogBoxParamA blocks until its dialog ends, so the dialog
 * procedures start GLib timers on WM_INITDIALOG, and these act as the user or raise a signal from
 * inside the running main loop. The procedures record their messages in a global list, which the
 * tests examine once the call has returned.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <clocale>
#include <string>
#include <vector>

#include "platform/dialog/Dialog.h"
#include "platform/gdi/Gdi.h"
#include "tests/support/TestSupport.h"

namespace {

// Each message with the low word of its wParam, in order of arrival; for WM_COMMAND that word is
// the control's id.
std::vector<std::pair<UINT, unsigned int>> g_messages;
bool g_controlsFound = false;

// Walks the widget tree recursively and leaves the match in the pair's second half, which stays
// null if there is none. gtk_container_forall also visits a container's internal children, which
// foreach would skip.
void FindNamed(GtkWidget* widget, gpointer data) {
  auto* search = static_cast<std::pair<const char*, GtkWidget*>*>(data);
  if (GTK_IS_BUILDABLE(widget)) {
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    if (name && std::string(name) == search->first) search->second = widget;
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindNamed, data);
}

GtkWidget* DialogWindow() {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = windows; item; item = item->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(item->data))) found = GTK_WIDGET(item->data);
  }
  // Frees only the list; the windows in it are not owned by the caller.
  g_list_free(windows);
  return found;
}

// First Esc (which the dialog must ignore), then a click on Cancel.
gboolean PressEscape(gpointer) {
  GtkWidget* window = DialogWindow();
  // No window is visible yet, so the timer stays and tries again after the same interval.
  if (!window) return G_SOURCE_CONTINUE;
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  // gdk_event_free drops a reference on the event's window, so one has to be added here.
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->key.keyval = GDK_KEY_Escape;
  gboolean handled = FALSE;
  g_signal_emit_by_name(window, "key-press-event", event, &handled);
  gdk_event_free(event);
  return G_SOURCE_REMOVE;
}

gboolean ClickCancel(gpointer) {
  GtkWidget* window = DialogWindow();
  // The widget's name is the control id as text, the same 1125 that TestDialogProc waits for.
  std::pair<const char*, GtkWidget*> search("1125", nullptr);
  if (window) FindNamed(window, &search);
  if (!search.second) return G_SOURCE_CONTINUE;
  gtk_button_clicked(GTK_BUTTON(search.second));
  return G_SOURCE_REMOVE;
}

INT_PTR TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  g_messages.emplace_back(message, LOWORD(wParam));
  if (message == WM_INITDIALOG) {
    // The last test is negated: 1047 must be absent, so a lookup that finds something for any id
    // fails.
    g_controlsFound = GetDlgItem(dialog, 1011) && GetDlgItem(dialog, 1046) && GetDlgItem(dialog, 5) &&
                      GetDlgItem(dialog, 1141) && !GetDlgItem(dialog, 1047);
    // The range comes before the position, so that 150 already lies within 10 to 200 when it is
    // set.
    SendDlgItemMessageA(dialog, 1046, TBM_SETRANGE, 1, MAKELPARAM(10, 200));
    SendDlgItemMessageA(dialog, 1046, TBM_SETPOS, 1, 150);
    SendDlgItemMessageA(dialog, 1011, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("800 x 600 32 Bits"));
    SendDlgItemMessageA(dialog, 1011, CB_SETCURSEL, 0, 0);
    // Esc goes first, at 200 ms, while the dialog is still open; the click at 400 ms ends it.
    g_timeout_add(200, PressEscape, nullptr);
    g_timeout_add(400, ClickCancel, nullptr);
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    EndPaint(dialog, &paint);
  }
  // Esc arrives as WM_COMMAND with IDCANCEL, which does not match here, so the dialog stays open
  // until the button is clicked.
  if (message == WM_COMMAND && LOWORD(wParam) == 1125) {
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1046, TBM_GETPOS, 0, 0), 150);
    EXPECT_EQ(SendDlgItemMessageA(dialog, 1011, CB_GETCURSEL, 0, 0), 0);
    EndDialog(dialog, IDCANCEL);
  }
  return message == WM_INITDIALOG ? 1 : 0;
}

std::string ExecutableWithDialogs() {
  std::string path = test::TempFolder() + "/module";
  test::WriteFile(path, "not an executable, only a resource table");
  HANDLE update = BeginUpdateResourceA(path.c_str(), 0);
  // Stores each description as a DIALOG resource under the number that the tests pass to
  // DialogBoxParamA.
  for (auto entry : {std::make_pair(2003, "/ConfigDialog.ui"), std::make_pair(235, "/AboutDialog.ui")}) {
    std::string description = test::ReadFile(std::string(TESSARY_RES_DIR) + entry.second);
    UpdateResourceA(update, "DIALOG", MAKEINTRESOURCEA(entry.first), 0, description.data(),
                    static_cast<DWORD>(description.size()));
  }
  // Zero writes the changes; a non-zero flag would discard them.
  EndUpdateResourceA(update, 0);
  return path;
}

TEST(ModalDialogTest, ConfigurationTemplateOpensIgnoresEscAndClosesOnCancel) {
  std::string module = ExecutableWithDialogs();
  SetResourceModulePath(module.c_str());
  INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(2003), nullptr, TestDialogProc, 0);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(g_controlsFound);
  ASSERT_FALSE(g_messages.empty());
  EXPECT_EQ(g_messages.front().first, WM_INITDIALOG);
  bool sawEscape = false;
  for (const auto& message : g_messages)
    sawEscape |= message.first == WM_COMMAND && message.second == IDCANCEL;
  EXPECT_TRUE(sawEscape);
  // Passing null only queries. GTK may adopt the user's locale at start, and a decimal comma would
  // then change how numbers are parsed and printed.
  EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
}

gboolean EndTheSession(gpointer) {
  raise(SIGTERM);
  return G_SOURCE_REMOVE;
}

// Opens the About dialog over the configuration dialog; neither ends itself
// on Cancel.
INT_PTR StubbornDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // lParam tells the two dialogs apart: 0 for the outer, 1 for the inner. The inner one opens
  // during the outer one's WM_INITDIALOG and alone starts the timer, so both are open when the
  // signal comes.
  g_messages.emplace_back(message, LOWORD(wParam));
  if (message == WM_INITDIALOG && !lParam) {
    DialogBoxParamA(nullptr, MAKEINTRESOURCEA(235), dialog, StubbornDialogProc, 1);
  } else if (message == WM_INITDIALOG) {
    g_timeout_add(200, EndTheSession, nullptr);
  }
  return message == WM_INITDIALOG ? 1 : 0;
}

TEST(ModalDialogTest, ATerminationSignalCancelsEveryOpenDialog) {
  std::string module = ExecutableWithDialogs();
  SetResourceModulePath(module.c_str());
  // Must come before the dialogs open: without a handler SIGTERM would end the test process.
  WatchTerminationSignals();
  INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(2003), nullptr, StubbornDialogProc, 0);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(TerminationRequested());
  int cancels = 0;
  for (const auto& message : g_messages) cancels += message.first == WM_COMMAND && message.second == IDCANCEL;
  EXPECT_EQ(cancels, 2);  // the About dialog's and then the configuration dialog's
}

TEST(ModalDialogTest, MissingTemplateGivesMinusOne) {
  std::string module = ExecutableWithDialogs();
  SetResourceModulePath(module.c_str());
  // The module holds only 2003 and 235, so 999 finds no template.
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, TestDialogProc, 0), -1);
}

}  // namespace
