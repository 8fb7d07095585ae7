// The one listener every event-reporting widget is given: it writes each
// event into the last-event record of the root that GuiRoot::Init named
// (before Init it has none, and events go nowhere).
#pragma once

#include "gui/WidgetListener.h"

class GuiRoot;

class GuiListener : public WidgetListener {
 public:
  void OnEvent(BaseWidget* widget, int code) override;

  GuiRoot* target = nullptr;
};

extern GuiListener g_GuiListener;
