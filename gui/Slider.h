// The horizontal integer slider: a track from 0 to its range with a
// labelled tick every 10 units, a thumb for the value and any number of
// extra marks the user drags too (keys on a time line, for instance). A
// press on a mark's value drags that mark, any other press moves the thumb
// there at once; a mark never reaches the one before it, and with Shift
// held the later marks move along. Reports 8 after a thumb move and 9 after
// a mark move, also when nothing changed.
//
// With range 0 every pointer position means 0 and one tick is drawn. A
// disabled slider draws no thumb and ignores the mouse, but a release still
// ends a drag, so the slider never keeps the capture.
#pragma once

#include <vector>

#include "engine/render/Color4.h"
#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class Slider : public BaseWidget {
 public:
  static constexpr int TickStep = 10;

  bool CanFocus() override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  // A range below the value pulls the value down.
  void SetRange(int newRange) override;
  int GetRange() override;
  // Kept to 0..range.
  void SetValue(int newValue) override;
  int GetValue() override;
  // Appends a mark unless one has that value.
  void AddMark(int at) override;
  // -1 outside the list.
  int GetMark(int index) override;
  // The first mark of that value.
  void RemoveMark(int at) override;
  void ClearMarks() override;
  void OnMouseMove(float px, float py) override;
  void OnLButtonDown(float px, float py) override;
  void OnLButtonUp(float px, float py) override;

  // The value under a pointer x, 0..range.
  int ValueAt(float px);

  int Range = 100;
  int Value = 0;
  // In insertion order.
  std::vector<int> Marks;
  float ThumbWidth = 10.0f, ThumbHeight = 10.0f;
  float MarkWidth = 0.0f, MarkHeight = 0.0f;
  float TickWidth = 0.0f, TickHeight = 0.0f;
  Color4 MarkFontColor;
  float BackOffsetY = 0.0f;
  bool DraggingThumb = false;
  // The mark being dragged, -1 for the thumb.
  int DraggedMark = -1;
  const SkinElement* bottom = nullptr;
  const SkinElement* over = nullptr;
  const SkinElement* thumb = nullptr;
  const SkinElement* mark = nullptr;
  const SkinElement* thinMark = nullptr;

 private:
  void MoveTo(int target);
  // x of a value along the track from the slider's left, 0 with range 0.
  float TrackX(int at) const;
  void DrawTicks(GuiSkin* skin, const GuiRect& rect, const GuiRect& clip);
};
