#include "tools/guiskin/PickerPictures.h"

#include <cmath>

#include "gui/HslColour.h"

namespace {

const float kPaletteLightness = 0.5f;
const Rgba kInk = {24, 24, 24, 255};
const Rgba kHalo = {255, 255, 255, 255};

unsigned char Byte(float channel) { return static_cast<unsigned char>(std::lround(channel * 255.0f)); }

}  // namespace

Canvas PickerPictures::Palette() {
  Canvas palette(PaletteSize, PaletteSize);
  for (int y = 0; y < PaletteSize; ++y) {
    for (int x = 0; x < PaletteSize; ++x) {
      float hue = (x + 0.5f) / PaletteSize, saturation = 1.0f - (y + 0.5f) / PaletteSize;
      RgbColour rgb = HslToRgb(HslColour{hue, saturation, kPaletteLightness});
      palette.Set(x, y, Rgba{Byte(rgb.red), Byte(rgb.green), Byte(rgb.blue), 255});
    }
  }
  return palette;
}

// A dark ring inside a light one, seen on any colour of the palette.
Canvas PickerPictures::Pointer() {
  Canvas pointer(MarkSize, MarkSize);
  const float centre = MarkSize / 2.0f;
  pointer.Ring(centre, centre, 5.5f, 3.5f, kHalo);
  pointer.Ring(centre, centre, 5.5f, 1.5f, kInk);
  return pointer;
}

// Its tip at the left edge's middle, where the bar's value is.
Canvas PickerPictures::Arrow() {
  Canvas arrow(MarkSize, MarkSize);
  arrow.FillTriangle(0.5f, 8.0f, 15.0f, 1.5f, 15.0f, 14.5f, kHalo);
  arrow.FillTriangle(2.5f, 8.0f, 13.5f, 3.5f, 13.5f, 12.5f, kInk);
  return arrow;
}
