// One node material's copy of a template's values. Every operation first makes
// these values the template's current ones, then runs the template-level step.
// Created by EffectManager::CreateMaterialInstance, deleted by Release.
#pragma once

#include "engine/assets/MaterialTemplate.h"
#include "engine/render/Color4.h"

class TextFileWriter;
class TiXmlNode;

class MaterialInstance {
 public:
  // Copies the template's values and counts itself in; null makes an
  // instance without template, on which every operation does nothing.
  explicit MaterialInstance(MaterialTemplate* source);
  MaterialInstance(const MaterialInstance&) = delete;
  MaterialInstance& operator=(const MaterialInstance&) = delete;

  // Sets every parameter on the template's effect.
  void Apply();
  // The effect base name; "" without template.
  const char* GetEffectName() const;
  const char* GetTemplateName() const;
  // Index by index, each parameter's value of this instance's type, when both
  // come from templates of the same name (letter case aside).
  void CopyValuesFrom(const MaterialInstance& other);

  // By parameter name (exact): only a parameter of the matching type counts;
  // the output is untouched otherwise.
  void GetInt(const char* paramName, int* out) const;
  void GetFloat(const char* paramName, float* out) const;
  void GetColor(const char* paramName, Color4* out) const;
  void SetInt(const char* paramName, int value);
  void SetFloat(const char* paramName, float value);
  void SetColor(const char* paramName, const Color4& value);

  // The material file (INI section "material"); nothing when it cannot be created.
  void SaveToFile(const char* path) const;
  // The scene's "Material" block inside a node material.
  void WriteXml(TextFileWriter& writer) const;
  void ReadXml(TiXmlNode* materialElement);

  // Makes these values the template's current ones (what the template's
  // rollout shows and reads); false without template.
  bool MakeCurrent();

  // Leaves the template and deletes the instance.
  void Release();

  MaterialTemplate* materialTemplate = nullptr;
  MaterialValues values;

 private:
  ~MaterialInstance() = default;
  const MaterialParam* FindParam(const char* paramName, int type) const;
  MaterialParam* FindParam(const char* paramName, int type);
  void WriteParamXml(TextFileWriter& writer, const MaterialParam& param) const;
  void ReadParamXml(TiXmlNode* paramElement, MaterialParam* param);
};
