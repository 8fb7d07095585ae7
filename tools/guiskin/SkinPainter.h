// The pictures of the skin, each drawn over a whole canvas: flat and
// shaded bars, frames, arrows, boxes and signs in the skin's colours.
#pragma once

#include <functional>

#include "tools/hudtextures/Canvas.h"

using SkinPaint = std::function<void(Canvas&)>;

class SkinPainter {
 public:
  enum class Direction { Left, Right, Up, Down };

  static SkinPaint Flat(Rgba colour);
  // A frame of `outer` with `inner` just inside it, clear within.
  static SkinPaint Frame(Rgba outer, Rgba inner);
  // Shaded from `top` to `bottom` with an outline; `rounded` clears the
  // outline's outermost corner pixels.
  static SkinPaint Bar(Rgba top, Rgba bottom, Rgba outline, bool rounded);
  // A bar rounded at its top corners only: a tab head or a title bar.
  static SkinPaint TopBar(Rgba top, Rgba bottom, Rgba outline);
  static SkinPaint ArrowButton(Direction direction, Rgba top, Rgba bottom);
  static SkinPaint CheckBox(bool checked);
  // A rollout header: a bar with a plus or minus box at its left end.
  static SkinPaint Header(bool expanded);
  static SkinPaint SignBox(bool plus);
  static SkinPaint Folder();
  // The tab control's arrow pair, with no, the left or the right half pressed.
  static SkinPaint TabArrows(int pressed);
  static SkinPaint SliderThumb();
  static SkinPaint SliderMark();
};
