/*
 * Writes the skin description as nested XML: the font block first, then the texture settings, then
 * each widget with its parameters and elements. The texts and offsets come from the widget table,
 * while the sprite rectangles come from the atlas, so the atlas must already be built from the
 * same table.
 */
#include "tools/guiskin/SkinFileWriter.h"

#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"
#include "tools/guiskin/FontSheet.h"

namespace {

// Indexed by an element's drawType, so the order must match that type's values, and a new draw
// type needs a name here.
const char* const kDrawTypeNames[] = {"Single", "LineH", "LineResizeH", "Border", "LineV", "LineResizeV"};

// The property writers take the value's address; this wrapper and the next let callers pass
// constants and computed values.
void WriteInt(TextFileWriter& writer, int indent, const char* name, int value) {
  WriteIntProperty(writer, indent, name, &value);
}

void WriteFloat(TextFileWriter& writer, int indent, const char* name, float value) {
  WriteFloatProperty(writer, indent, name, &value);
}

// The cell and sheet sizes are taken from FontSheet, so the description follows the picture when
// those constants change.
void WriteFont(TextFileWriter& writer) {
  writer.WriteIndented(1, "<Font>\n");
  WriteFloat(writer, 2, "Size", SkinFileWriter::FontSize);
  WriteInt(writer, 2, "NumChars", FontSheet::GlyphCount);
  WriteInt(writer, 2, "TextureWd", FontSheet::SheetWidth);
  WriteInt(writer, 2, "TextureHgt", FontSheet::SheetHeight);
  WriteInt(writer, 2, "CharWd", FontSheet::CellSize);
  WriteInt(writer, 2, "CharHgt", FontSheet::CellSize);
  WriteFloat(writer, 2, "Density", 1.0f);
  WriteFloat(writer, 2, "Aspect", 1.0f);
  // The file names here and in Write must match the ones main gives the pictures and the width
  // file.
  WriteStringProperty(writer, 2, "Texture", "Font.png");
  WriteStringProperty(writer, 2, "FontWidth", "Data/GUI/FontWidth.txt");
  writer.WriteIndented(1, "</Font>\n");
}

// A colour is written as three channels and any other parameter as one number; the Type text tells
// the reader which to expect.
void WriteParam(TextFileWriter& writer, const SkinParamRow& param) {
  writer.WriteIndented(2, "<parametr>\n");
  WriteStringProperty(writer, 3, "ID", param.id);
  WriteStringProperty(writer, 3, "Type", param.isColour ? "color" : "float");
  if (param.isColour) {
    WriteFloat(writer, 3, "R", param.r);
    WriteFloat(writer, 3, "G", param.g);
    WriteFloat(writer, 3, "B", param.b);
  } else {
    WriteFloat(writer, 3, "float", param.value);
  }
  writer.WriteIndented(2, "</parametr>\n");
}

void WriteElement(TextFileWriter& writer, const SkinElementRow& element,
                  const std::vector<SkinPiece>& sprites) {
  writer.WriteIndented(2, "<Element>\n");
  WriteStringProperty(writer, 3, "ID", element.id);
  WriteStringProperty(writer, 3, "Type", kDrawTypeNames[element.drawType]);
  WriteFloat(writer, 3, "offset_x1", element.offsets[0]);
  WriteFloat(writer, 3, "offset_y1", element.offsets[1]);
  WriteFloat(writer, 3, "offset_x2", element.offsets[2]);
  WriteFloat(writer, 3, "offset_y2", element.offsets[3]);
  // One block per placed piece, in atlas order, since nothing in the block says which piece it is.
  for (const SkinPiece& sprite : sprites) {
    writer.WriteIndented(3, "<Sprite>\n");
    WriteFloat(writer, 4, "u1", static_cast<float>(sprite.x));
    WriteFloat(writer, 4, "v1", static_cast<float>(sprite.y));
    // The far edges are exclusive and in texels: a piece at x 2 that is 10 wide gives u1 = 2 and
    // u2 = 12. The padding around it stays outside the rectangle.
    WriteFloat(writer, 4, "u2", static_cast<float>(sprite.x + sprite.w));
    WriteFloat(writer, 4, "v2", static_cast<float>(sprite.y + sprite.h));
    writer.WriteIndented(3, "</Sprite>\n");
  }
  writer.WriteIndented(2, "</Element>\n");
}

}  // namespace

bool SkinFileWriter::Write(const std::string& path, const std::vector<SkinWidgetRow>& widgets,
                           const SkinAtlas& atlas) {
  TextFileWriter writer;
  if (!writer.Open(path.c_str())) return false;
  writer.WriteIndented(0, "<Skin>\n");
  WriteFont(writer);
  WriteStringProperty(writer, 1, "SkinTexture", "Skin.png");
  WriteStringProperty(writer, 1, "SkinMetrics", "Absolute");
  // Both indices go straight to the atlas, so a list in another order would pair elements with the
  // wrong sprites.
  for (size_t w = 0; w < widgets.size(); ++w) {
    writer.WriteIndented(1, "<Widget>\n");
    WriteStringProperty(writer, 2, "ID", widgets[w].id);
    for (const SkinParamRow& param : widgets[w].params) WriteParam(writer, param);
    for (size_t e = 0; e < widgets[w].elements.size(); ++e)
      WriteElement(writer, widgets[w].elements[e], atlas.Sprites(w, e));
    writer.WriteIndented(1, "</Widget>\n");
  }
  writer.WriteIndented(0, "</Skin>\n");
  // Close's result becomes the return value, so a failure it reports reaches main's exit code.
  return writer.Close();
}
