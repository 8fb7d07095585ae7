// The GUI font's glyph sheet, rasterised from a TrueType file: the 96 glyphs
// of the codes 32..127 in 16 x 16 cells, 16 to a row, each drawn white with
// its coverage as alpha and centred in its cell at its advance (ink beyond
// the advance is cut, so a glyph shows exactly the columns the font's width
// says). The widths are the advances in texels, 1..16.
#pragma once

#include <string>

#include "tools/hudtextures/Canvas.h"

class FontSheet {
 public:
  static constexpr int CellSize = 16;
  static constexpr int Columns = 16;
  static constexpr int GlyphCount = 96;
  static constexpr int FirstCode = 32;
  static constexpr int SheetWidth = 256;
  static constexpr int SheetHeight = 128;
  // The height from the font's ascent to its descent, in texels.
  static constexpr float PixelHeight = 15.0f;

  FontSheet() : sheet_(SheetWidth, SheetHeight) {}

  // False when the file cannot be read as a font.
  bool Build(const std::string& fontPath);
  const Canvas& Picture() const { return sheet_; }
  int Advance(int glyph) const { return advances_[glyph]; }
  // The first column of a glyph's advance in its cell.
  static int AdvanceLeft(int advance) { return (CellSize - advance + 1) / 2; }

 private:
  Canvas sheet_;
  int advances_[GlyphCount] = {};
};
