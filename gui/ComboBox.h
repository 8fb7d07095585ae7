// The selected row in a one-line box that opens a six-row list below it.
// A press opens the list (the box then holds the capture and grows by the
// list's height); moving over the open list selects at once; the next press
// anywhere but on the list's scroll bar closes it and reports 11 when the
// selection differs from the one it had when it opened. The open list is
// drawn at depth 0.6, over the widgets around it, and is not clipped by the
// parent. The box never draws its own text.
#pragma once

#include "gui/ItemList.h"
#include "gui/SkinElement.h"

class ComboBox : public ItemList {
 public:
  static constexpr int ListRows = 6;

  GuiRect GetClipRect(bool inset) override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  void OnMouseMove(float px, float py) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;
  // The wheel does nothing here.
  void OnMouseWheel(float delta) override;
  void UpdateLayout() override;

  float ListHeight = 0.0f;
  float ArrowWidth = 0.0f;
  bool IsOpen = false;
  // The box was just clicked open and the button is still down.
  bool ArrowPressed = false;
  int SelectionAtOpen = -1;
  const SkinElement* back = nullptr;
  const SkinElement* border = nullptr;
  const SkinElement* arrow = nullptr;
  const SkinElement* arrowSel = nullptr;
  const SkinElement* listBack = nullptr;
  const SkinElement* listBorder = nullptr;
  const SkinElement* listSel = nullptr;

 private:
  float ClosedHeight() const;
  void DrawBox(GuiSkin* skin, const GuiRect& rect, const GuiRect& clip);
  void DrawList(GuiSkin* skin, const GuiRect& rect, const GuiRect& clip);
};
