// The column of rollouts: every frame it is drawn it stacks its visible
// rollouts from the top with 5-unit gaps, sizes them to its width less the
// scroll bar, and scrolls the stack with its embedded vertical scroll bar
// (its first child) when the stack is taller than the collector. Only
// rollouts are stacked; any other child keeps the place it was given.
// Hidden rollouts take no space. Reports no events.
#pragma once

#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class RollOutCl : public BaseWidget {
 public:
  static constexpr float Gap = 5.0f;

  bool CanFocus() override;
  // Embeds the scroll bar first, then takes the skin.
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  // Lays out, then draws the frame; the rollouts draw after it.
  void Render(GuiSkin* skin) override;

  const SkinElement* back = nullptr;
  const SkinElement* border = nullptr;

 private:
  void LayOut();
};
