// What the end-to-end tests know of the editor's window: where a widget
// stands in its 1024 x 768 client area, and whether the window shows the
// control panel yet.
#pragma once

#include "tests/support/WindowPixels.h"

namespace test {

struct Area {
  int x, y, width, height;
};

// The widget's place, in the pixels of the client area, the editor's windows
// laid out here (in the working folder) as the editor lays them out; all 0
// when there is no such widget.
Area EditorWidgetArea(const char* widgetId);

// The control panel's title bar runs along the top of the window, blue.
bool ShowsControlPanel(const WindowPixels& pixels);

}  // namespace test
