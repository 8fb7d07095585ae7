/*
 * Rasterises a font's glyphs one by one into a fixed grid of cells and records each glyph's
 * advance for the width file. Build fills both the sheet and the advances, so it has to succeed
 * before either is read.
 */
#include "tools/guiskin/FontSheet.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Below 1, part coverage darkens toward full ink.
const double kInkGamma = 0.7;

}  // namespace

// Keeps 0 and 255 and lifts what lies between: coverage 128 gives 255 * 0.502^0.7, about 157.
unsigned char FontSheet::Ink(unsigned char coverage) {
  return static_cast<unsigned char>(std::lround(255.0 * std::pow(coverage / 255.0, kInkGamma)));
}

bool FontSheet::Build(const std::string& fontPath) {
  std::ifstream in(fontPath, std::ios::binary);
  // The font info points into this buffer, so it must live until the last glyph is drawn.
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (file.empty() || !stbtt_InitFont(&font, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
    return false;
  float scale = stbtt_ScaleForPixelHeight(&font, PixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  // With a scaled ascent of 8.8, 2.5 + 8.8 rounds to row 11; y0 is negative for ink above it.
  int baseline = static_cast<int>(std::lround((CellSize - PixelHeight) / 2.0f + ascent * scale));
  // White even where transparent, so filtering at a glyph's edge brings in no dark colour.
  sheet_.FillRect(0, 0, SheetWidth, SheetHeight, Rgba{255, 255, 255, 0});
  for (int glyph = 0; glyph < GlyphCount; ++glyph) {
    int code = FirstCode + glyph;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font, code, &advance, &bearing);
    advances_[glyph] = std::min(std::max(static_cast<int>(std::lround(advance * scale)), 1), CellSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&font, code, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A blank glyph such as the space keeps its advance and leaves its cell empty.
    if (w <= 0 || h <= 0) continue;
    std::vector<unsigned char> coverage(w * h);
    stbtt_MakeCodepointBitmap(&font, coverage.data(), w, h, w, scale, scale, code);
    int left = AdvanceLeft(advances_[glyph]);
    int cellX = (glyph % Columns) * CellSize, cellY = (glyph / Columns) * CellSize;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        int column = left + x0 + x, row = baseline + y0 + y;
        // Keeps ink out of neighbouring cells. An advance of 7 starts at column 4 and allows 4 to
        // 10.
        if (column < left || column >= left + advances_[glyph] || row < 0 || row >= CellSize) continue;
        sheet_.Set(cellX + column, cellY + row, Rgba{255, 255, 255, Ink(coverage[y * w + x])});
      }
    }
  }
  return true;
}
