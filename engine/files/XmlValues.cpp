/*
 * Turns single values into one-line XML elements and back, with the value in the "val" attribute.
 * The writers format straight into the TextFileWriter, while the readers look the element up
 * through FindValueText and convert its text. The matrix functions sit on top of the float ones:
 * one element per entry, inside an element that carries the matrix's name. The readers report a
 * missing value by returning false, so a caller can set its default first and ignore the result.
 */
#include "engine/files/XmlValues.h"

#include <tinyxml.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/LogFile.h"
#include "engine/files/NumericLocaleScope.h"

// Works in a single pass over the source, so the "&" of an entity just added is not escaped again:
// a<"b" becomes a&lt;&quot;b&quot;. The apostrophe passes unchanged because the writers here put
// values in double quotes. The text must not be null.
std::string EscapeXmlAttribute(const char* text) {
  std::string escaped;
  for (const char* c = text; *c; ++c) {
    switch (*c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += *c;
        break;
    }
  }
  return escaped;
}

namespace {

// The "val" text of the first child element of that name; null when the
// element or its attribute is missing.
const char* FindValueText(const TiXmlNode* parent, const char* name) {
  if (!parent || !name) return nullptr;
  const TiXmlElement* element = parent->FirstChildElement(name);
  return element ? element->Attribute("val") : nullptr;
}

// atoi as the Windows C runtime has it: out-of-range numbers saturate.
int ToInt(const char* text) {
  long number = strtol(text, nullptr, 10);
  if (number > INT_MAX) return INT_MAX;
  if (number < INT_MIN) return INT_MIN;
  return static_cast<int>(number);
}

// Writes the element with entries mRC for rows 1..rows, columns 1..3.
void WriteMatrix(TextFileWriter& writer, int indent, const char* name, const D3DXMATRIX* matrix, int rows) {
  writer.WriteIndented(indent, "<%s>\n", name);
  // The names count from 1 while the array counts from 0: row 3, column 0 is written as m41. The
  // fourth column is not stored.
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 3; ++column) {
      char entry[8];
      snprintf(entry, sizeof entry, "m%i%i", row + 1, column + 1);
      WriteFloatProperty(writer, indent + 1, entry, &matrix->m[row][column]);
    }
  }
  writer.WriteIndented(indent, "</%s>\n", name);
}

void SetIdentity(D3DXMATRIX* matrix) {
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) matrix->m[row][column] = row == column ? 1.0f : 0.0f;
  }
}

// The identity is set before the lookup, so the matrix is overwritten even when the element is
// missing. Whatever is not read keeps its identity value: the fourth column stays 0, 0, 0, 1, and
// with three rows the translation stays zero.
bool ReadMatrix(const TiXmlNode* parent, const char* name, D3DXMATRIX* matrix, int rows) {
  SetIdentity(matrix);
  const TiXmlElement* element = parent && name ? parent->FirstChildElement(name) : nullptr;
  if (!element) return false;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < 3; ++column) {
      char entry[8];
      snprintf(entry, sizeof entry, "m%i%i", row + 1, column + 1);
      if (!ReadFloatProperty(element, entry, &matrix->m[row][column])) return false;
    }
  }
  return true;
}

}  // namespace

void WriteFloatProperty(TextFileWriter& writer, int indent, const char* name, const float* value) {
  // %f keeps six decimals: 1.5 is written as "1.500000", and 0.0000001 reads back as zero.
  writer.WriteIndented(indent, "<%s val=\"%f\"></%s>\n", name, static_cast<double>(*value), name);
}

void WriteBoolProperty(TextFileWriter& writer, int indent, const char* name, const bool* value) {
  if (*value) {
    writer.WriteIndented(indent, "<%s val=\"1\"></%s>\n", name, name);
  } else {
    writer.WriteIndented(indent, "<%s val=\"0\"></%s>\n", name, name);
  }
}

void WriteIntProperty(TextFileWriter& writer, int indent, const char* name, const int* value) {
  writer.WriteIndented(indent, "<%s val=\"%i\"></%s>\n", name, *value, name);
}

void WriteStringProperty(TextFileWriter& writer, int indent, const char* name, const char* value) {
  writer.WriteIndented(indent, "<%s val=\"%s\"></%s>\n", name, EscapeXmlAttribute(value).c_str(), name);
}

// "inf", "nan" or a number beyond the float range would make a fade last for
// ever or a glow white out the frame: such a value counts as missing.
bool ReadFloatProperty(const TiXmlNode* parent, const char* name, float* value) {
  const char* text = FindValueText(parent, name);
  if (!text) return false;
  // atof takes its decimal point from the current C locale, so this object has to be alive when
  // the text is converted.
  NumericLocaleScope numbers;
  double number = atof(text);
  // The check is made on the double, before narrowing: "1e40" is finite as a double but has no
  // float value. Text that is no number at all gives 0 and is accepted.
  if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
    g_Log.Write("Value %s=\"%s\" is not a finite number; the default is kept", name, text);
    return false;
  }
  *value = static_cast<float>(number);
  return true;
}

// The text is read as a number, so "2" is true, while a word such as "true" converts to 0 and is
// false.
bool ReadBoolProperty(const TiXmlNode* parent, const char* name, bool* value) {
  const char* text = FindValueText(parent, name);
  if (!text) return false;
  *value = ToInt(text) != 0;
  return true;
}

bool ReadIntProperty(const TiXmlNode* parent, const char* name, int* value) {
  const char* text = FindValueText(parent, name);
  if (!text) return false;
  *value = ToInt(text);
  return true;
}

bool ReadStringProperty(const TiXmlNode* parent, const char* name, char* value, size_t size) {
  const char* text = FindValueText(parent, name);
  if (!text || !value || size == 0) return false;
  // One byte is kept back for the terminator: with a size of 4, "abcdef" is stored as "abc" and
  // the result is still true.
  size_t length = strnlen(text, size - 1);
  memcpy(value, text, length);
  value[length] = '\0';
  return true;
}

void WriteMatrix3x3Property(TextFileWriter& writer, int indent, const char* name, const D3DXMATRIX* matrix) {
  WriteMatrix(writer, indent, name, matrix, 3);
}

void WriteMatrix4x3Property(TextFileWriter& writer, int indent, const char* name, const D3DXMATRIX* matrix) {
  WriteMatrix(writer, indent, name, matrix, 4);
}

bool ReadMatrix3x3Property(const TiXmlNode* parent, const char* name, D3DXMATRIX* matrix) {
  return ReadMatrix(parent, name, matrix, 3);
}

bool ReadMatrix4x3Property(const TiXmlNode* parent, const char* name, D3DXMATRIX* matrix) {
  return ReadMatrix(parent, name, matrix, 4);
}
