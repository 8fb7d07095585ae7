// Loading and measuring: the metrics, the width file, the glyph buffer and
// texture, the description file and text widths.
#include "gui/BitmapFont.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/files/LogFile.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/ScreenBuffer.h"
#include "platform/system/System.h"

namespace {

const int kWidthFileLines = 256;
const int kLineLength = 256;
// The widths of a font of more glyphs than this list every code in order.
const int kShortFontGlyphs = 128;
const int kFirstCode = 32;

}  // namespace

// A new font counts as refused, so it measures 0 and draws nothing until LoadWidths or
// LoadDescription has put its metrics through CheckMetrics.
BitmapFont::BitmapFont()
    : numChars(0),
      cellsPerRow(0),
      widths(),
      charWd(0),
      charHgt(0),
      uStep(0.0f),
      vStep(0.0f),
      density(0.0f),
      aspect(0.0f),
      textureWd(0),
      textureHgt(0),
      textureName(),
      texture(),
      glyphBuffer(-1),
      breaks(),
      breakCount(0),
      refused(true) {}

void BitmapFont::LoadWidths(int newNumChars, int newCharWd, int newCharHgt, int newTextureWd,
                            int newTextureHgt, float newDensity, const char* newTextureName, float newAspect,
                            const char* widthFileName) {
  // The cap at MaxGlyphs matters for memory: GlyphOf returns an index below numChars, or 31, and
  // widths is read at that index without a further check.
  numChars = static_cast<int16_t>(std::min(std::max(newNumChars, 0), MaxGlyphs));
  charWd = newCharWd;
  charHgt = newCharHgt;
  textureWd = newTextureWd;
  textureHgt = newTextureHgt;
  density = newDensity;
  aspect = newAspect;
  snprintf(textureName, sizeof textureName, "%s", newTextureName ? newTextureName : "");
  // Filled before the file is read, so a slot whose line is missing or malformed keeps the full
  // cell width.
  std::fill(std::begin(widths), std::end(widths), charWd);
  CheckMetrics();
  if (!refused && widthFileName && widthFileName[0]) ReadWidthFile(widthFileName);
}

// Later arithmetic relies on this test. A charWd of at least 1 keeps the divisions by it valid,
// and a cell no wider than the texture makes cellsPerRow at least 1, which the draw loops divide
// by. The metrics, texture size and name must be set before the call.
void BitmapFont::CheckMetrics() {
  refused = charWd < 1 || charHgt < 1 || charWd > textureWd || charHgt > textureHgt;
  if (refused) {
    g_Log.Write("Font %s refused: %ix%i cells do not fit a %ix%i texture", textureName, charWd, charHgt,
                textureWd, textureHgt);
  }
}

void BitmapFont::ReadWidthFile(const char* fileName) {
  FILE* file = OpenTextFile(fileName, "r");
  if (!file) return;
  char line[kLineLength];
  for (int k = 0; k < kWidthFileLines && fgets(line, sizeof line, file); ++k) {
    int code = 0, width = 0;
    if (sscanf(line, "%i=%i", &code, &width) != 2) continue;
    int slot = k;
    if (numChars > kShortFontGlyphs) slot = k >= kFirstCode ? k - kFirstCode : k - kFirstCode + numChars;
    // With 16 wide cells a value of 11 gives 12, and a value of 20 is held at 16.
    widths[slot] = std::min(std::max(width + 1, 1), charWd);
  }
  fclose(file);
}

void BitmapFont::BuildGlyphs() {
  // Six vertices per glyph, since a quad is drawn as two separate triangles.
  CreateScreenBuffer(glyphBuffer, BatchGlyphs * 6);
  if (refused) return;
  texture = g_TextureManager.Load(textureName, "Data\\GUI\\", true);
  if (texture.index < 0) return;
  uStep = static_cast<float>(charWd) / static_cast<float>(textureWd);
  // Integer division leaves out a partial cell at the right edge: a 256 wide texture with 24 wide
  // cells has 10 per row.
  cellsPerRow = textureWd / charWd;
  vStep = static_cast<float>(charHgt) / static_cast<float>(textureHgt);
}

// The file gives neither texture size nor aspect, so CheckMetrics judges the cells against the
// size already held. A file with too few lines still returns true, but its zero cell size gets the
// font refused.
bool BitmapFont::LoadDescription(const char* fileName) {
  FILE* file = OpenTextFile(fileName, "r");
  if (!file) return false;
  char lines[3][kLineLength] = {};
  for (char* line : lines) {
    if (!fgets(line, kLineLength, file)) break;
  }
  fclose(file);
  const char* name = strchr(lines[0], '"');
  name = name ? name + 1 : lines[0];
  snprintf(textureName, sizeof textureName, "%.*s", static_cast<int>(strcspn(name, "\"\r\n")), name);
  int newNumChars = 0;
  // Cleared first because sscanf leaves the targets of unmatched fields untouched.
  charWd = charHgt = 0;
  density = 0.0f;
  sscanf(lines[2], "%i %i %i %f", &newNumChars, &charWd, &charHgt, &density);
  numChars = static_cast<int16_t>(std::min(std::max(newNumChars, 0), MaxGlyphs));
  std::fill(std::begin(widths), std::end(widths), charWd);
  CheckMetrics();
  return true;
}

// Code 65 gives glyph 33. In a font of 96 glyphs code 200 would be glyph 168, so it becomes 31.
int BitmapFont::GlyphOf(unsigned char character) const {
  int glyph = character < kFirstCode ? 0 : character - kFirstCode;
  return glyph < numChars ? glyph : 31;
}

float BitmapFont::CellWidth(float size) const { return size * aspect / g_RenderDevice.GetAspectRatio(); }

float BitmapFont::GetTextWidth(const char* text, float size, int count) const {
  if (refused) return 0.0f;
  int length = static_cast<int>(strlen(text));
  if (count < 0 || count > length) count = length;
  float perTexel = CellWidth(size) / static_cast<float>(charWd);
  float width = 0.0f;
  for (int i = 0; i < count; ++i) {
    float glyphWidth = widths[GlyphOf(static_cast<unsigned char>(text[i]))] * perTexel;
    // Density scales the advance between glyphs, not the last glyph itself: three glyphs 0.1 wide
    // at density 0.9 measure 0.09 + 0.09 + 0.1 = 0.28.
    width += i + 1 < count ? glyphWidth * density : glyphWidth;
  }
  return width;
}
