// The editor's node copy (the copy button and the Shift-drag of the gizmo)
// and node delete.
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlFile.h"
#include "gui/TreeList.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"

namespace {

// A copy's name fits the node tree's rows, so each copy shows whole there.
const size_t MaxCopyName = TreeList::NameLength - 1;

bool IsNameTaken(const std::vector<SceneNode*>& list, const std::string& name) {
  for (SceneNode* node : list) {
    if (name == node->Name) return true;
  }
  return false;
}

// "<base>_<n>", the base cut where the whole would not fit, so the number stays.
std::string NumberedName(const char* base, int number) {
  const std::string suffix = "_" + std::to_string(number);
  std::string name = base;
  if (name.size() + suffix.size() > MaxCopyName) name.resize(MaxCopyName - suffix.size());
  return name + suffix;
}

// The extension's parameters as its type saves them into a scene file and
// loads them back, as a reloaded scene would give them.
void CopyThroughProperties(NodeGfx* source, NodeGfx* copy) {
  char* bytes = nullptr;
  size_t size = 0;
  TextFileWriter writer;
  writer.File = open_memstream(&bytes, &size);
  if (!writer.File) return;
  writer.WriteIndented(0, "<Properties>\n");
  source->Save(writer);
  writer.WriteIndented(0, "</Properties>\n");
  writer.Close();
  TiXmlDocument document;
  if (bytes) ParseXmlText(document, bytes, "the copied extension's parameters");
  free(bytes);
  const TiXmlElement* properties = document.FirstChildElement("Properties");
  if (properties) copy->Load(properties);
}

}  // namespace

std::string SceneManager::UniqueObjectName(const char* base) {
  int number = static_cast<int>(Objects().size());
  std::string name = NumberedName(base, number);
  while (IsNameTaken(Objects(), name)) name = NumberedName(base, ++number);
  return name;
}

void SceneManager::CopySelected(int setMoveMode) {
  SceneNode* source = SelectedNode;
  if (!source) return;
  ResetPicking();
  std::vector<SceneNode*>& objects = Objects();
  if (std::find(objects.begin(), objects.end(), source) == objects.end()) return;
  NodeTypeDesc* descriptor = source->GetDescriptor();
  if (descriptor && descriptor->CanDuplicate()) AddCopy(source);
  if (!setMoveMode) return;
  SetTransformMode(1);
  gizmo.Enabled = true;
  gizmo.SetMode(TransformGizmo::MoveMode);
}

// The clone shares the source's extension list; it gets extensions of its
// own, of the same types, attached to it.
void SceneManager::AddCopy(SceneNode* source) {
  SceneNode* copy = NodeTypeRegistry::Instance().CloneNode(source);
  if (!copy) return;
  copy->ApplyProperties();
  copy->extensions.clear();
  GfxTypeRegistry& extensionTypes = GfxTypeRegistry::Instance();
  for (NodeGfx* extension : source->extensions) {
    GfxTypeDesc* type = extension->GetDescriptor();
    NodeGfx* extensionCopy = type ? extensionTypes.CreateByKey(type->GetKey()) : nullptr;
    if (!extensionCopy) continue;
    extensionCopy->AttachTo(copy);
    CopyThroughProperties(extension, extensionCopy);
    extensionTypes.CopyParams(extension, extensionCopy);
    copy->extensions.push_back(extensionCopy);
  }
  copy->SetName(UniqueObjectName(source->Name).c_str());
  Objects().push_back(copy);
  Select(copy, nullptr);
}

// The selection and the gizmo let go of the node first, and no picking
// candidate or parameter table is left on it; it is released before it is
// freed, so it leaves its groups and no other node finds it there.
void SceneManager::DeleteSelected() {
  SceneNode* node = SelectedNode;
  if (!node) return;
  ResetPicking();
  NodeTypeDesc* descriptor = node->GetDescriptor();
  bool controller = descriptor && strcmp(descriptor->GetKind(), "SceneController") == 0;
  std::vector<SceneNode*>& list = controller ? Controllers() : Objects();
  auto place = std::find(list.begin(), list.end(), node);
  if (place == list.end()) return;
  Select(nullptr, nullptr);
  list.erase(place);
  for (NodeGfx* extension : node->extensions) DestroyGfx(extension);
  node->extensions.clear();
  DestroyNode(node);
  RebindParamTables();
}
