// A box that toggles its checked value when the box itself is pressed, with
// a black caption beside it. A press on the box reports 1 and takes the
// capture; the release that ends it reports 2. A press on the caption, or a
// release the box did not see pressed, reports nothing, so the box and the
// flag it stands for stay together.
#pragma once

#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class CheckBox : public BaseWidget {
 public:
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;

  const SkinElement* checkElement = nullptr;
  const SkinElement* uncheckElement = nullptr;
  // The first sprite of "CheckBox_check".
  float boxW = 0.0f, boxH = 0.0f;

 private:
  // The box, centred vertically at the widget's left edge.
  GuiRect BoxRect();
};
