/*
 * Runs the password change dialog without a person: a timeout, queued before the call that opens
 * the dialog, fills it in and answers it from the main loop. The answer lives on the test's stack
 * and is read while that call is still running.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "platform/password/Password.h"
#include "tests/support/TestSupport.h"

namespace {

struct Answer {
  const char* first;
  const char* second;
  int response;
};

// Walks down through nested containers. The order in which entries are found decides which one
// gets the first text.
void CollectEntries(GtkWidget* widget, gpointer data) {
  auto* entries = static_cast<std::vector<GtkWidget*>*>(data);
  if (GTK_IS_ENTRY(widget)) entries->push_back(widget);
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectEntries, data);
}

// Fills the two entries of the shown dialog and answers it.
gboolean AnswerDialog(gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* item = windows; item; item = item->next) {
    if (GTK_IS_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
      dialog = GTK_WIDGET(item->data);
  }
  g_list_free(windows);
  // The dialog is not up yet, so try again on the next tick.
  if (!dialog) return G_SOURCE_CONTINUE;
  std::vector<GtkWidget*> entries;
  CollectEntries(dialog, &entries);
  if (entries.size() == 2) {
    gtk_entry_set_text(GTK_ENTRY(entries[0]), answer->first);
    gtk_entry_set_text(GTK_ENTRY(entries[1]), answer->second);
  }
  // Sent even if two entries were not found, so the dialog does not stay open and hang the test.
  gtk_dialog_response(GTK_DIALOG(dialog), answer->response);
  return G_SOURCE_REMOVE;
}

TEST(PasswordDialogTest, TheNewPasswordIsStoredOnOk) {
  Answer answer{"new secret", "new secret", GTK_RESPONSE_OK};
  g_timeout_add(100, AnswerDialog, &answer);
  EXPECT_EQ(PwdChangePasswordA("SCRSAVE", nullptr, 0, 0), 0u);
  EXPECT_TRUE(VerifyPassword("SCRSAVE", "new secret"));
  EXPECT_EQ(test::ReadFile(PasswordStorePath("SCRSAVE")).find("new secret"), std::string::npos);
}

TEST(PasswordDialogTest, CancelKeepsTheOldPassword) {
  // Stores a known password first, so that cancelling has something to preserve.
  ASSERT_TRUE(StorePassword("SCRSAVE", "old"));
  Answer answer{"other", "other", GTK_RESPONSE_CANCEL};
  g_timeout_add(100, AnswerDialog, &answer);
  EXPECT_NE(PwdChangePasswordA("SCRSAVE", nullptr, 0, 0), 0u);
  EXPECT_TRUE(VerifyPassword("SCRSAVE", "old"));
}

}  // namespace
