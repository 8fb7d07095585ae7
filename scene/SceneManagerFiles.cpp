// The scene file: the reader (LoadScene, ReadNodes) and the writer
// (SaveScene, WriteNodes, CountNodesAndGfx) of the SceneManager.
#include <strings.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlFile.h"
#include "engine/files/XmlValues.h"
#include "platform/system/System.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Whether the path lies inside the folder, comparing without regard to case
// and with both separators alike.
bool IsInsideFolder(const std::string& path, const std::string& folder) {
  // The folder has to end exactly at a separator, so "/app" holds "/app/a.xml" but not
  // "/apples/a.xml". The size test comes first and keeps every index used here and in the loop
  // inside the path. A path equal to the folder does not count as inside it, and an empty folder
  // holds nothing.
  if (folder.empty() || path.size() <= folder.size() || !IsSeparator(path[folder.size()])) return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    bool bothSeparators = IsSeparator(path[i]) && IsSeparator(folder[i]);
    if (!bothSeparators && strncasecmp(&path[i], &folder[i], 1) != 0) return false;
  }
  return true;
}

// The document's "Scene" element, null when the file cannot be parsed or has none.
const TiXmlElement* ParseScene(const char* path, TiXmlDocument& document) {
  // The returned element belongs to the document, so the caller has to keep the document alive for
  // as long as it reads the scene.
  if (!path || !LoadXmlFile(document, path)) return nullptr;
  return document.FirstChildElement("Scene");
}

void WriteHeaderFloat(TextFileWriter& writer, const char* name, float value) {
  // Six decimals are kept, so 0.0000001 is stored as 0.000000.
  writer.WriteIndented(2, "<%s val=\"%f\">\n</%s>\n", name, static_cast<double>(value), name);
}

}  // namespace

// ---- Reader ------------------------------------------------------------------

HRESULT SceneManager::LoadScene(const char* path) {
  TiXmlDocument document;
  const TiXmlElement* scene = ParseScene(path, document);
  if (!scene) return E_FAIL;
  KeepSceneFileName(path);
  return ReadScene(scene);
}

HRESULT SceneManager::ReplaceScene(const char* path) {
  TiXmlDocument document;
  const TiXmlElement* scene = ParseScene(path, document);
  if (!scene) return E_FAIL;
  // Clearing waits until the file has been parsed, so an unreadable file does not cost the user
  // the open scene.
  Clear();
  KeepSceneFileName(path);
  return ReadScene(scene);
}

// Fills the manager from a parsed scene. Each section is optional and a missing one is passed
// over, so the result is S_OK whatever the element holds.
HRESULT SceneManager::ReadScene(const TiXmlElement* scene) {
  if (progressNode_) {
    progressNode_->BeginPlay();
    progressNode_->Update(0, 0);
    progressNode_->Render(0, 0);
  }
  // The stored total only scales the progress display. Reading follows the elements themselves, so
  // a wrong total does not change which nodes are loaded.
  int total = 0;
  ReadIntProperty(scene, "NumofNodes", &total);
  ReadHeader(scene);
  ReadFolders(scene);
  // One counter runs through both lists, so the progress carries on with the controllers instead
  // of starting again.
  int count = 0;
  const TiXmlElement* objects = scene->FirstChildElement("SceneObjects");
  if (objects) ReadNodes(objects, Objects(), count, total);
  const TiXmlElement* controllers = scene->FirstChildElement("SceneControllers");
  if (controllers) ReadNodes(controllers, Controllers(), count, total);
  if (progressNode_) progressNode_->EndPlay();
  // Reading points a descriptor's table at one node after another and leaves it on the last one,
  // so the tables are bound anew once all nodes are in.
  RebindParamTables();
  Update(0);
  FillNodeList();
  return S_OK;
}

void SceneManager::ForgetSceneFile() {
  CurrentSceneFolder.clear();
  CurrentSceneName.clear();
  currentScenePath_.clear();
}

