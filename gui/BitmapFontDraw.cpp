// Drawing: the word-break table of justified text, clipped glyph quads and
// the batches of 256 glyphs drawn as triangle lists.
#include <cstring>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/BitmapFont.h"

// The table has at least two entries, a start and an end, and the draw loop reads the entry after
// the current one. Without spreading, the whole text falls under entry 0 with no shift.
void BitmapFont::LayoutBreaks(const char* text, int length, float size, float textWidth, float clipW,
                              bool justify) {
  breaks[0] = TextBreak{0.0f, 0};
  breakCount = 1;
  // The text must be narrower than the clip but wider than the clip divided by the screen aspect.
  // For a clip of 0.8 and an aspect of 1.6, only widths between 0.5 and 0.8 are spread.
  bool spread = justify && clipW / g_RenderDevice.GetAspectRatio() < textWidth && textWidth < clipW &&
                SpreadBreaks(text, length, size, textWidth, clipW);
  // A SpreadBreaks that gave up has added entries but not changed entry 0, so resetting the count
  // is enough to discard them.
  if (!spread) breakCount = 1;
  // Its index lies past the last character, which stops the draw loop's walk through the table.
  breaks[breakCount++] = TextBreak{0.0f, length};
}

// Each word moves right in proportion to where it starts; the last one ends
// at the clip's right edge. A run of spaces makes one break, at its last.
bool BitmapFont::SpreadBreaks(const char* text, int length, float size, float textWidth, float clipW) {
  float perTexel = CellWidth(size) / static_cast<float>(charWd);
  float pen = 0.0f;
  for (int i = 0; i < length; ++i) {
    // The pen already includes this character, so at a space it holds the start of the next word.
    pen += widths[GlyphOf(static_cast<unsigned char>(text[i]))] * perTexel * density;
    if (text[i] != ' ' || i + 1 >= length || text[i + 1] == ' ') continue;
    // One place stays free for the end entry.
    if (breakCount == MaxBreaks - 1) return false;
    // The index is that of the space, and the draw loop changes entry only for characters after
    // it, so the shift begins with the word.
    breaks[breakCount++] = TextBreak{pen, i};
  }
  int last = breakCount - 1;
  breaks[last].shift = clipW - textWidth;
  // For a text 0.5 wide in a clip of 0.6 the factor is 0.2: a word starting at 0.3 moves by 0.06,
  // while the last word has been given the full 0.1.
  for (int j = 0; j < last; ++j) breaks[j].shift *= clipW / textWidth - 1.0f;
  return true;
}

void BitmapFont::BeginBatch() { g_BufferManager.BeginQuadBatch(glyphBuffer); }

// Two triangles per quad. A count of 0, as after a text that just filled its last batch or was
// clipped away, closes the batch without a draw call.
void BitmapFont::FinishBatch(int batched) {
  g_BufferManager.EndQuadBatch();
  if (batched > 0) g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(batched * 2));
}

// Needs an open batch and leaves one open, so the caller begins the first and finishes the last.
// The count is the caller's and goes back to 0 whenever a full batch is drawn.
void BitmapFont::AddGlyphQuad(int& batched, float x, float y, float w, float h, D3DCOLOR colour, float u1,
                              float v1, float u2, float v2, float z) {
  g_BufferManager.AddQuadToBatch(x, y, w, h, colour, u1, v1, u2, v2, z);
  if (++batched < BatchGlyphs) return;
  FinishBatch(batched);
  BeginBatch();
  batched = 0;
}

void BitmapFont::DrawTextClipped(const char* text, float clipX, float clipY, float clipW, float clipH,
                                 float x, float y, float size, D3DCOLOR colour, bool justify, float z) {
  if (!g_TextureManager.IsLoaded(texture) || refused) return;
  g_TextureManager.SetTexture(0, texture);
  g_BufferManager.SetVertexBuffer(0, glyphBuffer);
  int length = static_cast<int>(strlen(text));
  float textWidth = GetTextWidth(text, size, -1);
  LayoutBreaks(text, length, size, textWidth, clipW, justify);
  float perTexel = CellWidth(size) / static_cast<float>(charWd);
  float clipRight = clipX + clipW, clipBottom = clipY + clipH;
  float pen = x;
  int entry = 0, batched = 0;
  BeginBatch();
  for (int i = 0; i < length; ++i) {
    while (breaks[entry + 1].index < i) ++entry;
    int glyph = GlyphOf(static_cast<unsigned char>(text[i]));
    // The shift is added to the glyph's position and not to the pen. Each shift is measured from
    // the unspread text, so adding it to the pen would pile the shifts up.
    float left = pen + breaks[entry].shift, top = y;
    float width = widths[glyph] * perTexel, height = size;
    pen += width * density;
    // The pen has moved on by now, so a hidden glyph still takes its space. A glyph that only
    // touches the clip's edge counts as outside.
    if (left + width <= clipX || top + height <= clipY || left >= clipRight || top >= clipBottom) continue;
    // A glyph sits in the middle of its cell: one 10 texels wide in a 16 wide cell is sampled from
    // texel 3 to 13.
    float uCentre = (glyph % cellsPerRow + 0.5f) * uStep;
    float uHalf = static_cast<float>(widths[glyph]) / static_cast<float>(textureWd) / 2.0f;
    float u1 = uCentre - uHalf, u2 = uCentre + uHalf;
    float v1 = static_cast<float>(glyph / cellsPerRow) * vStep, v2 = v1 + vStep;
    // Texture distance per viewport unit, taken before any cut changes the size, so each cut below
    // trims the texture in step with the quad.
    float du = (u2 - u1) / width, dv = (v2 - v1) / height;
    if (left < clipX) {
      u1 += (clipX - left) * du;
      width -= clipX - left;
      left = clipX;
    }
    if (top < clipY) {
      v1 += (clipY - top) * dv;
      height -= clipY - top;
      top = clipY;
    }
    // The cut on the left kept left + width at the old right edge, so a glyph wider than the clip
    // can be cut on both sides.
    if (left + width > clipRight) {
      u2 -= (left + width - clipRight) * du;
      width = clipRight - left;
    }
    if (top + height > clipBottom) {
      v2 -= (top + height - clipBottom) * dv;
      height = clipBottom - top;
    }
    AddGlyphQuad(batched, left, top, width, height, colour, u1, v1, u2, v2, z);
  }
  FinishBatch(batched);
}

// Steps by the full cell and ignores the width table, so GetTextWidth does not give the extent of
// a text drawn here.
void BitmapFont::DrawString(const char* text, float x, float y, float size, int red, int green, int blue,
                            int alpha, float z) {
  if (!g_TextureManager.IsLoaded(texture) || refused) return;
  // Just the low eight bits of each value count: 256 becomes 0, not 255.
  D3DCOLOR colour =
      static_cast<D3DCOLOR>((alpha & 0xFF) << 24 | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
  g_TextureManager.SetTexture(0, texture);
  g_BufferManager.SetVertexBuffer(0, glyphBuffer);
  float cellWidth = CellWidth(size);
  float pen = x;
  int batched = 0;
  BeginBatch();
  for (const char* c = text; *c; ++c) {
    int glyph = GlyphOf(static_cast<unsigned char>(*c));
    float u1 = static_cast<float>(glyph % cellsPerRow) * uStep;
    float v1 = static_cast<float>(glyph / cellsPerRow) * vStep;
    AddGlyphQuad(batched, pen, y, cellWidth, size, colour, u1, v1, u1 + uStep, v1 + vStep, z);
    pen += cellWidth * density;
  }
  FinishBatch(batched);
}
