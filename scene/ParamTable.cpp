/*
 * Holds a type's parameter rows and moves their values between the bound node and its XML
 * properties. DeclareOnce fills the rows, SetOwner picks the node and BindAll points the rows at
 * its members. Read and Write then follow those pointers, so they act on the node bound last. The
 * pointers are untyped: a row's kind alone decides how its member is cast.
 */
#include "scene/ParamTable.h"

#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "engine/files/XmlValues.h"
#include "scene/FileParam.h"

namespace {

// In the order of the colour's four floats: a row "Tint" is stored as Tint_R, Tint_G, Tint_B and
// Tint_A.
const char* const ColorSuffixes[4] = {"_R", "_G", "_B", "_A"};

void CopyText(char* target, size_t size, const char* text) { snprintf(target, size, "%s", text ? text : ""); }

}  // namespace

// Without an owner every row is unbound, so nothing reads or writes through it.
void ParamTable::BindAll() {
  if (!owner_) {
    for (ParamRecord& row : rows_) row.value = nullptr;
    return;
  }
  int counter = 0;
  Bind(counter);
}

void ParamTable::DeclareOnce() {
  if (declared_) return;
  // Set before the call, so a Declare that itself reaches DeclareOnce does not repeat the rows.
  declared_ = true;
  Declare();
}

void ParamTable::AddParam(int kind, const char* name, const char* group) {
  ParamRecord row;
  row.kind = kind;
  CopyText(row.name, sizeof row.name, name);
  CopyText(row.group, sizeof row.group, group);
  // Appending can move the rows in memory, so a reference from RowAt does not survive it.
  rows_.push_back(row);
}

void ParamTable::Read(const TiXmlElement* properties) {
  if (!properties) return;
  for (const ParamRecord& row : rows_) {
    if (row.value) ReadRow(properties, row);
  }
}

void ParamTable::Write(TextFileWriter& writer, int indent) {
  for (const ParamRecord& row : rows_) {
    if (row.value) WriteRow(writer, indent, row);
  }
}

void ParamTable::BindNext(int& counter, void* member) {
  // A member beyond the last row is dropped but still counted. Rows are matched by position only:
  // a Bind out of step with Declare would put a member under a row of another kind, and it would
  // be cast wrongly.
  if (counter >= 0 && counter < RowCount()) rows_[counter].value = member;
  ++counter;
}

void ParamTable::BindTextureGroup(int& counter, FileParam* file, float* color, void* first, void* second) {
  BindNext(counter, file);
  BindNext(counter, color);
  BindNext(counter, first);
  BindNext(counter, second);
}

void ParamTable::ReadRow(const TiXmlElement* properties, const ParamRecord& row) {
  std::string name = row.name;
  switch (row.kind) {
    case ParamBool:
      ReadBoolProperty(properties, row.name, static_cast<bool*>(row.value));
      break;
    case ParamInt:
      ReadIntProperty(properties, row.name, static_cast<int*>(row.value));
      break;
    case ParamFloat:
      ReadFloatProperty(properties, row.name, static_cast<float*>(row.value));
      break;
    case ParamString:
      ReadStringProperty(properties, row.name, static_cast<char*>(row.value), 256);
      break;
    case ParamColor: {
      float* channels = static_cast<float*>(row.value);
      for (int i = 0; i < 4; ++i)
        ReadFloatProperty(properties, (name + ColorSuffixes[i]).c_str(), &channels[i]);
      break;
    }
    case ParamFile: {
      FileParam* file = static_cast<FileParam*>(row.value);
      // WriteRow uses the same "_filname" spelling; changing it in one place would stop saved
      // names from being found.
      ReadStringProperty(properties, (name + "_filname").c_str(), file->fileName);
      ReadStringProperty(properties, (name + "_path").c_str(), file->folder);
      break;
    }
    default:
      break;
  }
}

void ParamTable::WriteRow(TextFileWriter& writer, int indent, const ParamRecord& row) {
  std::string name = row.name;
  switch (row.kind) {
    case ParamBool:
      WriteBoolProperty(writer, indent, row.name, static_cast<const bool*>(row.value));
      break;
    case ParamInt:
      WriteIntProperty(writer, indent, row.name, static_cast<const int*>(row.value));
      break;
    case ParamFloat:
      WriteFloatProperty(writer, indent, row.name, static_cast<const float*>(row.value));
      break;
    case ParamString:
      WriteStringProperty(writer, indent, row.name, static_cast<const char*>(row.value));
      break;
    case ParamColor: {
      const float* channels = static_cast<const float*>(row.value);
      for (int i = 0; i < 4; ++i)
        WriteFloatProperty(writer, indent, (name + ColorSuffixes[i]).c_str(), &channels[i]);
      break;
    }
    case ParamFile: {
      const FileParam* file = static_cast<const FileParam*>(row.value);
      WriteStringProperty(writer, indent, (name + "_filname").c_str(), file->fileName);
      WriteStringProperty(writer, indent, (name + "_path").c_str(), file->folder);
      break;
    }
    default:
      break;
  }
}