// Splits the path into file name and folder. With the working folder "/app", the path
// "/app/scenes/a.xml" gives the name "a.xml" and the folder "/scenes/", while "scenes/a.xml" gives
// the same name and the folder "scenes/". A null path is treated as an empty one.
void SceneManager::KeepSceneFileName(const char* path) {
  std::string text = path ? path : "";
  // A path that starts with a separator is taken as complete and any other is put under the
  // working folder; an empty path stays empty instead of becoming the folder itself.
  currentScenePath_ = text.empty() || IsSeparator(text[0]) ? text : CurrentFolder() + "/" + text;
  size_t lastSeparator = text.find_last_of("\\/");
  CurrentSceneName = lastSeparator == std::string::npos ? text : text.substr(lastSeparator + 1);
  CurrentSceneFolder.clear();
  // A bare file name has no folder part, so the folder stays empty.
  if (lastSeparator == std::string::npos) return;
  std::string working = CurrentFolder();
  // Inside the working folder the cut falls on the separator after it, which is why the shortened
  // folder begins with a separator. The length in the next step includes the last separator too.
  size_t start = IsInsideFolder(text, working) ? working.size() : 0;
  if (lastSeparator >= start) CurrentSceneFolder = text.substr(start, lastSeparator - start + 1);
}

// The camera values are static, so loading a scene moves the one shared view. The names have to
// match those WriteScene uses.
void SceneManager::ReadHeader(const TiXmlElement* scene) {
  ReadFloatProperty(scene, "xc", &ViewCamera::xc);
  ReadFloatProperty(scene, "yc", &ViewCamera::yc);
  ReadFloatProperty(scene, "zc", &ViewCamera::zc);
  ReadFloatProperty(scene, "alpha", &ViewCamera::alpha);
  ReadFloatProperty(scene, "betta", &ViewCamera::betta);
  ReadFloatProperty(scene, "CamSpeed", &CamSpeed);
  ReadIntProperty(scene, "folder_index", &FolderIndex);
}

void SceneManager::ReadFolders(const TiXmlElement* scene) {
  const TiXmlElement* folders = scene->FirstChildElement("sceneFolders");
  if (!folders) return;
  for (const TiXmlElement* element = folders->FirstChildElement("Folder"); element;
       element = element->NextSiblingElement("Folder")) {
    // Cleared for each element, so nothing from the previous folder carries over.
    SceneFolder folder = {};
    ReadStringProperty(element, "path", folder.path);
    ReadIntProperty(element, "state", &folder.state);
    sceneFolders.push_back(folder);
  }
}

void SceneManager::ReadNodes(const TiXmlElement* list, std::vector<SceneNode*>& target, int& count,
                             int total) {
  for (const TiXmlElement* element = list->FirstChildElement("Node"); element;
       element = element->NextSiblingElement("Node")) {
    SceneNode* node = ReadNode(element, count, total);
    // A skipped node has already been counted by ReadNode, so the next report includes it.
    if (!node) continue;
    target.push_back(node);
    ReportProgress(count, total);
  }
}

// A node of a type that no descriptor has is skipped with everything in it.
SceneNode* SceneManager::ReadNode(const TiXmlElement* element, int& count, int total) {
  // Counted before any check, so a node of an unknown type still moves the progress on.
  ++count;
  const TiXmlElement* type = element->FirstChildElement("Type");
  const char* key = type ? type->Attribute("val") : nullptr;
  if (!key || !*key) return nullptr;
  NodeTypeDesc* descriptor = NodeTypeRegistry::Instance().FindByKey(key);
  SceneNode* node = descriptor ? descriptor->Create() : nullptr;
  if (!node) return nullptr;
  ReadStringProperty(element, "Name", node->Name);
  ReadStringProperty(element, "TreePath", node->TreePath);
  const TiXmlElement* properties = element->FirstChildElement("Properties");
  if (properties) ReadNodeProperties(node, descriptor, properties);
  // Marks the transform as changed, so that the type rebuilds its world matrix and box from the
  // values just read.
  node->transformDirty = 2;
  // Extensions come after the node's own properties, so they attach to a node whose values are
  // already loaded.
  ReadNodeExtensions(node, key, element, count, total);
  return node;
}

