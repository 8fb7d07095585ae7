// Feeds arbitrary bytes to the GUI skin's readers: the skin XML, the font's
// glyph width file and the font description file, each reading the same
// file. Whatever the file holds, reading it must neither crash nor write out
// of bounds, and the font's widths must stay within its cells.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/render/TextureManager.h"
#include "gui/GuiSkin.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

void CheckFont(const BitmapFont& font) {
  if (font.numChars < 0 || font.numChars > BitmapFont::MaxGlyphs) abort();
  if (font.IsRefused()) return;
  for (int width : font.widths) {
    if (width < 1 || width > font.charWd) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = test::FuzzTempPath("skin-fuzz-");
  // The buffers every skin and font of the run reuse, and no texture slots:
  // images are looked for in the archive, which a fuzzer has none of.
  static int quadBuffer = -1, glyphBuffer = -1;
  g_TextureManager.SetPacked(true);
  if (!test::WriteFuzzInput(path, data, size)) return 0;
  {
    GuiSkin skin;
    skin.quadBuffer = quadBuffer;
    skin.font.glyphBuffer = glyphBuffer;
    skin.Load(path.c_str());
    quadBuffer = skin.quadBuffer;
    glyphBuffer = skin.font.glyphBuffer;
    CheckFont(skin.font);
    for (const WidgetMetrics& metrics : skin.metrics) {
      if (skin.FindWidgetMetrics(metrics.id) == nullptr) abort();
      metrics.GetColor("caption_color");
      metrics.GetFloat("Caption_offset_x");
    }
    skin.font.GetTextWidth("The quick brown fox", skin.fontSize, -1);
  }
  BitmapFont font;
  font.glyphBuffer = glyphBuffer;
  font.LoadWidths(96, 16, 16, 256, 128, 1.0f, "Font.png", 1.0f, path.c_str());
  CheckFont(font);
  if (font.LoadDescription(path.c_str())) {
    CheckFont(font);
    font.BuildGlyphs();
    font.GetTextWidth("The quick brown fox", 0.03f, -1);
  }
  return 0;
}
