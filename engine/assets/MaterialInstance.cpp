/*
 * Gives each user of a material template its own copy of the parameter values. The constructor
 * copies the template's values and registers with it, and Release undoes the registration and
 * deletes the object. To draw, Apply first points the template's currentValues at this copy, then
 * hands the template to the effect manager. Parameters are looked up by name and type, and can be
 * written to a text material file or to a scene's XML block, from which they can also be read
 * back.
 */
#include "engine/assets/MaterialInstance.h"

#include <strings.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "engine/assets/EffectManager.h"
#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"

namespace {

// These words are written to both file formats, and ReadParamXml compares against the same three.
// Null marks a type that has no word, and the writers then leave out type and value.
const char* TypeWord(int type) {
  switch (type) {
    case MaterialParam::TypeInt:
      return "int";
    case MaterialParam::TypeFloat:
      return "float";
    case MaterialParam::TypeColor:
      return "color";
    default:
      return nullptr;
  }
}

// Copies only the value that belongs to the given type; the target keeps its own name and type,
// and an unknown type copies nothing.
void CopyValueOfType(int type, const MaterialParam& from, MaterialParam* to) {
  if (type == MaterialParam::TypeInt) {
    to->intValue = from.intValue;
  } else if (type == MaterialParam::TypeFloat) {
    to->floatValue = from.floatValue;
  } else if (type == MaterialParam::TypeColor) {
    to->r = from.r;
    to->g = from.g;
    to->b = from.b;
    to->a = from.a;
  }
}

}  // namespace

MaterialInstance::MaterialInstance(MaterialTemplate* source) : materialTemplate(source) {
  if (!materialTemplate) return;
  // A copy, so setting a value here changes neither the template nor its other instances.
  values = materialTemplate->values;
  // Balanced by DropInstance in Release; both are skipped when there is no template.
  materialTemplate->AddInstance();
}

bool MaterialInstance::MakeCurrent() {
  if (!materialTemplate) return false;
  // The template holds one such pointer, so the last instance made current wins. It points into
  // this object, which is why Release has to take it back.
  materialTemplate->currentValues = &values;
  return true;
}

void MaterialInstance::Apply() {
  // ApplyMaterial is given only the template, so this instance's values must be made current
  // first.
  if (MakeCurrent()) g_EffectManager.ApplyMaterial(*materialTemplate);
}

const char* MaterialInstance::GetEffectName() const {
  return materialTemplate ? materialTemplate->technique : "";
}

const char* MaterialInstance::GetTemplateName() const {
  return materialTemplate ? materialTemplate->name : "";
}

void MaterialInstance::CopyValuesFrom(const MaterialInstance& other) {
  if (!materialTemplate || !other.materialTemplate) return;
  // Values are copied only between instances whose template names match, ignoring case.
  if (strcasecmp(materialTemplate->name, other.materialTemplate->name) != 0) return;
  int count = MaterialValues::ClampCount(values.numparams);
  // Slots are paired by index, not by name, and this instance's own count and types decide what is
  // taken from the other.
  for (int i = 0; i < count; ++i)
    CopyValueOfType(values.params[i].type, other.values.params[i], &values.params[i]);
}

// ---- Values by name ---------------------------------------------------------

const MaterialParam* MaterialInstance::FindParam(const char* paramName, int type) const {
  // The count is clamped before it bounds a walk over the fixed array of slots, here and in the
  // other loops of this kind.
  int count = MaterialValues::ClampCount(values.numparams);
  for (int i = 0; i < count; ++i) {
    if (strcmp(values.params[i].name, paramName) == 0) {
      // The first slot with the name decides: if its type differs the search ends with null, even
      // if a later slot has the same name and the wanted type.
      return values.params[i].type == type ? &values.params[i] : nullptr;
    }
  }
  return nullptr;
}

MaterialParam* MaterialInstance::FindParam(const char* paramName, int type) {
  // Casting const away is legal here because this overload runs only on a non-const object.
  return const_cast<MaterialParam*>(static_cast<const MaterialInstance*>(this)->FindParam(paramName, type));
}

