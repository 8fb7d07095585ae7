/*
 * Writes the width table by mapping each character code to a glyph and taking that glyph's advance
 * from a built sheet.
 */
#include "tools/guiskin/FontWidthWriter.h"

#include "engine/files/TextFileWriter.h"

namespace {

const int kQuestionMarkGlyph = '?' - FontSheet::FirstCode;

}  // namespace

int FontWidthWriter::GlyphOf(int code) {
  if (code < FontSheet::FirstCode) return 0;
  int glyph = code - FontSheet::FirstCode;
  return glyph < FontSheet::GlyphCount ? glyph : kQuestionMarkGlyph;
}

bool FontWidthWriter::Write(const std::string& path, const FontSheet& font) {
  TextFileWriter writer;
  if (!writer.Open(path.c_str())) return false;
  for (int line = 0; line < Lines; ++line) {
    int code = (line + FontSheet::FirstCode) % Lines;
    writer.WriteIndented(0, "%i=%i\n", code, font.Advance(GlyphOf(code)) - 1);
  }
  return writer.Close();
}
