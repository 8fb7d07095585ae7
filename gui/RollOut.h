// A collapsible section: a header with a plus or minus sign and a caption,
// and a body whose children show only while it is expanded (a collapsed
// rollout is only its header; its children fall outside its client area).
// A press on the header, away from its last 10 units, toggles it. Reports
// no events.
#pragma once

#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class RollOut : public BaseWidget {
 public:
  bool CanFocus() override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void SetWidth(float newW) override;
  // Both set the expanded height too.
  void SetHeight(float newH) override;
  void SetSize(float newW, float newH) override;
  void Render(GuiSkin* skin) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;

  // The height the rollout takes in a collector's stack.
  float StackHeight() const;

  const SkinElement* back = nullptr;
  const SkinElement* border = nullptr;
  // The collapsed and the expanded header.
  const SkinElement* headPlus = nullptr;
  const SkinElement* headMinus = nullptr;
  bool expanded = true;
  bool pressed = false;
  float fontSize = 0.0f;
  float headHeight = 0.0f;
  float expandedHeight = 0.0f;
};
