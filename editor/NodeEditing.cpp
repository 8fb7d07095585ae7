/*
 * Carries out the node editor's commands on the scene's nodes and extensions. The commands share
 * the scene's selection, SelectedNode and SelectedGfx, and read the user's choices from list
 * widgets through the GUI root. Each gives up when the node, type or extension it needs is
 * missing, and otherwise calls Select, so that the selection follows the edit.
 */
#include "editor/NodeEditing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/render/RenderMath.h"
#include "gui/GuiRoot.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"

namespace {

// How far in front of the camera a new node stands.
const float kPlacingDistance = 7.0f;

bool IsNameTaken(const std::vector<SceneNode*>& list, const char* name) {
  return std::any_of(list.begin(), list.end(),
                     [name](SceneNode* node) { return strcmp(node->Name, name) == 0; });
}

// The camera's angles are in degrees: betta lifts the direction out of the xz plane and alpha
// turns it within that plane. With both at zero the node stands at xc + 7, yc, zc.
void PlaceInFrontOfCamera(SceneNode* node) {
  const float alpha = ViewCamera::alpha * DegreesToRadiansFactor;
  const float betta = ViewCamera::betta * DegreesToRadiansFactor;
  node->SetPosition(ViewCamera::xc + kPlacingDistance * cosf(betta) * cosf(alpha),
                    ViewCamera::yc + kPlacingDistance * sinf(betta),
                    ViewCamera::zc + kPlacingDistance * cosf(betta) * sinf(alpha));
}

// Counts up until a name is free: starting at 3 with "Key_3" and "Key_4" taken, the node becomes
// "Key_5".
void NameUniquely(SceneNode* node, const char* typeKey, const std::vector<SceneNode*>& list, int number) {
  char name[sizeof node->Name];
  do {
    snprintf(name, sizeof name, "%s_%i", typeKey, number++);
  } while (IsNameTaken(list, name));
  node->SetName(name);
}

// Compares descriptors by address, which relies on one shared descriptor per type.
bool HasExtensionOfType(SceneNode* node, GfxTypeDesc* type) {
  return std::any_of(node->extensions.begin(), node->extensions.end(),
                     [type](NodeGfx* extension) { return extension->GetDescriptor() == type; });
}

}  // namespace

namespace NodeEditing {

void CreateNode(SceneManager& scene, const char* typeKey) {
  scene.ResetPicking();
  NodeTypeRegistry& types = NodeTypeRegistry::Instance();
  NodeTypeDesc* type = types.FindByKey(typeKey);
  SceneNode* node = types.CreateByKey(typeKey);
  if (!node) return;
  node->ApplyProperties();
  node->transformDirty = 2;
  PlaceInFrontOfCamera(node);
  const bool controller = strcmp(type->GetKind(), "SceneController") == 0;
  std::vector<SceneNode*>& list = controller ? scene.Controllers() : scene.Objects();
  // The number starts at the count of objects even for a controller, while clashes are looked for
  // in the list the node is about to join. It is named before it joins, so it is compared with the
  // others only.
  NameUniquely(node, typeKey, list, static_cast<int>(scene.Objects().size()));
  list.push_back(node);
  scene.Select(node, nullptr);
  scene.FillNodeList();
}

void AddChosenExtension(SceneManager& scene) {
  SceneNode* node = scene.SelectedNode;
  if (!node) return;
  const std::string key = g_GuiRoot.GetItemById("IDNE_GFXSel", g_GuiRoot.GetSelectionById("IDNE_GFXSel"));
  GfxTypeRegistry& types = GfxTypeRegistry::Instance();
  GfxTypeDesc* type = types.FindByKey(key.c_str());
  // A type the node already has passes only when it allows several.
  if (!type || (HasExtensionOfType(node, type) && !type->AllowsMultiple())) return;
  NodeGfx* extension = types.CreateByKey(key.c_str());
  if (!extension) return;
  extension->AttachTo(node);
  node->extensions.push_back(extension);
  scene.Select(node, extension);
}

void RemoveSelectedExtension(SceneManager& scene) {
  SceneNode* node = scene.SelectedNode;
  NodeGfx* extension = scene.SelectedGfx;
  if (!node || !extension) return;
  // The panel is closed and the selection cleared while the extension still exists, and it leaves
  // the node's list before it is destroyed, so neither place keeps a dangling pointer.
  extension->OpenPanel(false);
  scene.SelectedGfx = nullptr;
  std::vector<NodeGfx*>& list = node->extensions;
  list.erase(std::remove(list.begin(), list.end(), extension), list.end());
  DestroyGfx(extension);
  scene.Select(node, nullptr);
}

// Row r of n extensions: r = n is the node, else the extension n - r - 1.
void SelectExtensionRow(SceneManager& scene) {
  SceneNode* node = scene.SelectedNode;
  if (!node) return;
  const int row = g_GuiRoot.GetSelectionById("IDNE_GFXLIST");
  const int count = static_cast<int>(node->extensions.size());
  if (row < 0 || row > count) return;
  // Rows run against the list's order: with three extensions, row 0 is extensions[2], row 2 is
  // extensions[0] and row 3 is the node.
  scene.Select(node, row == count ? nullptr : node->extensions[count - row - 1]);
  // Set again after Select, so the chosen row stays marked whatever Select did to the list.
  g_GuiRoot.SetSelectionById("IDNE_GFXLIST", row);
}

}  // namespace NodeEditing
