#include "tests/e2e/EditorDriving.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "editor/EditorWindows.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "gui/TreeList.h"
#include "platform/system/System.h"
#include "scene/SceneManager.h"

namespace test {

namespace {

const char kEditorTitle[] = "Tessary Editor";
const std::chrono::milliseconds kStartLimit(90000);
const int kScreenWidth = 1024;
const int kScreenHeight = 768;

}  // namespace

std::vector<uint32_t> AreaPixels(const WindowPixels& pixels, const Area& area) {
  std::vector<uint32_t> inside;
  if (pixels.Empty()) return inside;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) inside.push_back(pixels.At(x, y));
  }
  return inside;
}

void LayOutEditorWindows() {
  g_GuiRoot.Init("Data/GUI/Skin.xml");
  LoadEditorWindows();
  g_RenderDevice.videoSettings.width = kScreenWidth;
  g_RenderDevice.videoSettings.height = kScreenHeight;
  g_RenderDevice.presentParameters.BackBufferWidth = kScreenWidth;
  g_RenderDevice.presentParameters.BackBufferHeight = kScreenHeight;
  SceneManager::Instance().LayoutEditorPanels();
}

Area WidgetArea(const char* widgetId) {
  BaseWidget* widget = g_GuiRoot.FindWidget(widgetId);
  if (!widget) return {0, 0, 0, 0};
  float x = 0, y = 0;
  widget->GetAbsPos(x, y);
  return {int(x), int(y), int(widget->GetWidth()), int(widget->GetHeight())};
}

Area EditorWidgetArea(const char* widgetId) {
  LayOutEditorWindows();
  return WidgetArea(widgetId);
}

Area TreeRowName(int row) {
  TreeList* tree = static_cast<TreeList*>(g_GuiRoot.FindWidget("IDNE_NLIST"));
  if (!tree) return {0, 0, 0, 0};
  const Area area = WidgetArea("IDNE_NLIST");
  const float unit = tree->RowHeight * kScreenHeight / kScreenWidth;
  const int y = int(area.y + tree->marginTop + (row + 0.5f) * tree->RowHeight);
  return {int(area.x + 3 * unit), y, 1, 1};
}

bool ShowsControlPanel(const WindowPixels& pixels) {
  uint32_t pixel = pixels.At(pixels.width / 2, 8);
  return int(pixel & 0xFF) > int((pixel >> 16) & 0xFF) + 50;
}

std::string CopyWorkingFolder() {
  const std::string work = CurrentFolder() + "/work";
  std::filesystem::copy(TESSARY_WORKING_FOLDER, work, std::filesystem::copy_options::recursive);
  return chdir(work.c_str()) == 0 ? work : std::string();
}

bool Xdotool(const std::string& arguments) { return system(("xdotool " + arguments).c_str()) == 0; }

bool PointAt(unsigned long window, int x, int y) {
  return Xdotool("mousemove --sync --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                 std::to_string(y));
}

bool HeldClick() {
  bool sent = Xdotool("mousedown 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  return Xdotool("mouseup 1") && sent;
}

unsigned long StartEditor(SaverProcess& editor, WindowPixels* seen) {
  if (!editor.Start(TESSARY_EDITOR, {})) return 0;
  if (!WaitForView(editor, kEditorTitle, ShowsControlPanel, kStartLimit, seen)) return 0;
  return FindTopLevelWindow(kEditorTitle);
}

ino_t FileIdentity(const std::string& path) {
  struct stat status = {};
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

void EditorSessionTest::SetUp() {
  work_ = CopyWorkingFolder();
  ASSERT_FALSE(work_.empty());
  sceneFile_ = work_ + "/Data/Scene.xml";
}

void EditorSessionTest::TearDown() {
  if (window_ != 0 && editor_.Running()) {
    EXPECT_TRUE(RequestWindowClose(window_));
    EXPECT_EQ(editor_.WaitForExit(kExitLimit), 0);
  }
}

WindowPixels EditorSessionTest::Shown() { return GrabWindowPixels(window_); }

bool EditorSessionTest::Shows(const std::function<bool(const WindowPixels&)>& shows) {
  return WaitFor([&] { return shows(Shown()); }, kFrameLimit);
}

bool EditorSessionTest::SaveWithCtrlS() {
  const ino_t before = FileIdentity(sceneFile_);
  const bool sent = Xdotool("keydown ctrl") && Xdotool("key s");
  const bool written = WaitFor([&] { return FileIdentity(sceneFile_) != before; }, kFrameLimit);
  return Xdotool("keyup ctrl") && sent && written;
}

}  // namespace test
