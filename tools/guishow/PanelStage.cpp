/*
 * Builds the widgets that type panels open in, then makes one node or extension and passes panel
 * calls on to it. Build has to run before a subject opens its panel, and Make before the panel
 * calls, which do nothing on an empty subject. When there is an extension, it takes the panel
 * calls and the node only carries it; otherwise the node takes them, together with its
 * descriptor's parameter table.
 */
#include "tools/guishow/PanelStage.h"

#include "gui/GuiRoot.h"
#include "nodes/NodeTypes.h"
#include "scene/GfxTypeDesc.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/NodeGfx.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"

namespace {

// The node editor window's parts, in its client area: the panel dock fills
// it, the docking collector sits below the node editor's own rows.
constexpr float ScreenWidth = 1024.0f;
constexpr float ControlPanelHeight = 110.0f;
constexpr float WindowHeight = 768.0f;
constexpr float DockTopRoom = 40.0f;
constexpr float CollectorWidth = 240.0f;

}  // namespace

void PanelStage::Build() {
  // Static, so registration happens once per process however often Build runs.
  static bool registered = false;
  if (!registered) RegisterSceneTypes();
  registered = true;
  // Must precede the windows below: it clears the top-level widgets, so a repeated Build does not
  // add the same ids twice.
  g_GuiRoot.Init(SkinFile);
  // The control panel's type tabs, which the set-up fills, kept out of sight.
  g_GuiRoot.AddWindow(ControlPanelId, 0, 0, ScreenWidth, ControlPanelHeight);
  g_GuiRoot.AddTabControl(ControlPanelId, "IDCP_TypePanel", 4, 4, ScreenWidth - 16, ControlPanelHeight - 32);
  g_GuiRoot.SetVisibleById(ControlPanelId, false);
  g_GuiRoot.AddWindow(EditorWindowId, 0, 0, EditorWidth, WindowHeight);
  g_GuiRoot.SetTextById(EditorWindowId, "Node editor");
  g_GuiRoot.AddPanel(EditorWindowId, NodePanelParentId, 0, 0, EditorWidth - 8, WindowHeight - 28);
  // The height is 768 - 2 * 40 = 688, so the collector spans 40 to 728 inside a dock 740 high.
  g_GuiRoot.AddRolloutCollector(NodePanelParentId, DockCollectorId, 4, DockTopRoom, CollectorWidth,
                                WindowHeight - 2 * DockTopRoom);
  // Runs last because it fills the type tabs, which must exist by then.
  SceneManager::Instance().Init();
}

PanelSubject::~PanelSubject() { Release(); }

// Releases the previous subject first, so one object can be reused. After a false return both
// pointers are null.
bool PanelSubject::Make(const std::string& typeKey, bool extensionType) {
  Release();
  if (!extensionType) {
    node = NodeTypeRegistry::Instance().CreateByKey(typeKey.c_str());
    return node != nullptr;
  }
  GfxTypeDesc* type = GfxTypeRegistry::Instance().FindByKey(typeKey.c_str());
  if (!type || type->GetParentCount() < 1) return false;
  node = NodeTypeRegistry::Instance().CreateByKey(type->GetParentName(0));
  if (!node) return false;
  extension = type->Create();
  extension->AttachTo(node);
  node->Update(0.0f, SceneManager::UpdateCode);
  return true;
}

const char* PanelSubject::DialogId() const {
  if (extension) return extension->GetDescriptor()->GetDialogId();
  return node ? node->GetDescriptor()->GetDialogId() : "";
}

const char* PanelSubject::GuiFile() const {
  if (extension) return extension->GetDescriptor()->GetGuiFile();
  return node ? node->GetDescriptor()->GetGuiFile() : "";
}

// The table writes the node's values to the widgets once the node has opened its panel, and is
// skipped when show is 0.
void PanelSubject::OpenPanel(int show) {
  if (extension) {
    extension->OpenPanel(show);
    return;
  }
  if (!node) return;
  node->OpenPanel(show);
  ParamTable* table = node->GetDescriptor()->GetParamTable();
  if (show && table) table->UpdateWidgets(node);
}

void PanelSubject::ReadPanel() {
  if (extension) extension->ReadPanel();
  if (!extension && node) node->ReadPanel();
}

void PanelSubject::OnPanelEvent() {
  if (extension) {
    extension->OnPanelEvent();
    return;
  }
  if (!node) return;
  node->OnPanelEvent();
  ParamTable* table = node->GetDescriptor()->GetParamTable();
  if (table) table->HandleWidgetEvents(node);
}

// The extension goes before the node it is attached to. Clearing both pointers lets the destructor
// follow an explicit Release without destroying anything twice.
void PanelSubject::Release() {
  if (extension) DestroyGfx(extension);
  if (node) DestroyNode(node);
  extension = nullptr;
  node = nullptr;
}
