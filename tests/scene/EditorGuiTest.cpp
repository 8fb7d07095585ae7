#include <gtest/gtest.h>

#include "gui/GuiRoot.h"
#include "scene/EditorGui.h"

namespace {

// The GUI root's answer for a step's cursor takes the point in the GUI's
// own units, as its input step does: the fractions on the 1024 x 768
// virtual screen, or the pixels.
TEST(EditorGuiTest, TheCursorIsOverTheGuiInItsOwnUnits) {
  g_GuiRoot.AddWindow("IDD_Probe", 100, 100, 100, 100);
  struct Case {
    int metrics;
    MouseStep step;
    bool over;
  } cases[] = {
      {GuiSkin::VirtualMetrics, {150.0f / 1024, 150.0f / 768, 10, 10, {}}, true},
      {GuiSkin::VirtualMetrics, {10.0f / 1024, 10.0f / 768, 150, 150, {}}, false},
      {GuiSkin::PixelMetrics, {10.0f / 1024, 10.0f / 768, 150, 150, {}}, true},
      {GuiSkin::PixelMetrics, {150.0f / 1024, 150.0f / 768, 10, 10, {}}, false},
  };
  for (const Case& c : cases) {
    g_GuiRoot.skin.metricsMode = c.metrics;
    EXPECT_EQ(c.over, EditorGui::Current().IsMouseOverGui(c.step)) << c.metrics << " " << c.step.pixelX;
  }
  g_GuiRoot.DeleteAll();
}

}  // namespace
