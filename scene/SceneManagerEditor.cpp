// The editor operations the scene itself runs while a scene is prepared,
// loaded and cleared: the panel layout, the transform mode, the node tree
// and the selection. They reach the widgets only by id, so in the
// screensaver, whose GUI was never set up, they find nothing and do nothing.
#include <cstdint>

#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"

namespace {

// The room left below a panel's content, in pixels.
const float kBottomRoom = 35;
// From the control panel's right end to the quit button.
const float kQuitFromRight = 45;
const char* const kModeButtons[] = {"IDCP_Move", "IDCP_Rotate", "IDCP_Scale"};
// The first row of the extension choice, which adds nothing.
const char kNoExtension[] = "Modificators";

// A type panel docks over the node editor's collector.
void DockTypePanel(const char* panelId) {
  if (!panelId || !*panelId) return;
  g_GuiRoot.SetXById(panelId, g_GuiRoot.GetXById("IDNE_RCL"));
  g_GuiRoot.SetWidthById(panelId, g_GuiRoot.GetWidthById("IDNE_RCL"));
  g_GuiRoot.SetYById(panelId, g_GuiRoot.GetYById("IDNE_RCL"));
  g_GuiRoot.SetHeightById(
      panelId, g_GuiRoot.GetHeightById(NodePanelParentId) - g_GuiRoot.GetYById(panelId) - kBottomRoom);
}

}  // namespace

void SceneManager::LayoutEditorPanels() {
  const float width = static_cast<float>(g_RenderDevice.videoSettings.width);
  const float height = static_cast<float>(g_RenderDevice.videoSettings.height);
  g_GuiRoot.SetWidthById("IDD_ControlPanel", width);
  const float panelWidth = g_GuiRoot.GetWidthById("IDD_ControlPanel");
  g_GuiRoot.SetXById("IDCP_Quit", panelWidth - kQuitFromRight);
  g_GuiRoot.SetWidthById("IDCP_TypePanel", panelWidth - 4 * g_GuiRoot.GetXById("IDCP_TypePanel"));
  g_GuiRoot.SetXById("IDD_NODEED", width - g_GuiRoot.GetWidthById("IDD_NODEED"));
  g_GuiRoot.SetHeightById("IDD_NODEED", height - g_GuiRoot.GetYById("IDD_NODEED"));
  const float body =
      g_GuiRoot.GetHeightById("IDD_NODEED") - g_GuiRoot.GetYById(NodePanelParentId) - kBottomRoom;
  g_GuiRoot.SetHeightById(NodePanelParentId, body);
  for (const char* list : {"IDNE_RCL", "IDNE_NLIST"}) {
    g_GuiRoot.SetHeightById(list, body - g_GuiRoot.GetYById(list) - kBottomRoom);
  }
  NodeTypeRegistry& nodeTypes = NodeTypeRegistry::Instance();
  for (int i = 0; i < nodeTypes.Count(); ++i) DockTypePanel(nodeTypes.DescAt(i)->GetDialogId());
  GfxTypeRegistry& extensionTypes = GfxTypeRegistry::Instance();
  for (int i = 0; i < extensionTypes.Count(); ++i) DockTypePanel(extensionTypes.DescAt(i)->GetDialogId());
}

void SceneManager::SetTransformMode(int mode) {
  TransformMode = mode;
  if (mode < 1 || mode > 3) return;
  for (int i = 0; i < 3; ++i) g_GuiRoot.SetCheckedById(kModeButtons[i], i == mode - 1);
}

void SceneManager::FillNodeList() {
  g_GuiRoot.ClearItemsById("IDNE_NLIST");
  for (const SceneFolder& folder : sceneFolders) {
    g_GuiRoot.AddFolderById("IDNE_NLIST", folder.path);
    g_GuiRoot.SetFolderExpandedById("IDNE_NLIST", folder.path, folder.state);
  }
  for (std::vector<SceneNode*>* list : {&Controllers(), &Objects()}) {
    for (SceneNode* node : *list) {
      g_GuiRoot.AddEntryById("IDNE_NLIST", node->TreePath, node->Name, reinterpret_cast<intptr_t>(node));
    }
  }
  g_GuiRoot.SelectEntryById("IDNE_NLIST", SelectedNode ? SelectedNode->Name : "",
                            SelectedNode ? SelectedNode->TreePath : "");
}

void SceneManager::ResetPicking() {
  PickCount = 0;
  PickIndex = -1;
  LastClickX = -1;
  LastClickY = -1;
}

