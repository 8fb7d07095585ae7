// A window holding one of each widget: the four button styles, a check box,
// a static, an edit box, a scroll bar, a slider, a panel, a tab control of
// four pages, a rollout collector with a rollout, a combo box left open
// over a wider list box, and a tree list.
//
// The window is 496 x 496 with its client area 24 below its top and 4 in
// from the other edges (the shipped skin); the widgets' places, relative to
// the client area, are in AllWidgetsWindow.cpp. Every id is the prefix and
// the widget's name ("push", "toggle", "image", "imageToggle", "check",
// "label", "edit", "bar", "slider", "panel", "tabs", "rcl", "roll", "combo",
// "list", "tree"; the window itself is the prefix and "win").
#pragma once

#include <string>

#include "engine/render/TextureHandle.h"
#include "gui/GuiRoot.h"
#include "tools/hudtextures/Canvas.h"

namespace test {

// The image strip's four states, top to bottom.
extern const Rgba kStripBands[4];

// The strip (8 x 32, a band of 8 rows per state) written into the folder
// (ending in "/") as a PNG and loaded from its bytes.
TextureHandle LoadImageStrip(const std::string& folder);

void AddAllWidgetsWindow(GuiRoot& root, const std::string& prefix, float x, float y,
                         const TextureHandle& strip);

}  // namespace test
