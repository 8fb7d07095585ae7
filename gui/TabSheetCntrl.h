// A tab control: a row of heads, each headWidth wide, over a page area whose
// children are its pages (page i's caption is its text). Pressing a head
// shows that page and hides the others; when more pages than heads fit, the
// arrow pair at the right end of the head row scrolls the heads (its press
// zones act whether or not the arrows are drawn). Pages are sized to the
// client area, below the heads. Reports no events.
#pragma once

#include "engine/render/Color4.h"
#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class TabSheetCntrl : public BaseWidget {
 public:
  enum ArrowState : int { kArrowsIdle = 0, kLeftArrowPressed = 1, kRightArrowPressed = 2 };

  bool CanFocus() override;
  // False (and nothing changes) without the skin's metrics.
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void SetWidth(float newW) override;
  void SetHeight(float newH) override;
  void SetSize(float newW, float newH) override;
  // The page joins the control, then only the selected page is shown.
  bool AddChild(BaseWidget* widget) override;
  void Render(GuiSkin* skin) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;

  Color4 normalColour;
  Color4 selColour;
  float offsetX = 0.0f, offsetY = 0.0f;
  const SkinElement* back = nullptr;
  const SkinElement* border = nullptr;
  const SkinElement* head = nullptr;
  const SkinElement* headSel = nullptr;
  const SkinElement* arrows = nullptr;
  const SkinElement* arrowsLeft = nullptr;
  const SkinElement* arrowsRight = nullptr;
  bool pressed = false;
  int selected = 0;
  int firstVisible = 0;
  int visibleCount = 2;
  float headHeight = 0.0f;
  float arrowsWidth = 0.0f;
  float textSize = 16.0f;
  float headWidth = 80.0f;
  int arrowState = kArrowsIdle;

 private:
  int PageCount() const;
  void ShowSelectedPage();
  // A press on an arrow zone or a head acts on it; false elsewhere.
  bool PressHeadRow(float px, float py);
};