// When no parameter has this name and type, *out is left untouched, so a caller can preset a
// default. GetFloat and GetColor behave alike.
void MaterialInstance::GetInt(const char* paramName, int* out) const {
  if (const MaterialParam* param = FindParam(paramName, MaterialParam::TypeInt)) *out = param->intValue;
}

void MaterialInstance::GetFloat(const char* paramName, float* out) const {
  if (const MaterialParam* param = FindParam(paramName, MaterialParam::TypeFloat)) *out = param->floatValue;
}

void MaterialInstance::GetColor(const char* paramName, Color4* out) const {
  if (const MaterialParam* param = FindParam(paramName, MaterialParam::TypeColor)) {
    *out = Color4(param->r, param->g, param->b, param->a);
  }
}

// The setters change existing parameters only; an unknown name or another type is ignored and no
// slot is added.
void MaterialInstance::SetInt(const char* paramName, int value) {
  if (MaterialParam* param = FindParam(paramName, MaterialParam::TypeInt)) param->intValue = value;
}

void MaterialInstance::SetFloat(const char* paramName, float value) {
  if (MaterialParam* param = FindParam(paramName, MaterialParam::TypeFloat)) param->floatValue = value;
}

void MaterialInstance::SetColor(const char* paramName, const Color4& value) {
  if (MaterialParam* param = FindParam(paramName, MaterialParam::TypeColor)) {
    param->r = value.r;
    param->g = value.g;
    param->b = value.b;
    param->a = value.a;
  }
}

// ---- Material file ----------------------------------------------------------

void MaterialInstance::SaveToFile(const char* path) const {
  TextFileWriter writer;
  // If the file cannot be opened, the save ends without telling the caller.
  if (!writer.Open(path)) return;
  writer.WriteIndented(1, "[material]\n");
  writer.WriteIndented(1, "technique = %s\n", GetEffectName());
  writer.WriteIndented(1, "supportDL = %i\n", values.supportDL ? 1 : 0);
  writer.WriteIndented(1, "NumDrPerPass = %i\n", values.NumDrPerPass);
  writer.WriteIndented(1, "NumPtPerPass = %i\n", values.NumPtPerPass);
  writer.WriteIndented(1, "NumDrInBooth = %i\n", values.NumDrInBooth);
  writer.WriteIndented(1, "NumPtInBooth = %i\n", values.NumPtInBooth);
  int count = MaterialValues::ClampCount(values.numparams);
  // Writes the clamped count, so it matches the number of name lines that follow.
  writer.WriteIndented(1, "numparams = %i\n", count);
  for (int i = 0; i < count; ++i) {
    const MaterialParam& param = values.params[i];
    writer.WriteIndented(1, "name%i = %s\n", i, param.name);
    const char* type = TypeWord(param.type);
    // A parameter of no known type keeps only its name.
    if (!type) continue;
    writer.WriteIndented(1, "type%i = %s\n", i, type);
    if (param.type == MaterialParam::TypeInt) {
      writer.WriteIndented(1, "value%i = %i\n", i, param.intValue);
    } else if (param.type == MaterialParam::TypeFloat) {
      writer.WriteIndented(1, "value%i = %f\n", i, param.floatValue);
    } else {
      // The four colour channels share one line, separated by percent signs; the later calls use
      // indent 0 to continue it. Colour (1, 0.5, 0, 1) in slot 2 gives "value2 =
      // 1.000000%0.500000%0.000000%1.000000".
      writer.WriteIndented(1, "value%i = %f%%", i, param.r);
      writer.WriteIndented(0, "%f%%", param.g);
      writer.WriteIndented(0, "%f%%", param.b);
      writer.WriteIndented(0, "%f\n", param.a);
    }
  }
}

// ---- Scene block ------------------------------------------------------------

