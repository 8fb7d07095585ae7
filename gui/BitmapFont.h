// The GUI's text: glyphs in a grid of equal cells of one texture, each glyph
// with its own width from a width file. Texts are measured and drawn in
// viewport fractions; a text size is a fraction of the screen height, and a
// full cell is that high and size x aspect / screen aspect wide.
//
// Characters below 32 draw glyph 0 (a space), the others glyph c - 32, and a
// glyph the font does not hold draws glyph 31. A font whose cell is smaller
// than one texel or larger than its texture is refused (one log line): it
// measures every text 0 wide and draws nothing, as a font whose texture did
// not load draws nothing.
#pragma once

#include <cstdint>

#include "engine/render/TextureHandle.h"
#include "platform/d3d9/D3DTypes.h"

class BitmapFont {
 public:
  static constexpr int MaxGlyphs = 256;
  static constexpr int MaxBreaks = 250;
  static constexpr int NameLength = 260;
  // Glyphs per batch: the glyph buffer holds this many quads.
  static constexpr int BatchGlyphs = 256;

  struct TextBreak {
    float shift;
    int index;
  };

  BitmapFont();

  // Keeps the metrics (NumChars clamped to 0..256, every width CharWd) and
  // reads the width file: 256 lines "code=width" whose position decides the
  // slot; a width is the value plus 1, kept to 1..CharWd. Without a name or
  // a readable file every glyph is CharWd wide.
  void LoadWidths(int numChars, int charWd, int charHgt, int textureWd, int textureHgt, float density,
                  const char* textureName, float aspect, const char* widthFileName);
  // The glyph buffer, then the texture from "Data\GUI\" (shared by name).
  void BuildGlyphs();
  // The texture name (quoted, line 1), then "NumChars CharWd CharHgt
  // Density" on line 3; false when the file cannot be opened.
  bool LoadDescription(const char* fileName);
  // The width of the first `count` characters (all for a negative count or
  // one past the text): each glyph times the density, the last one whole.
  float GetTextWidth(const char* text, float size, int count) const;
  // The text at (x, y) cut to the clip rectangle; with `justify`, a text a
  // little narrower than the clip is spread over its width at the spaces.
  void DrawTextClipped(const char* text, float clipX, float clipY, float clipW, float clipH, float x, float y,
                       float size, D3DCOLOR colour, bool justify, float z);
  // Whole cells, unclipped, in the colour of the four bytes.
  void DrawString(const char* text, float x, float y, float size, int red, int green, int blue, int alpha,
                  float z);

  // The glyph a character draws.
  int GlyphOf(unsigned char character) const;
  bool IsRefused() const { return refused; }

  // ---- State ------------------------------------------------------------
  int16_t numChars;
  int cellsPerRow;
  int widths[MaxGlyphs];
  int charWd, charHgt;
  float uStep, vStep;
  float density;
  float aspect;
  int textureWd, textureHgt;
  char textureName[NameLength];
  TextureHandle texture;
  int glyphBuffer;
  TextBreak breaks[MaxBreaks];
  int breakCount;
  bool refused;

 private:
  // Refuses the font (with one log line) when its cells cannot be cut from
  // its texture.
  void CheckMetrics();
  void ReadWidthFile(const char* fileName);
  // The full cell width for a text size.
  float CellWidth(float size) const;
  // Fills the break table for one draw.
  void LayoutBreaks(const char* text, int length, float size, float textWidth, float clipW, bool justify);
  // False (the table left as entry 0) when the text has more breaks than fit.
  bool SpreadBreaks(const char* text, int length, float size, float textWidth, float clipW);
  // A glyph quad into the batch; a full batch is drawn and a new one begun.
  void AddGlyphQuad(int& batched, float x, float y, float w, float h, D3DCOLOR colour, float u1, float v1,
                    float u2, float v2, float z);
  void BeginBatch();
  void FinishBatch(int batched);
};
