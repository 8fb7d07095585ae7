/*
 * Finds a widget by laying the editor's windows out afresh in the global GUI, and recognises the
 * control panel by one pixel's colour.
 */
#include "tests/e2e/EditorPlaces.h"

#include "editor/EditorWindows.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "scene/SceneManager.h"

namespace test {

Area EditorWidgetArea(const char* widgetId) {
  g_GuiRoot.Init("Data/GUI/Skin.xml");
  LoadEditorWindows();
  // These shared settings keep 1024 x 768 after the return.
  g_RenderDevice.videoSettings.width = 1024;
  g_RenderDevice.videoSettings.height = 768;
  SceneManager::Instance().LayoutEditorPanels();
  BaseWidget* widget = g_GuiRoot.FindWidget(widgetId);
  if (!widget) return {0, 0, 0, 0};
  float x = 0, y = 0;
  widget->GetAbsPos(x, y);
  return {int(x), int(y), int(widget->GetWidth()), int(widget->GetHeight())};
}

bool ShowsControlPanel(const WindowPixels& pixels) {
  // Blue is the low byte, red the third: 0x2020E0 passes (224 > 32 + 50), any grey fails.
  uint32_t pixel = pixels.At(pixels.width / 2, 8);
  return int(pixel & 0xFF) > int((pixel >> 16) & 0xFF) + 50;
}

}  // namespace test
