// A page of a tab control: an invisible container that fills the control's
// page area. It draws nothing itself and keeps the size it is given.
#pragma once

#include "gui/BaseWidget.h"

class TabSheet : public BaseWidget {
 public:
  bool CanFocus() override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
};
