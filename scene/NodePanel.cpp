#include "scene/NodePanel.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "gui/GuiRoot.h"
#include "platform/system/FloatToInteger.h"

namespace {

constexpr int ClickEvent = 2;
constexpr int EnterEvent = 5;
constexpr float RoundOffSpare = 0.001f;

constexpr int PanelDecimals = 3;

void FormatPanelNumber(char (&text)[32], float value, int decimals = PanelDecimals) {
  snprintf(text, sizeof text, "%4.*f", decimals, static_cast<double>(value));
}

}  // namespace

bool IsPanelPressed(const char* widgetId) {
  return g_GuiRoot.IsEvent(widgetId, ClickEvent) || g_GuiRoot.IsEvent(widgetId, EnterEvent);
}

void ShowPanelNumber(const char* widgetId, float value, int decimals) {
  char text[32];
  FormatPanelNumber(text, value, decimals);
  g_GuiRoot.SetTextById(widgetId, text);
}

float ReadPanelNumber(const char* widgetId, float otherwise) {
  float typed = 0;
  return sscanf(g_GuiRoot.GetTextById(widgetId), "%f", &typed) == 1 && std::isfinite(typed) ? typed
                                                                                            : otherwise;
}

void ReadEditedNumber(const char* widgetId, float& value, float otherwise, int decimals) {
  char shown[32];
  FormatPanelNumber(shown, value, decimals);
  if (strcmp(g_GuiRoot.GetTextById(widgetId), shown) == 0) return;
  value = ReadPanelNumber(widgetId, otherwise);
}

int SliderPosition(float steps) { return TruncateToInteger(steps + RoundOffSpare); }
