// A plain skinned frame that groups widgets inside any container. It draws
// in opaque white whatever its colour and reports no events; children sit
// inside the "Panel_Back" element's offsets.
#pragma once

#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class Panel : public BaseWidget {
 public:
  bool CanFocus() override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;

  const SkinElement* back = nullptr;
  const SkinElement* border = nullptr;
};
