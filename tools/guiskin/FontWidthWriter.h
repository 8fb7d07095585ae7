// Data/GUI/FontWidth.txt: 256 lines "code=width", width one less than the
// glyph's advance, in the order a font of at most 128 glyphs reads them (the
// line's position is the glyph): codes 32..255, then 0..31, each with the
// advance of the glyph it draws (codes 128 and up draw "?", codes below 32
// a space).
#pragma once

#include <string>

#include "tools/guiskin/FontSheet.h"

class FontWidthWriter {
 public:
  static constexpr int Lines = 256;

  static bool Write(const std::string& path, const FontSheet& font);
  // The glyph a character code draws in the sheet's font.
  static int GlyphOf(int code);
};
