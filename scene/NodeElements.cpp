/*
 * Writes and reads a node type's own values as single elements; both rotation functions use one
 * name table, so the names they write and look for agree.
 */
#include "scene/NodeElements.h"

#include <tinyxml.h>

#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"

namespace {

const char* const kRotationNames[9] = {"m11", "m12", "m13", "m21", "m22", "m23", "m31", "m32", "m33"};

}  // namespace

void WriteSplitFloat(TextFileWriter& writer, int indent, const char* name, float value) {
  writer.WriteIndented(indent, "<%s val=\"%f\">\n</%s>\n", name, static_cast<double>(value), name);
}

void WriteSplitInt(TextFileWriter& writer, int indent, const char* name, int value) {
  writer.WriteIndented(indent, "<%s val=\"%i\">\n</%s>\n", name, value, name);
}

void WriteRotationElements(TextFileWriter& writer, int indent, const D3DXMATRIX& rotation) {
  // i / 3 is the row and i % 3 the column: i = 5 writes m[1][2] as "m23". The fourth row and
  // column are left out.
  for (int i = 0; i < 9; ++i) WriteSplitFloat(writer, indent, kRotationNames[i], rotation.m[i / 3][i % 3]);
}

void ReadRotationElements(const TiXmlElement* properties, D3DXMATRIX& rotation) {
  for (int i = 0; i < 9; ++i) ReadFloatProperty(properties, kRotationNames[i], &rotation.m[i / 3][i % 3]);
}
