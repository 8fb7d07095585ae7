// The colour picker's pictures in Data/GUI/: the palette "Pallete.jpg"
// (256 x 256: hue across, saturation 1 at the top to 0 at the bottom,
// lightness 0.5, each pixel the picker's own colour for its centre), the
// pointer ring "Pointer.tga" and the bar arrow "ColorArrow.tga" (16 x 16,
// with alpha; the arrow points left at the bar beside it).
#pragma once

#include "tools/hudtextures/Canvas.h"

class PickerPictures {
 public:
  static constexpr int PaletteSize = 256;
  static constexpr int MarkSize = 16;

  static Canvas Palette();
  static Canvas Pointer();
  static Canvas Arrow();
};