void MaterialInstance::WriteXml(TextFileWriter& writer) const {
  writer.WriteIndented(5, "<Material>\n");
  int count = MaterialValues::ClampCount(values.numparams);
  WriteIntProperty(writer, 6, "num_params", &count);
  for (int i = 0; i < count; ++i) WriteParamXml(writer, values.params[i]);
  writer.WriteIndented(5, "</Material>\n");
}

void MaterialInstance::WriteParamXml(TextFileWriter& writer, const MaterialParam& param) const {
  writer.WriteIndented(6, "<param>\n");
  WriteStringProperty(writer, 7, "Name", param.name);
  // As in the material file, a parameter of no known type is written with its name alone.
  if (const char* type = TypeWord(param.type)) {
    writer.WriteIndented(7, "<Type val=\"%s\">\n</Type>\n", type);
    if (param.type == MaterialParam::TypeInt) {
      WriteIntProperty(writer, 7, "int", &param.intValue);
    } else if (param.type == MaterialParam::TypeFloat) {
      WriteFloatProperty(writer, 7, "float", &param.floatValue);
    } else {
      // TypeWord returned a word and the other two types are handled above, so this branch is a
      // colour.
      WriteFloatProperty(writer, 7, "R", &param.r);
      WriteFloatProperty(writer, 7, "G", &param.g);
      WriteFloatProperty(writer, 7, "B", &param.b);
      WriteFloatProperty(writer, 7, "A", &param.a);
    }
  }
  writer.WriteIndented(6, "</param>\n");
}

void MaterialInstance::ReadXml(TiXmlNode* materialElement) {
  TiXmlElement* block = materialElement ? materialElement->FirstChildElement("Material") : nullptr;
  if (!block) return;
  ReadIntProperty(block, "num_params", &values.numparams);
  // The number comes from the file, so it is brought into range before it is kept.
  values.numparams = MaterialValues::ClampCount(values.numparams);
  // Each "param" fills the next slot and is consumed; slots beyond the last
  // one are never written.
  for (int slot = 0; slot < MaterialValues::MaxParams; ++slot) {
    TiXmlElement* paramElement = block->FirstChildElement("param");
    if (!paramElement) break;
    ReadParamXml(paramElement, &values.params[slot]);
    // Removing the element makes the next "param" the first child, which is how the loop advances.
    // It also alters the document: a second ReadXml on the same block finds none of the elements
    // consumed here.
    block->RemoveChild(paramElement);
  }
}

// The slot is overwritten in place. A type word other than the three below leaves the slot's
// previous type and value standing under the newly read name.
void MaterialInstance::ReadParamXml(TiXmlNode* paramElement, MaterialParam* param) {
  ReadStringProperty(paramElement, "Name", param->name);
  char type[32] = "";
  ReadStringProperty(paramElement, "Type", type);
  // Case is ignored, so "Int" or "INT" is accepted as well as the lower-case word the writer
  // produces.
  if (strcasecmp(type, "int") == 0) {
    param->type = MaterialParam::TypeInt;
    ReadIntProperty(paramElement, "int", &param->intValue);
  } else if (strcasecmp(type, "float") == 0) {
    param->type = MaterialParam::TypeFloat;
    ReadFloatProperty(paramElement, "float", &param->floatValue);
  } else if (strcasecmp(type, "color") == 0) {
    param->type = MaterialParam::TypeColor;
    ReadFloatProperty(paramElement, "R", &param->r);
    ReadFloatProperty(paramElement, "G", &param->g);
    ReadFloatProperty(paramElement, "B", &param->b);
    ReadFloatProperty(paramElement, "A", &param->a);
  }
}

// Ends the instance's life: it must have been created with new, and no pointer to it may be used
// afterwards. The object is deleted even when it has no template.
void MaterialInstance::Release() {
  if (materialTemplate) {
    // Gives back the registration made in the constructor, so Release must run exactly once per
    // instance.
    materialTemplate->DropInstance();
    // The template must not keep pointing at values about to be freed.
    if (materialTemplate->currentValues == &values)
      materialTemplate->currentValues = &materialTemplate->values;
  }
  delete this;
}
