// The GUI font's glyph sheet, rasterised from a TrueType file: the 96 glyphs
// of the codes 32..127 in 16 x 16 cells, 16 to a row, each drawn white with
// its coverage as alpha and centred in its cell at its advance (ink beyond
// the advance is cut, so a glyph shows exactly the columns the font's width
// says). The widths are the advances in texels, 1..16. The face is drawn
// smaller than the cell, its line centred in it, so that the editor's
// captions fit their widgets at the GUI's 16-unit text size; its coverage is
// strengthened, so the thin strokes of the small face read as solid.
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
  static constexpr float PixelHeight = 11.0f;

  FontSheet() : sheet_(SheetWidth, SheetHeight) {}

  // False when the file cannot be read as a font.
  bool Build(const std::string& fontPath);
  const Canvas& Picture() const { return sheet_; }
  int Advance(int glyph) const { return advances_[glyph]; }
  // The alpha of a texel the face covers by `coverage` (0..255).
  static unsigned char Ink(unsigned char coverage);
  // The first column of a glyph's advance in its cell: where the font's
  // reader starts it, half the advance left of the cell's middle (a half
  // column further left for an odd advance, as point sampling takes it).
  static int AdvanceLeft(int advance) { return (CellSize - advance) / 2; }

 private:
  Canvas sheet_;
  int advances_[GlyphCount] = {};
};