// Reads in the same groups as WriteNode writes, and both ask the descriptor which of them exist; a
// group added on one side needs its match on the other.
void SceneManager::ReadNodeProperties(SceneNode* node, NodeTypeDesc* descriptor,
                                      const TiXmlElement* properties) {
  ReadBoolProperty(properties, "ActiveOnStartUp", &node->ActiveOnStartUp);
  ReadBoolProperty(properties, "ShowOnStartUp", &node->ShowOnStartUp);
  if (descriptor->HasPosition()) {
    ReadFloatProperty(properties, "x", &node->x);
    ReadFloatProperty(properties, "y", &node->y);
    ReadFloatProperty(properties, "z", &node->z);
  }
  if (descriptor->HasScale()) {
    ReadFloatProperty(properties, "sx", &node->sx);
    ReadFloatProperty(properties, "sy", &node->sy);
    ReadFloatProperty(properties, "sz", &node->sz);
  }
  if (descriptor->HasRotation()) ReadMatrix4x3Property(properties, "Mat_Rotate", &node->rotation);
  ParamTable* table = descriptor->GetParamTable();
  if (table) {
    // The table belongs to the descriptor, not to the node, so it has to be given this node and
    // bound before Read can put the values in the right place.
    table->SetOwner(node);
    table->BindAll();
    table->Read(properties);
  }
  node->LoadProperties(properties);
  // Runs last, when the common, table and type-specific values are all in place.
  node->ApplyProperties();
}

// Extensions whose type is not registered or not allowed on the node are
// skipped without a message; a "GFX" without "Type" is not counted.
void SceneManager::ReadNodeExtensions(SceneNode* node, const char* key, const TiXmlElement* element,
                                      int& count, int total) {
  GfxTypeRegistry& extensionTypes = GfxTypeRegistry::Instance();
  for (const TiXmlElement* gfx = element->FirstChildElement("GFX"); gfx;
       gfx = gfx->NextSiblingElement("GFX")) {
    const TiXmlElement* type = gfx->FirstChildElement("Type");
    if (!type) continue;
    // Counted even if the extension is then refused, because the stored total has one for each
    // extension.
    ++count;
    const char* extensionKey = type->Attribute("val");
    // Permission is asked first, so an extension the node may not have is never created.
    NodeGfx* extension = extensionTypes.IsParentAllowed(key, extensionKey)
                             ? extensionTypes.CreateByKey(extensionKey)
                             : nullptr;
    if (extension) {
      extension->AttachTo(node);
      const TiXmlElement* properties = gfx->FirstChildElement("Properties");
      if (properties) extension->Load(properties);
      node->extensions.push_back(extension);
    }
    ReportProgress(count, total);
  }
}

void SceneManager::ReportProgress(int count, int total) {
  if (!progressNode_) return;
  // With 3 of 12 read the bar stands at 0.25. A total of 0 shows 0 and avoids the division.
  progressNode_->Update(total > 0 ? static_cast<float>(count) / static_cast<float>(total) : 0.0f, 0);
  progressNode_->Render(0, 0);
}

// ---- Writer ------------------------------------------------------------------

// The writer replaces the old file only once the new one is complete, so a
// failed save leaves the old file as it was.
HRESULT SceneManager::SaveScene(const char* path) {
  if (!path) return E_FAIL;
  KeepSceneFileName(path);
  TextFileWriter writer;
  if (!writer.Open(path)) return E_FAIL;
  WriteScene(writer);
  // WriteNode moves the tables from node to node just as reading does, so they are bound anew
  // afterwards.
  RebindParamTables();
  return writer.Close() ? S_OK : E_FAIL;
}

