// Single values in the engine's XML files: an element named after the value
// with the value in the attribute "val", for example <x val="1.500000"></x>.
// Writers go through a TextFileWriter; readers take the first child element
// with exactly the given name and return false (leaving the value alone) when
// it is missing or has no "val". A float that is not finite ("inf", "nan",
// "1e40") counts as missing, with one log line naming the element.
#pragma once

#include <cstddef>
#include <string>

#include "engine/files/TextFileWriter.h"
#include "platform/d3dx9/D3DX9Math.h"

class TiXmlNode;

// The text with & < > " written as entities, for an attribute value.
std::string EscapeXmlAttribute(const char* text);

void WriteFloatProperty(TextFileWriter& writer, int indent, const char* name, const float* value);
void WriteBoolProperty(TextFileWriter& writer, int indent, const char* name, const bool* value);
void WriteIntProperty(TextFileWriter& writer, int indent, const char* name, const int* value);
// The text is escaped (& < > ") so that any text reads back.
void WriteStringProperty(TextFileWriter& writer, int indent, const char* name, const char* value);
// A matrix element holding one value element per entry, a level deeper:
// m11..m33, and for the 4x3 shape the translation row m41..m43 after them.
void WriteMatrix3x3Property(TextFileWriter& writer, int indent, const char* name, const D3DXMATRIX* matrix);
void WriteMatrix4x3Property(TextFileWriter& writer, int indent, const char* name, const D3DXMATRIX* matrix);

bool ReadFloatProperty(const TiXmlNode* parent, const char* name, float* value);
bool ReadBoolProperty(const TiXmlNode* parent, const char* name, bool* value);
bool ReadIntProperty(const TiXmlNode* parent, const char* name, int* value);
// Copies at most size - 1 characters and always ends the text.
bool ReadStringProperty(const TiXmlNode* parent, const char* name, char* value, size_t size);
// The matrix starts as the identity; the entries are read in the written
// order up to the first one missing (false, keeping those read so far).
bool ReadMatrix3x3Property(const TiXmlNode* parent, const char* name, D3DXMATRIX* matrix);
bool ReadMatrix4x3Property(const TiXmlNode* parent, const char* name, D3DXMATRIX* matrix);

template <size_t Size>
bool ReadStringProperty(const TiXmlNode* parent, const char* name, char (&value)[Size]) {
  return ReadStringProperty(parent, name, value, Size);
}
