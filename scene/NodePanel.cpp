/*
 * Formats numbers for panel widgets, parses them back and tests for presses, all through
 * g_GuiRoot. Showing a number and testing it for edits share one formatter.
 */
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

float NumberIn(const char* text, float otherwise) {
  float typed = 0;
  return sscanf(text, "%f", &typed) == 1 && std::isfinite(typed) ? typed : otherwise;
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
  return NumberIn(g_GuiRoot.GetTextById(widgetId), otherwise);
}

void ReadEditedNumber(const char* widgetId, float& value, float otherwise, int decimals) {
  char shown[32];
  FormatPanelNumber(shown, value, decimals);
  const char* text = g_GuiRoot.GetTextById(widgetId);
  // A value of 0.12345 shows as "0.123", and parsing that back would lose digits, so equal text
  // changes nothing. This works only if decimals is the count the field was shown with.
  if (strcmp(text, shown) != 0) value = NumberIn(text, otherwise);
}

// 6.9995 steps become 7.0005 and give 7, where plain truncation would give 6.
int SliderPosition(float steps) { return TruncateToInteger(steps + RoundOffSpare); }
