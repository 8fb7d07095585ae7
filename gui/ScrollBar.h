// A horizontal (style 0) or vertical (style 1) bar with two arrows and a
// thumb, holding a position 0..range. Arrow presses step by one and report
// nothing; a press on the track or thumb starts a relative drag that moves
// the position by range / travel per unit of pointer travel and reports 8
// at its start and at every move. A bar without room to travel, or without
// range, keeps its position while dragged.
//
// Lists, trees and rollout collectors embed one as their first child, with
// their own id and no listener; they read its position as their first row.
#pragma once

#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class ScrollBar : public BaseWidget {
 public:
  static constexpr int Horizontal = 0;
  static constexpr int Vertical = 1;
  static constexpr float MinThumbLength = 30.0f;

  bool CanFocus() override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  // The orientation; the arrow length follows it.
  void SetStyle(int newStyle) override;
  // The position goes back to 0 and the thumb is measured again.
  void SetRange(int newRange) override;
  int GetRange() override;
  // Kept to 0..range.
  void SetValue(int value) override;
  int GetValue() override;
  void OnMouseMove(float px, float py) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;
  // The second and third of quick clicks on an arrow step like the first.
  void OnDoubleClick(float px, float py) override;
  void OnTripleClick(float px, float py) override;
  // The thumb: the track (the bar's length less both arrows) less the
  // range, at least MinThumbLength.
  virtual void UpdateThumb();

  // The first child of `owner` when it is the owner's embedded bar.
  static ScrollBar* EmbeddedIn(BaseWidget* owner);
  // A vertical bar for `owner` as its next child: the owner's id, skinned,
  // an empty text, shown and without a listener.
  static ScrollBar* Embed(BaseWidget* owner, GuiSkin* skin);

  // Along the owner's client area at its right edge, `top` down and
  // `length` long, with the rows beyond the `visibleRows` that fit as its
  // range; hidden, at range 0, when all rows fit.
  void FitRows(BaseWidget* owner, float top, float length, int rows, int visibleRows);

  const SkinElement* hBack = nullptr;
  const SkinElement* hThumb = nullptr;
  const SkinElement* hThumbSel = nullptr;
  const SkinElement* hLeftArrow = nullptr;
  const SkinElement* hRightArrow = nullptr;
  const SkinElement* vBack = nullptr;
  const SkinElement* vThumb = nullptr;
  const SkinElement* vThumbSel = nullptr;
  const SkinElement* vUpArrow = nullptr;
  const SkinElement* vDownArrow = nullptr;
  int range = 0;
  int position = 0;
  // The width of "ScrollH_LeftA": also the thickness owners give the bar.
  float hArrowSize = 0.0f;
  float vArrowSize = 0.0f;
  float arrowSize = 0.0f;
  // -1 until measured.
  float thumbLength = -1.0f;
  float lastDrag = 0.0f;
  bool dragging = false;

 private:
  float Length() const;
  // The thumb's free travel along the track.
  float Travel() const;
  // Steps by one on an arrow under the point; false off the arrows.
  bool StepOnArrow(float px, float py);
};
