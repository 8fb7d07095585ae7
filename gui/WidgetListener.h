// What a widget reports its events to, with the event codes of the system
// (the only ones there are).
#pragma once

class BaseWidget;

enum WidgetEventCode : int {
  kEventLeftPress = 1,
  kEventLeftRelease = 2,
  kEventRightPress = 3,
  kEventRightRelease = 4,
  kEventEnter = 5,
  kEventLeftArrow = 6,
  kEventRightArrow = 7,
  kEventValueChanged = 8,
  kEventMarkMoved = 9,
  kEventSelectionChanged = 10,
  kEventListChosen = 11,
  kEventDoubleClick = 12,
  kEventEditBoxAccepted = 13,
  kEventDropped = 14,
};

class WidgetListener {
 public:
  virtual void OnEvent(BaseWidget* widget, int code) = 0;
  virtual ~WidgetListener() = default;
};
