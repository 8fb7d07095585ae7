// The model's elements in the scene file.
#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/assets/ModelManager.h"
#include "engine/files/XmlValues.h"
#include "engine/render/RenderDevice.h"
#include "nodes/objects/Model.h"
#include "scene/NodeElements.h"

namespace {

void SetTechnique(ModelMaterial& material, const char* name) {
  // A name longer than 63 characters is cut to fit the field, with its closing zero.
  snprintf(material.Techique, sizeof material.Techique, "%s", name);
}

// The file name without folder and extension.
std::string TemplateNameOf(const char* path) {
  // "Data/Shaders.old/stone.v2.mtl" becomes "stone.v2". The folder goes first, so a dot in a
  // folder name can't be taken for the start of the extension, and only the last dot of the file
  // name counts.
  std::string name(path);
  const size_t slash = name.find_last_of("/\\");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

}  // namespace

void Model::SaveProperties(TextFileWriter& writer) {
  WriteRotationElements(writer, 5, rotation);
  WriteStringProperty(writer, 5, "FileName", handle.name);
  WriteStringProperty(writer, 5, "Path", handle.folder);
  WriteStringProperty(writer, 5, "AnimGraphName", AnimGraphName);
  WriteStringProperty(writer, 5, "AnimGraphPath", AnimGraphPath);
  WriteBoolProperty(writer, 5, "UseSubMaterial", &UseSubMaterial);
  // Bounded by both counts, since materialCount is kept separately from the vector's own size.
  for (int i = 0; i < materialCount && i < static_cast<int>(materials.size()); ++i) {
    const ModelMaterial& material = materials[i];
    writer.WriteIndented(5, "<material>\n");
    WriteIntProperty(writer, 6, "drawLevel", &material.drawLevel);
    WriteFloatProperty(writer, 6, "AlphaRef", &material.AlphaRef);
    WriteStringProperty(writer, 6, "Techique", material.Techique);
    // The instance writes its values inside the same material block, which is where ReadMaterials
    // has them read back from.
    if (material.instance) material.instance->WriteXml(writer);
    writer.WriteIndented(5, "</material>\n");
  }
}

void Model::LoadProperties(const TiXmlElement* properties) {
  if (!properties) return;
  ReadRotationElements(properties, rotation);
  char fileName[128];
  char path[128] = "Data/Meshes/";
  snprintf(fileName, sizeof fileName, "%s", handle.name);
  ReadStringProperty(properties, "FileName", fileName);
  ReadStringProperty(properties, "Path", path);
  handle = g_ModelManager.Load(fileName, path);
  // The graph's name and path are read only when the mesh was found, because a controller is
  // attached to a mesh.
  if (g_ModelManager.GetMesh(handle)) {
    ReadStringProperty(properties, "AnimGraphName", AnimGraphName);
    ReadStringProperty(properties, "AnimGraphPath", AnimGraphPath);
    if (AnimGraphName[0]) BuildController();
  }
  // Values placed directly under the properties, outside a material block. They are read into a
  // local first, so legacyMaterial changes only when all three were found; a partial set is
  // dropped.
  ModelMaterial legacy;
  if (ReadStringProperty(properties, "Techique", legacy.Techique) &&
      ReadFloatProperty(properties, "AlphaRef", &legacy.AlphaRef) &&
      ReadIntProperty(properties, "drawLevel", &legacy.drawLevel)) {
    legacyMaterial = legacy;
    hasLegacyMaterial = true;
  }
  ReadBoolProperty(properties, "UseSubMaterial", &UseSubMaterial);
  // The steps depend on each other: the list is replaced by the saved materials, BuildMaterials
  // tops it up according to the UseSubMaterial just read, and UpdateRenderOrder then needs the
  // first material's drawLevel.
  ReadMaterials(properties);
  BuildMaterials();
  UpdateRenderOrder();
}

// The material's block is read from a copy: reading takes its parameters
// out one by one, and the scene's own element stays as it was.
void Model::ReadMaterials(const TiXmlElement* properties) {
  // Loading again replaces the materials; without this the new ones would be added behind the old.
  ReleaseMaterials();
  for (const TiXmlElement* element = properties->FirstChildElement("material"); element;
       element = element->NextSiblingElement("material")) {
    ModelMaterial material;
    ReadIntProperty(element, "drawLevel", &material.drawLevel);
    ReadFloatProperty(element, "AlphaRef", &material.AlphaRef);
    ReadStringProperty(element, "Techique", material.Techique);
    // Without vertex shader 2.0 the material becomes "Single" before its instance is made,
    // matching the fallback that RenderMaterial makes for the effect.
    if (!g_RenderDevice.SupportsVertexShader(2, 0)) SetTechnique(material, "Single");
    material.instance = g_EffectManager.CreateMaterialInstance(material.Techique);
    if (material.instance) {
      TiXmlElement copy(*element);
      material.instance->ReadXml(&copy);
    } else {
      // A template that gives no instance is replaced by "Single". The block's parameters are not
      // read in this case, as they were saved for another template.
      SetTechnique(material, "Single");
      material.instance = g_EffectManager.CreateMaterialInstance("Single");
    }
    // The copy in the list takes over the instance pointer. ModelMaterial has no destructor, so
    // the local going out of scope releases nothing; ReleaseMaterials does that.
    materials.push_back(material);
  }
  materialCount = static_cast<int>(materials.size());
}

// The material takes the new name only once the save is accepted.
int Model::SaveSelectedMaterial(const char* path) {
  if (selectedMaterial < 0 || selectedMaterial >= materialCount ||
      selectedMaterial >= static_cast<int>(materials.size()))
    return -1;
  ModelMaterial& material = materials[selectedMaterial];
  const std::string name = TemplateNameOf(path);
  const int result = g_EffectManager.SaveMaterialTemplate(material.instance, name.c_str());
  // Both 0 and 1 count as accepted. With 2 the name belongs to a built-in template, so the file
  // isn't written and the material keeps its name.
  if (result == 0 || result == 1) {
    SetTechnique(material, name.c_str());
    material.instance->SaveToFile(path);
  }
  return result;
}