void SceneManager::Select(SceneNode* node, NodeGfx* gfx) {
  LeaveSelection();
  SelectedNode = node;
  SelectedGfx = node ? gfx : nullptr;
  g_GuiRoot.ClearItemsById("IDNE_GFXSel");
  g_GuiRoot.ClearItemsById("IDNE_GFXLIST");
  if (!node) {
    gizmo.LetGo();
    g_GuiRoot.SetTextById("IDNE_NAME", "");
    shownName_ = g_GuiRoot.GetTextById("IDNE_NAME");
    g_GuiRoot.SelectEntryById("IDNE_NLIST", "", "");
    return;
  }
  ParamTable* table = node->GetDescriptor() ? node->GetDescriptor()->GetParamTable() : nullptr;
  if (table) {
    table->SetOwner(node);
    table->BindAll();
  }
  FillExtensionLists(node, SelectedGfx);
  LinkGizmo(node, SelectedGfx);
  if (table && !SelectedGfx) table->UpdateWidgets(node);
  g_GuiRoot.SetTextById("IDNE_NAME", node->Name);
  shownName_ = g_GuiRoot.GetTextById("IDNE_NAME");
  g_GuiRoot.SetCheckedById("IDNE_Active", node->ActiveOnStartUp);
  g_GuiRoot.SetCheckedById("IDNE_Show", node->ShowOnStartUp);
  g_GuiRoot.SelectEntryById("IDNE_NLIST", node->Name, node->TreePath);
}

// The name field shows the node's name as tag expansion left it (a "$"
// may be gone), so only a text the user changed renames the node.
void SceneManager::LeaveSelection() {
  if (SelectedNode) {
    const std::string typed = g_GuiRoot.GetTextById("IDNE_NAME");
    if (!typed.empty() && typed != shownName_) SelectedNode->SetName(typed.c_str());
    SelectedNode->SetSelected(false);
    SelectedNode->OpenPanel(false);
    SelectedNode->SetGizmo(nullptr);
    gizmo.ScaleAxes = 0;
  }
  if (SelectedGfx) {
    SelectedGfx->SetSelected(false);
    SelectedGfx->OpenPanel(false);
    SelectedGfx->SetGizmo(nullptr);
  }
}

// The extensions that may be added, and the node's own: its extensions from
// the last attached to the first, then the node's type as the last row.
void SceneManager::FillExtensionLists(SceneNode* node, NodeGfx* gfx) {
  const char* key = node->GetDescriptor() ? node->GetDescriptor()->GetKey() : "";
  g_GuiRoot.AddItemById("IDNE_GFXSel", kNoExtension);
  GfxTypeRegistry& extensionTypes = GfxTypeRegistry::Instance();
  for (int i = 0; i < extensionTypes.Count(); ++i) {
    if (extensionTypes.IsParentAllowed(key, extensionTypes.KeyAt(i))) {
      g_GuiRoot.AddItemById("IDNE_GFXSel", extensionTypes.KeyAt(i));
    }
  }
  g_GuiRoot.SetSelectionById("IDNE_GFXSel", 0);
  const int count = static_cast<int>(node->extensions.size());
  int selectedRow = count;
  for (int i = count - 1; i >= 0; --i) {
    NodeGfx* extension = node->extensions[i];
    GfxTypeDesc* descriptor = extension->GetDescriptor();
    g_GuiRoot.AddItemById("IDNE_GFXLIST", descriptor ? descriptor->GetKey() : "");
    if (extension == gfx) selectedRow = count - 1 - i;
  }
  g_GuiRoot.AddItemById("IDNE_GFXLIST", key);
  g_GuiRoot.SetSelectionById("IDNE_GFXLIST", selectedRow);
}

// The selection takes the gizmo and shows its panel; a node that may not be
// moved leaves the gizmo disabled.
void SceneManager::LinkGizmo(SceneNode* node, NodeGfx* gfx) {
  gizmo.Enabled = true;
  node->SetGizmo(&gizmo);
  if (gfx) {
    gfx->OpenPanel(true);
    gfx->SetSelected(true);
    gfx->SetGizmo(&gizmo);
    gfx->SyncGizmo();
    return;
  }
  node->OpenPanel(true);
  node->SetSelected(true);
  node->SetGizmo(&gizmo);
  if (node->freeToMove) {
    node->SyncGizmo();
  } else {
    gizmo.Enabled = false;
  }
}
