#include "scene/NodePanel.h"

#include "gui/GuiRoot.h"

namespace {

constexpr int ClickEvent = 2;
constexpr int EnterEvent = 5;

}  // namespace

bool IsPanelPressed(const char* widgetId) {
  return g_GuiRoot.IsEvent(widgetId, ClickEvent) || g_GuiRoot.IsEvent(widgetId, EnterEvent);
}
