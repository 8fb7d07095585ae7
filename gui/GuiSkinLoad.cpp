// Reading the skin file: every value is a child element with its value in
// "val"; a value missing from the file reads 0 (or "" for a text), and ids
// are cut to what their fields hold.
#include <tinyxml.h>

#include <cstring>

#include "engine/files/LogFile.h"
#include "engine/files/XmlFile.h"
#include "engine/files/XmlValues.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiSkin.h"
#include "gui/ScreenBuffer.h"
#include "platform/system/System.h"

namespace {

const int kNameLength = 260;

// The preset 0 is the value a missing property ends up with.
float FloatOf(const TiXmlNode* parent, const char* name) {
  float value = 0.0f;
  ReadFloatProperty(parent, name, &value);
  return value;
}

int IntOf(const TiXmlNode* parent, const char* name) {
  int value = 0;
  ReadIntProperty(parent, name, &value);
  return value;
}

// The names are indexed by draw type, so their order must match the enum's. A type added before
// kDrawInvalid needs its name here too, or the loop reads past the table. The comparison is case
// sensitive.
int DrawTypeOf(const char* name) {
  static const char* const names[] = {"Single", "LineH", "LineResizeH", "Border", "LineV", "LineResizeV"};
  for (int type = kDrawSingle; type < kDrawInvalid; ++type) {
    if (strcmp(name, names[type]) == 0) return type;
  }
  return kDrawInvalid;
}

SkinParam ReadParam(const TiXmlElement* node) {
  SkinParam param;
  ReadStringProperty(node, "ID", param.id);
  char type[16] = "";
  ReadStringProperty(node, "Type", type);
  // Any type other than exactly "color" is read as a number. Colours get a fixed alpha of 1.
  if (strcmp(type, "color") == 0) {
    param.type = SkinParam::ColorType;
    param.colour = Color4(FloatOf(node, "R"), FloatOf(node, "G"), FloatOf(node, "B"), 1.0f);
  } else {
    param.value = FloatOf(node, "float");
  }
  return param;
}

// The size stays in texels, which DrawSprite takes as GUI units, while the coordinates become
// fractions of the image: u1 = 64 and u2 = 96 give a width of 32 and a range of 0.125 to 0.1875.
SkinSprite ReadSprite(const TiXmlElement* node) {
  float u1 = FloatOf(node, "u1"), v1 = FloatOf(node, "v1"), u2 = FloatOf(node, "u2"),
        v2 = FloatOf(node, "v2");
  const float texels = GuiSkin::TextureTexels;
  return SkinSprite{u2 - u1, v2 - v1, u1 / texels, v1 / texels, u2 / texels, v2 / texels};
}

// An unknown type reads one sprite and stays invalid.
SkinElement ReadElement(const TiXmlElement* node) {
  SkinElement element;
  ReadStringProperty(node, "ID", element.id);
  char type[32] = "";
  ReadStringProperty(node, "Type", type);
  int drawType = DrawTypeOf(type);
  element.x1 = FloatOf(node, "offset_x1");
  element.y1 = FloatOf(node, "offset_y1");
  element.x2 = FloatOf(node, "offset_x2");
  element.y2 = FloatOf(node, "offset_y2");
  // Sprites beyond the wanted count are ignored, and file order is kept because DrawElement picks
  // the pieces by index.
  size_t wanted = drawType == kDrawInvalid ? 1 : SpriteCount(drawType);
  for (const TiXmlElement* sprite = node->FirstChildElement("Sprite");
       sprite && element.sprites.size() < wanted; sprite = sprite->NextSiblingElement("Sprite")) {
    element.sprites.push_back(ReadSprite(sprite));
  }
  // An element short of sprites becomes invalid as a whole: a border with seven of its eight is
  // not drawn in part.
  element.drawType = element.sprites.size() < wanted ? kDrawInvalid : drawType;
  return element;
}

// Fills an entry that already stands in the metrics, adding parameters and elements in file order.
void ReadWidget(const TiXmlElement* node, WidgetMetrics& widget) {
  ReadStringProperty(node, "ID", widget.id);
  for (const TiXmlElement* param = node->FirstChildElement("parametr"); param;
       param = param->NextSiblingElement("parametr")) {
    widget.params.push_back(ReadParam(param));
  }
  for (const TiXmlElement* element = node->FirstChildElement("Element"); element;
       element = element->NextSiblingElement("Element")) {
    widget.elements.push_back(ReadElement(element));
  }
}

}  // namespace

bool GuiSkin::Load(const char* fileName) {
  // The buffer is made before the file is read, so pictures can still be drawn through DrawQuad
  // when the skin fails to load.
  CreateScreenBuffer(quadBuffer, 4);
  TiXmlDocument document;
  const TiXmlElement* skin = nullptr;
  if (LoadXmlFile(document, fileName)) skin = document.FirstChildElement("Skin");
  if (!skin) {
    g_Log.Write("GUI skin %s not loaded", fileName);
    return false;
  }
  ReadFont(skin);
  char textureName[TextureHandle::NameLength] = "";
  ReadStringProperty(skin, "SkinTexture", textureName);
  skinTexture = g_TextureManager.Load(textureName, "Data/GUI/", false);
  char mode[8] = "";
  ReadStringProperty(skin, "SkinMetrics", mode);
  // Only the first letter counts. A missing mode leaves the text empty and so selects virtual
  // units.
  metricsMode = mode[0] == 'A' || mode[0] == 'a' ? PixelMetrics : VirtualMetrics;
  for (const TiXmlElement* widget = skin->FirstChildElement("Widget"); widget;
       widget = widget->NextSiblingElement("Widget")) {
    // The entry is appended first and filled in place, so no finished entry has to be copied; a
    // deque keeps references to earlier entries valid as it grows at the end.
    metrics.emplace_back();
    ReadWidget(widget, metrics.back());
  }
  return true;
}

void GuiSkin::ReadFont(const TiXmlElement* skin) {
  const TiXmlElement* node = skin->FirstChildElement("Font");
  fontSize = FloatOf(node, "Size");
  char texture[kNameLength] = "", widthFile[kNameLength] = "";
  ReadStringProperty(node, "Texture", texture);
  ReadStringProperty(node, "FontWidth", widthFile);
  // The widths and the texture's measures go in first, since BuildGlyphs takes no arguments and
  // works from what the font already holds.
  font.LoadWidths(IntOf(node, "NumChars"), IntOf(node, "CharWd"), IntOf(node, "CharHgt"),
                  IntOf(node, "TextureWd"), IntOf(node, "TextureHgt"), FloatOf(node, "Density"), texture,
                  FloatOf(node, "Aspect"), widthFile);
  font.BuildGlyphs();
}
