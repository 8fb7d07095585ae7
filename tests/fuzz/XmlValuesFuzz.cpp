// Parses arbitrary bytes as XML and reads every element through each value
// reader, as the scene and skin readers do with outside files.
#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "engine/files/XmlFile.h"
#include "engine/files/XmlValues.h"

namespace {

void ReadEveryValue(const TiXmlNode* parent) {
  const char* names[] = {"x", "val", "Name", "Mat_Rotate", "m11", ""};
  for (const char* name : names) {
    float f = 0.0f;
    int i = 0;
    bool b = false;
    char small[4];
    char path[256];
    D3DXMATRIX matrix;
    ReadFloatProperty(parent, name, &f);
    ReadIntProperty(parent, name, &i);
    ReadBoolProperty(parent, name, &b);
    ReadStringProperty(parent, name, small);
    ReadStringProperty(parent, name, path);
    ReadMatrix3x3Property(parent, name, &matrix);
    ReadMatrix4x3Property(parent, name, &matrix);
  }
  // Each element's own name too, so every element present is read once.
  for (const TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement()) {
    float f = 0.0f;
    char text[32];
    D3DXMATRIX matrix;
    ReadFloatProperty(parent, child->Value(), &f);
    ReadStringProperty(parent, child->Value(), text);
    ReadMatrix4x3Property(parent, child->Value(), &matrix);
    ReadEveryValue(child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Parsed as every reader parses, so the walk below recurses no deeper
  // than the nesting a reader accepts.
  TiXmlDocument document;
  ParseXmlText(document, text.c_str(), "fuzz input");
  ReadEveryValue(&document);
  return 0;
}
