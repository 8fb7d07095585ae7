// Material templates: reading material files, making and saving instances,
// setting a template's current values on its effect.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/files/IniHelpers.h"

namespace {

const char kSection[] = "material";

// Up to four numbers separated by '%' in the order r, g, b, a; the rest stay.
void ReadColor(const char* text, MaterialParam* param) {
  // "1%0.5%0" sets r = 1, g = 0.5 and b = 0, then finds no further '%' and returns with a as it
  // was. An empty field counts as 0, because atof finds no number in it.
  float* channels[] = {&param->r, &param->g, &param->b, &param->a};
  const char* field = text;
  for (float* channel : channels) {
    *channel = static_cast<float>(atof(field));
    field = strchr(field, '%');
    if (!field) return;
    ++field;
  }
}

// Reads the keys name, type and value with the index appended, so parameter 2 comes from "name2",
// "type2" and "value2". Missing keys don't fail: the name and the type both fall back to "float"
// and the value to "1.0f", which reads as 1 for a number.
void ReadParam(const char* iniPath, int index, MaterialParam* param) {
  char key[32];
  snprintf(key, sizeof key, "name%i", index);
  snprintf(param->name, sizeof param->name, "%s", ReadIniString(iniPath, "float", kSection, key));
  snprintf(key, sizeof key, "type%i", index);
  std::string type = ReadIniString(iniPath, "float", kSection, key);
  snprintf(key, sizeof key, "value%i", index);
  const char* value = ReadIniString(iniPath, "1.0f", kSection, key);
  if (type == "int") {
    param->type = MaterialParam::TypeInt;
    param->intValue = atoi(value);
  } else if (type == "float") {
    param->type = MaterialParam::TypeFloat;
    param->floatValue = static_cast<float>(atof(value));
  } else if (type == "color") {
    param->type = MaterialParam::TypeColor;
    ReadColor(value, param);
  } else {
    // An unrecognised type keeps its slot, so the later parameters keep their index; ApplyMaterial
    // passes over it.
    param->type = MaterialParam::TypeUnknown;
  }
}

// Cuts a text that is too long and still terminates it. Source and target must not overlap, as
// snprintf leaves that case undefined.
void CopyText(char* out, size_t size, const char* text) { snprintf(out, size, "%s", text); }

}  // namespace

void EffectManager::ReadMaterialFile(const char* iniPath, const char* folder, const char* name,
                                     unsigned char userFlag) {
  std::string technique = ReadIniString(iniPath, "", kSection, "technique");
  // The technique is what ties a template to an effect, so a file without one is dropped before
  // anything is added to the list.
  if (technique.empty()) return;
  templates.emplace_back();
  MaterialTemplate& added = templates.back();
  CopyText(added.technique, sizeof added.technique, technique.c_str());
  MaterialValues& values = added.values;
  values.supportDL = ReadIniInt(iniPath, 0, kSection, "supportDL") > 0;
  // Without supportDL the four counts are not read and keep their defaults.
  if (values.supportDL) {
    values.NumDrPerPass = ReadIniInt(iniPath, 0, kSection, "NumDrPerPass");
    values.NumPtPerPass = ReadIniInt(iniPath, 0, kSection, "NumPtPerPass");
    values.NumDrInBooth = ReadIniInt(iniPath, 0, kSection, "NumDrInBooth");
    values.NumPtInBooth = ReadIniInt(iniPath, 0, kSection, "NumPtInBooth");
  }
  // The count comes from the file, so it is clamped before it bounds the loop that writes into
  // params.
  values.numparams = MaterialValues::ClampCount(ReadIniInt(iniPath, 0, kSection, "numparams"));
  added.userFlag = userFlag;
  CopyText(added.folder, sizeof added.folder, folder);
  CopyText(added.name, sizeof added.name, name);
  for (int i = 0; i < values.numparams; ++i) ReadParam(iniPath, i, &values.params[i]);
}

// The name must match in letter case too, unlike in SaveMaterialTemplate. The caller owns the new
// instance, which is built on the stored template; an unknown name gives null.
MaterialInstance* EffectManager::CreateMaterialInstance(const char* templateName) {
  for (MaterialTemplate& candidate : templates) {
    if (strcmp(candidate.name, templateName) == 0) return new MaterialInstance(&candidate);
  }
  return nullptr;
}

// Returns 0 for a newly added template, 1 for an overwritten one, 2 when the name belongs to a
// template with userFlag 0, and -1 without an instance. Names are compared without letter case, so
// saving "gold" over "Gold" replaces it and takes the new spelling.
int EffectManager::SaveMaterialTemplate(const MaterialInstance* instance, const char* newName) {
  if (!instance) return -1;
  MaterialTemplate* stored = nullptr;
  for (MaterialTemplate& candidate : templates) {
    if (strcasecmp(candidate.name, newName) == 0) {
      stored = &candidate;
      break;
    }
  }
  // Refused before anything is written, so the protected template stays unchanged.
  if (stored && stored->userFlag == 0) return 2;
  int result = stored ? 1 : 0;
  if (!stored) {
    templates.emplace_back();
    stored = &templates.back();
  }
  if (const MaterialTemplate* source = instance->materialTemplate) {
    // Saving a template under its own name copies each text onto itself.
    if (source != stored) {
      CopyText(stored->technique, sizeof stored->technique, source->technique);
      CopyText(stored->folder, sizeof stored->folder, source->folder);
      CopyText(stored->rolloutId, sizeof stored->rolloutId, source->rolloutId);
    }
  }
  CopyText(stored->name, sizeof stored->name, newName);
  stored->userFlag = 1;
  // The values come from the instance, not from its template, so the edits made on the instance
  // are what gets saved.
  stored->values = instance->values;
  return result;
}

// Sets the values that currentValues points to, which need not be the template's own. If no effect
// is found for the technique, nothing is set.
void EffectManager::ApplyMaterial(const MaterialTemplate& materialTemplate) {
  EffectHandle handle = Find(materialTemplate.technique);
  if (handle.index == -1) return;
  const MaterialValues& values = *materialTemplate.currentValues;
  // Clamped again at the point of use, because these values may not have come through
  // ReadMaterialFile.
  int count = MaterialValues::ClampCount(values.numparams);
  for (int i = 0; i < count; ++i) {
    const MaterialParam& param = values.params[i];
    if (param.type == MaterialParam::TypeInt) {
      SetInt(handle, param.name, param.intValue);
    } else if (param.type == MaterialParam::TypeFloat) {
      SetFloat(handle, param.name, param.floatValue);
    } else if (param.type == MaterialParam::TypeColor) {
      const float color[4] = {param.r, param.g, param.b, param.a};
      SetFloatArray(handle, param.name, color, 4);
    }
  }
}