// Writes the elements that ReadScene looks up. It finds them by name, so the names matter to it
// while the order of the sections does not.
void SceneManager::WriteScene(TextFileWriter& writer) {
  writer.WriteIndented(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  writer.WriteIndented(1, "<Scene>\n");
  writer.WriteIndented(2, "<NumofNodes val=\"%i\">\n</NumofNodes>\n", CountNodesAndGfx());
  WriteHeaderFloat(writer, "xc", ViewCamera::xc);
  WriteHeaderFloat(writer, "yc", ViewCamera::yc);
  WriteHeaderFloat(writer, "zc", ViewCamera::zc);
  WriteHeaderFloat(writer, "alpha", ViewCamera::alpha);
  WriteHeaderFloat(writer, "betta", ViewCamera::betta);
  WriteHeaderFloat(writer, "CamSpeed", CamSpeed);
  WriteIntProperty(writer, 2, "folder_index", &FolderIndex);
  writer.WriteIndented(2, "<sceneFolders>\n");
  for (const SceneFolder& folder : sceneFolders) {
    writer.WriteIndented(3, "<Folder>\n");
    WriteStringProperty(writer, 4, "path", folder.path);
    WriteIntProperty(writer, 4, "state", &folder.state);
    writer.WriteIndented(3, "</Folder>\n");
  }
  writer.WriteIndented(2, "</sceneFolders>\n");
  writer.WriteIndented(2, "<SceneObjects>\n");
  WriteNodes(writer, Objects());
  writer.WriteIndented(2, "</SceneObjects>\n");
  writer.WriteIndented(2, "<SceneControllers>\n");
  WriteNodes(writer, Controllers());
  writer.WriteIndented(2, "</SceneControllers>\n");
  writer.WriteIndented(1, "</Scene>\n");
}

void SceneManager::WriteNodes(TextFileWriter& writer, const std::vector<SceneNode*>& list) {
  for (SceneNode* node : list) {
    // A type that does not override GetDescriptor returns null and is left out, as it has no key
    // to be created from again. WriteNode relies on this test and uses the descriptor unchecked.
    if (!node->notSaved && node->GetDescriptor()) WriteNode(writer, node);
  }
}

void SceneManager::WriteNode(TextFileWriter& writer, SceneNode* node) {
  NodeTypeDesc* descriptor = node->GetDescriptor();
  writer.WriteIndented(3, "<Node>\n");
  WriteStringProperty(writer, 4, "Name", node->Name);
  WriteStringProperty(writer, 4, "TreePath", node->TreePath);
  writer.WriteIndented(4, "<Type val=\"%s\"></Type>\n", descriptor->GetKey());
  writer.WriteIndented(4, "<Properties>\n");
  WriteBoolProperty(writer, 5, "ActiveOnStartUp", &node->ActiveOnStartUp);
  WriteBoolProperty(writer, 5, "ShowOnStartUp", &node->ShowOnStartUp);
  if (descriptor->HasPosition()) {
    WriteFloatProperty(writer, 5, "x", &node->x);
    WriteFloatProperty(writer, 5, "y", &node->y);
    WriteFloatProperty(writer, 5, "z", &node->z);
  }
  if (descriptor->HasScale()) {
    WriteFloatProperty(writer, 5, "sx", &node->sx);
    WriteFloatProperty(writer, 5, "sy", &node->sy);
    WriteFloatProperty(writer, 5, "sz", &node->sz);
  }
  if (descriptor->HasRotation()) WriteMatrix4x3Property(writer, 5, "Mat_Rotate", &node->rotation);
  ParamTable* table = descriptor->GetParamTable();
  if (table) {
    // Without these two calls the table would still be set to the node it served before, and that
    // node's values would be written here.
    table->SetOwner(node);
    table->BindAll();
    table->Write(writer, 5);
  }
  // Written inside "Properties", because LoadProperties is handed that element when the scene is
  // read.
  node->SaveProperties(writer);
  writer.WriteIndented(4, "</Properties>\n");
  // Placed after "Properties" is closed, since the reader looks for "GFX" directly under "Node".
  WriteExtensions(writer, node);
  writer.WriteIndented(3, "</Node>\n");
}

void SceneManager::WriteExtensions(TextFileWriter& writer, SceneNode* node) {
  for (NodeGfx* extension : node->extensions) {
    GfxTypeDesc* descriptor = extension->GetDescriptor();
    if (!descriptor) continue;
    writer.WriteIndented(4, "<GFX>\n");
    writer.WriteIndented(5, "<Type val=\"%s\">\n</Type>\n", descriptor->GetKey());
    writer.WriteIndented(5, "<Properties>\n");
    extension->Save(writer);
    writer.WriteIndented(5, "</Properties>\n");
    writer.WriteIndented(4, "</GFX>\n");
  }
}

// A node with two extensions adds 3, in step with how ReadNode and ReadNodeExtensions count.
int SceneManager::CountNodesAndGfx() const {
  int count = 0;
  for (const SceneNode* node : controllerRoot_.children)
    count += 1 + static_cast<int>(node->extensions.size());
  for (const SceneNode* node : objectRoot_.children) count += 1 + static_cast<int>(node->extensions.size());
  return count;
}
