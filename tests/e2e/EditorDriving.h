// What the editor's end-to-end tests share to drive the built editor as a
// person does: the staged working folder copied for it, real X input through
// xdotool, and what shows that it is up and that a file was written.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/SaverProcess.h"
#include "tests/support/WindowPixels.h"

namespace test {

// A rectangle of the editor's client area, in pixels.
struct Area {
  int x, y, width, height;
};
// The pixels of the area, row by row; empty for an empty grab.
std::vector<uint32_t> AreaPixels(const WindowPixels& pixels, const Area& area);

// The editor's windows laid out here (in the working folder) as the editor
// lays them out on its 1024 x 768 screen.
void LayOutEditorWindows();
// The widget's place in the pixels of the client area, once the windows are
// laid out; all 0 when there is no such widget.
Area WidgetArea(const char* widgetId);
// The windows laid out, then the widget's place.
Area EditorWidgetArea(const char* widgetId);
// A point on the name of the node tree's row `row` (0 at the top, the tree
// not scrolled), once the windows are laid out; (0, 0) without the tree.
Area TreeRowName(int row);
// The control panel's title bar runs along the top of the window, blue.
bool ShowsControlPanel(const WindowPixels& pixels);

// A spot of the editor's view, in its pixels, where a Ctrl+click picks the
// named node.
struct PickPlace {
  int x, y;
  std::string name;
};

// The demo loaded here as the editor holds it, under the editor's windows,
// seen through the editor's view and projection (45 degrees, near 0.05, far
// 300): where a Ctrl+click picks which node, and where the gizmo's handles
// lie once a node is selected. Unloaded again when it goes.
class DemoView {
 public:
  explicit DemoView(const std::string& workingFolder);
  ~DemoView();
  DemoView(const DemoView&) = delete;
  DemoView& operator=(const DemoView&) = delete;

  // One spot per node, in the order a scan from the top left meets them,
  // for nodes one of a kind by name that no clock turns, nearer than
  // anything behind them by a margin, off the editor's windows and off the
  // areas given.
  std::vector<PickPlace> PickPlaces(const std::vector<Area>& avoid = {});
  // With the named node selected, a spot off the editor's windows where the
  // pointer makes one of the move gizmo's handles hot; false when there is
  // none (no such node, or one the gizmo does not move).
  bool HandleSpot(const std::string& name, int& x, int& y);

 private:
  bool loaded_ = false;
};

// The staged working folder copied to "work" in the current folder, which
// it then becomes; its path.
std::string CopyWorkingFolder();
// xdotool with the arguments; false when it failed.
bool Xdotool(const std::string& arguments);
// The pointer over the X11 window at (x, y) of its client area.
bool PointAt(unsigned long window, int x, int y);
// A left press held long enough for the editor's frames to see it down.
bool HeldClick();
// The built editor started in the current folder, up once its window shows
// the control panel: the window's id, 0 when it did not come up; the
// window as it showed then goes to `seen`.
unsigned long StartEditor(SaverProcess& editor, WindowPixels* seen);
// The file's inode (0 without the file): a save writes a new file over the
// old one.
ino_t FileIdentity(const std::string& path);

// A case with the built editor in its own copy of the staged working folder
// (the current folder for the case), closed through its window at the end:
// what the window shows, and the scene file saved.
class EditorSessionTest : public testing::Test {
 protected:
  static constexpr std::chrono::milliseconds kFrameLimit{30000};

  void SetUp() override;
  void TearDown() override;
  WindowPixels Shown();
  // Within kFrameLimit.
  bool Shows(const std::function<bool(const WindowPixels&)>& shows);
  // Ctrl held until the scene file has been written again.
  bool SaveWithCtrlS();

  std::string work_, sceneFile_;
  SaverProcess editor_;
  unsigned long window_ = 0;
};

}  // namespace test
