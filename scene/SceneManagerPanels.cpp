// The editor's panels made at start-up: every node and extension type's
// panel from its layout file with its parameter rollouts, every material
// template's rollout in the model panel, and the type tabs and buttons.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "engine/assets/EffectManager.h"
#include "gui/Button.h"
#include "gui/GuiRoot.h"
#include "scene/GfxTypeDesc.h"
#include "scene/GfxTypeRegistry.h"
#include "scene/MaterialRollout.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"

namespace {

const char* const TypePanelId = "IDCP_TypePanel";
const char* const ModelPanelId = "IDD_EMD";
// The buttons report their events, as those of the named creating operations do.
constexpr bool WithListener = true;

// The type buttons: 75 x 26, 80 apart from x 10, at y 4 of their tab.
constexpr float ButtonWidth = 75.0f;
constexpr float ButtonHeight = 26.0f;
constexpr float ButtonStep = 80.0f;
constexpr float FirstButtonX = 10.0f;
constexpr float ButtonY = 4.0f;

// The type panel's tab captioned with the category (letter case aside), or
// null; `sheets` counts its tabs.
BaseWidget* FindCategorySheet(BaseWidget* typePanel, const char* category, int& sheets) {
  sheets = 0;
  if (!typePanel) return nullptr;
  BaseWidget* found = nullptr;
  for (BaseWidget* child : typePanel->children) {
    if (strcmp(child->GetTypeName(), "TabSheet") != 0) continue;
    ++sheets;
    if (!found && strcasecmp(child->GetText(), category) == 0) found = child;
  }
  return found;
}

}  // namespace

// The screensaver has no GUI and so no dock: the layout files are not read
// at all there, while the tables are declared all the same.
void SceneManager::BuildTypePanels() {
  const bool docked = g_GuiRoot.FindWidget(NodePanelParentId) != nullptr;
  NodeTypeRegistry& nodeTypes = NodeTypeRegistry::Instance();
  for (int i = 0; i < nodeTypes.Count(); ++i) {
    NodeTypeDesc* descriptor = nodeTypes.DescAt(i);
    if (docked) g_GuiRoot.LoadRolloutCollectorFile(descriptor->GetGuiFile(), NodePanelParentId);
    if (ParamTable* table = descriptor->GetParamTable()) {
      table->DeclareOnce();
      table->BuildRollouts(descriptor->GetDialogId());
    }
  }
  for (MaterialTemplate& materialTemplate : g_EffectManager.templates)
    MaterialRollout::BuildRollout(materialTemplate, ModelPanelId);
  GfxTypeRegistry& extensionTypes = GfxTypeRegistry::Instance();
  for (int i = 0; i < extensionTypes.Count(); ++i) {
    if (docked) g_GuiRoot.LoadRolloutCollectorFile(extensionTypes.DescAt(i)->GetGuiFile(), NodePanelParentId);
  }
}

// Without the type panel (the screensaver) only the list is made.
void SceneManager::BuildTypeButtons() {
  TypeButtons.clear();
  BaseWidget* typePanel = g_GuiRoot.FindWidget(TypePanelId);
  NodeTypeRegistry& nodeTypes = NodeTypeRegistry::Instance();
  for (int i = 0; i < nodeTypes.Count(); ++i) AddTypeButton(nodeTypes.DescAt(i), typePanel);
}

void SceneManager::AddTypeButton(NodeTypeDesc* descriptor, BaseWidget* typePanel) {
  TypeButton button = {};
  snprintf(button.ButtonId, sizeof button.ButtonId, "NDP_Button%i", static_cast<int>(TypeButtons.size()));
  snprintf(button.TypeKey, sizeof button.TypeKey, "%s", descriptor->GetKey());
  TypeButtons.push_back(button);
  if (!typePanel) return;
  int sheets = 0;
  BaseWidget* sheet = FindCategorySheet(typePanel, descriptor->GetCategory(), sheets);
  if (!sheet) {
    char sheetId[BaseWidget::IdLength];
    snprintf(sheetId, sizeof sheetId, "NDPTabSheet%i", sheets);
    g_GuiRoot.AddTabSheet(TypePanelId, sheetId);
    sheet = g_GuiRoot.FindWidget(sheetId);
    if (!sheet) return;
    sheet->SetText(descriptor->GetCategory());
  }
  const float x = sheet->GetChildCount() * ButtonStep + FirstButtonX;
  BaseWidget* made = g_GuiRoot.AddWidgetTo<Button>(sheet, button.ButtonId, x, ButtonY, ButtonWidth,
                                                   ButtonHeight, WithListener);
  if (made) made->SetText(descriptor->GetButtonCaption());
}
