/*
 * Opens the settings dialog in GTK, clicks its buttons from a timer and reads the registry
 * afterwards. The resources and the render device are set up once, before the first dialog. Each
 * run then queues its clicks before DoConfig, because they can fire only while the dialog's main
 * loop is running.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "saver/SaverApp.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds a resource module from an ordinary file by adding the content archive and the dialog
// description. EndUpdateResourceA writes the queued entries, so the file becomes the resource
// module only after it.
void InstallResources() {
  std::string module = test::TempFolder() + "/dialogs";
  test::WriteFile(module, "resources only");
  HANDLE update = BeginUpdateResourceA(module.c_str(), 0);
  std::string archive = test::ReadFile(TESSARY_CONTENT_ARCHIVE);
  UpdateResourceA(update, "MEDIADATA", MAKEINTRESOURCEA(455), 0, archive.data(),
                  static_cast<DWORD>(archive.size()));
  std::string config = test::ReadFile(std::string(TESSARY_RES_DIR) + "/ConfigDialog.ui");
  UpdateResourceA(update, "DIALOG", MAKEINTRESOURCEA(2003), 0, config.data(),
                  static_cast<DWORD>(config.size()));
  ASSERT_TRUE(EndUpdateResourceA(update, 0));
  SetResourceModulePath(module.c_str());
}

// Walks the tree depth first, internal children included. The pair holds the wanted builder id and
// the result; a later match replaces an earlier one.
void FindNamed(GtkWidget* widget, gpointer data) {
  auto* search = static_cast<std::pair<std::string, GtkWidget*>*>(data);
  if (GTK_IS_BUILDABLE(widget)) {
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    if (name && search->first == name) search->second = widget;
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindNamed, data);
}

GtkWidget* VisibleWidget(const char* id) {
  std::pair<std::string, GtkWidget*> search(id, nullptr);
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(item->data))) FindNamed(GTK_WIDGET(item->data), &search);
  }
  // Frees the list alone; the windows in it belong to GTK.
  g_list_free(windows);
  return search.second;
}

// Clicks the listed buttons of the shown dialog, in order.
gboolean ClickButtons(gpointer data) {
  auto* ids = static_cast<std::vector<const char*>*>(data);
  // Button 5 being visible is the sign that the dialog is up. Until then the timer tries again
  // every 100 ms.
  if (!VisibleWidget("5")) return G_SOURCE_CONTINUE;
  for (const char* id : *ids) gtk_button_clicked(GTK_BUTTON(VisibleWidget(id)));
  return G_SOURCE_REMOVE;
}

uint32_t Stored(const char* path, const char* name) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr);
  uint32_t value = 0;
  DWORD size = sizeof(value);
  RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return value;
}

// The timer keeps a pointer to clicks, which stays valid because DoConfig returns before this
// function does.
void RunDialog(std::vector<const char*> clicks) {
  SaverApp app;
  app.ReadConfigFiles();
  g_timeout_add(100, ClickButtons, &clicks);
  app.DoConfig();
}

TEST(ConfigDialogGtkTest, SettingsChosenInTheDialogStayAcrossRuns) {
  InstallResources();
  ASSERT_EQ(g_RenderDevice.Initialize(), 0);
  // Switches are stored as 1 for off and 2 for on, so these clicks turn ShowTime on and
  // ExitOnMouseMove off before 5 saves them.
  RunDialog({"1043", "1045", "5"});
  EXPECT_EQ(Stored("Software\\Vortane\\Tessary", "ShowTime"), 2u);
  EXPECT_EQ(Stored("Software\\Vortane\\Tessary", "ExitOnMouseMove"), 1u);
  RunDialog({"5"});
  EXPECT_EQ(Stored("Software\\Vortane\\Tessary", "ShowTime"), 2u);
  EXPECT_EQ(Stored("Software\\Vortane\\Tessary", "ExitOnMouseMove"), 1u);
  // Saving this toggle would store 1; leaving through 1125 keeps the 2.
  RunDialog({"1043", "1125"});
  EXPECT_EQ(Stored("Software\\Vortane\\Tessary", "ShowTime"), 2u);
  g_RenderDevice.Release();
}

}  // namespace
