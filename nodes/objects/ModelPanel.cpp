// The model's editing panel "IDD_EMD": the mesh and its animation graph, the
// transform shortcuts, and the materials with the selected one's rollout.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/assets/EffectManager.h"
#include "engine/assets/EmdMesh.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/assets/ModelManager.h"
#include "engine/files/FileDialogs.h"
#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "nodes/objects/Model.h"
#include "platform/system/FloatToInteger.h"
#include "platform/system/System.h"
#include "scene/MaterialRollout.h"
#include "scene/NodePanel.h"

namespace {

constexpr int ValueChangedEvent = 8;
constexpr int ListSelectionEvent = 10;
constexpr int DropDownSelectionEvent = 11;

const char* const PanelId = "IDD_EMD";
const char* const MeshName = "ID_EMD_EMD";
const char* const AnimGraphShown = "ID_EMD_ESA";
const char* const AlphaRefSlider = "IDEMD_AlphaRef";
const char* const TemplateList = "ID_EMD_Th";
const char* const DrawLevelList = "ID_EMD_DL";
const char* const MaterialList = "ID_EMD_MT";
const char* const SubMaterialToggle = "IDEMD_USESUBM";

// Draw levels 0..9 are offered as geometry, 10..18 as blended geometry.
constexpr int DrawLevels = 19;
// Counts captions, which start at 1, while drawLevel starts at 0: drawLevel 9 shows as "10 -
// Geometry" and drawLevel 10 as "11 - Blended".
constexpr int GeometryLevels = 10;

// Where the dialogs start, below the working folder.
const char* const ModelFolder = "\\Data\\";
const char* const MaterialFolder = "\\Data\\Shaders\\EMD";

// Whether the chosen name fits a field of that size; a name that does not
// is refused with a log line, as a cut name would name another file.
bool Fits(const char* what, const char* text, size_t size) {
  // Strictly less, to leave room for the closing zero: a 128-byte field takes at most 127
  // characters.
  if (strlen(text) < size) return true;
  g_Log.Write("Model: the %s %s is too long", what, text);
  return false;
}

// Cuts the text to size - 1 characters and always closes it with a zero. The size must be at least
// 1, as size - 1 would wrap around at 0.
void CopyText(char* target, size_t size, const char* text) {
  const size_t length = strnlen(text, size - 1);
  memcpy(target, text, length);
  target[length] = '\0';
}

// A file below the working folder, chosen with the model's open dialog.
bool ChooseFile(const char* filterName, const char* pattern, const char* extension, char* name,
                char* folder) {
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  return ShowTitledOpenDialog(name, folder, "Select Model", ModelFolder, filterName, pattern, extension,
                              g_RenderDevice.focusWindow);
}

}  // namespace

// The rollout is read first, while the selected instance is still the one it shows. The handlers
// after it can release that instance, rebuild the materials or move the selection.
void Model::OnPanelEvent() {
  if (ModelMaterial* material = SelectedMaterial()) MaterialRollout::ReadValues(material->instance);
  OnPanelButtons();
  OnPanelLists();
}

// The rollout is shown and hidden separately from the panel, so it has to follow here. On hiding,
// the lists are left as they are; they are filled again at the next opening.
void Model::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(PanelId, show != 0);
  ShowSelectedRollout(show);
  if (!show) return;
  FillTemplateList();
  FillDrawLevels();
  g_GuiRoot.SetCheckedById(SubMaterialToggle, UseSubMaterial ? 1 : 0);
  FillMaterialList();
}

void Model::ReadPanel() {
  g_GuiRoot.SetTextById(MeshName, handle.name);
  g_GuiRoot.SetTextById(AnimGraphShown, AnimGraphName);
  // The slider works in hundredths: an AlphaRef of 0.1 shows as 10, and OnPanelLists multiplies by
  // 0.01 on the way back. Rounding comes before the truncation so that a product just under a
  // whole number does not lose one.
  if (ModelMaterial* material = SelectedMaterial())
    g_GuiRoot.SetValueById(AlphaRefSlider, TruncateToInteger(std::round(material->AlphaRef * 100.0f)));
}

// Null when nothing is selected (-1) or when the index lies beyond materialCount or the list
// itself. The pointer goes into the vector, so don't keep it across a call that adds or removes
// materials, such as BuildMaterials.
ModelMaterial* Model::SelectedMaterial() {
  const bool valid = selectedMaterial >= 0 && selectedMaterial < materialCount &&
                     selectedMaterial < static_cast<int>(materials.size());
  return valid ? &materials[selectedMaterial] : nullptr;
}

// Works on the instance of whichever material is selected at the time of the call. Code that
// replaces an instance or changes the selection therefore calls it with 0 before the change and
// with 1 after it; otherwise the old rollout could no longer be reached through the selection.
void Model::ShowSelectedRollout(int show) {
  ModelMaterial* material = SelectedMaterial();
  if (!material) return;
  MaterialRollout::OpenRollout(material->instance, show);
  if (show) MaterialRollout::ShowValues(material->instance);
}

void Model::FillTemplateList() {
  g_GuiRoot.ClearItemsById(TemplateList);
  ModelMaterial* material = SelectedMaterial();
  int index = 0;
  // Items are added in the order of the templates, so index is also the item's position in the
  // list. The current template is found by comparing names, as the material stores only the name.
  for (const MaterialTemplate& materialTemplate : g_EffectManager.templates) {
    g_GuiRoot.AddItemById(TemplateList, materialTemplate.name);
    if (material && strcmp(materialTemplate.name, material->Techique) == 0)
      g_GuiRoot.SetSelectionById(TemplateList, index);
    ++index;
  }
}

void Model::FillDrawLevels() {
  g_GuiRoot.ClearItemsById(DrawLevelList);
  char item[32];
  for (int level = 1; level <= DrawLevels; ++level) {
    snprintf(item, sizeof item, level <= GeometryLevels ? "%i - Geometry" : "%i - Blended", level);
    g_GuiRoot.AddItemById(DrawLevelList, item);
  }
  // The list position is the draw level itself, without the offset of 1 that the captions have.
  if (ModelMaterial* material = SelectedMaterial())
    g_GuiRoot.SetSelectionById(DrawLevelList, material->drawLevel);
}

void Model::FillMaterialList() {
  g_GuiRoot.ClearItemsById(MaterialList);
  // Without sub-materials the list stays empty, as only the first material is drawn then. With
  // them the captions count from 1 and the selection from 0, so "2" stands for materials[1].
  if (!UseSubMaterial) return;
  char item[16];
  for (int i = 1; i <= materialCount; ++i) {
    snprintf(item, sizeof item, "%i", i);
    g_GuiRoot.AddItemById(MaterialList, item);
  }
  g_GuiRoot.SetSelectionById(MaterialList, selectedMaterial);
}

void Model::OnPanelButtons() {
  if (IsPanelPressed("ID_EMD_EMDLoad")) LoadMeshFromDialog();
  if (IsPanelPressed("ID_EMD_ESALoad")) LoadAnimGraphFromDialog();
  if (IsPanelPressed("ID_EMD_ESADel")) {
    // The name is emptied along with the controller, because LoadProperties builds a controller
    // for any saved name that isn't empty.
    DestroyController();
    AnimGraphName[0] = '\0';
  }
  if (IsPanelPressed("ID_EMD_ReloadTex")) {
    g_ModelManager.ReleaseTextures(handle);
    g_ModelManager.LoadTextures(handle);
  }
  if (IsPanelPressed("ID_EMD_SaveMtl")) SaveMaterialFromDialog();
  if (IsPanelPressed("ID_EMD_OrgSize")) TakeOriginalSize();
  if (IsPanelPressed("ID_EMD_ResetRot")) ResetRotation();
  if (IsPanelPressed("ID_EMD_OrgPos")) TakeOriginalPosition();
  if (IsPanelPressed(SubMaterialToggle)) ToggleSubMaterials();
}

void Model::OnPanelLists() {
  // Taken once for the whole method. ChooseTemplate and SelectMaterial change the instance or the
  // selection but don't resize the list, so the pointer stays valid; a draw-level event handled
  // after a selection change still goes to the material selected before it.
  ModelMaterial* material = SelectedMaterial();
  if (material && g_GuiRoot.IsEvent(AlphaRefSlider, ValueChangedEvent))
    material->AlphaRef = g_GuiRoot.GetValueById(AlphaRefSlider) * 0.01f;
  if (g_GuiRoot.IsEvent(TemplateList, DropDownSelectionEvent))
    ChooseTemplate(g_GuiRoot.GetSelectionById(TemplateList));
  if (g_GuiRoot.IsEvent(MaterialList, ListSelectionEvent))
    SelectMaterial(g_GuiRoot.GetSelectionById(MaterialList));
  if (material && g_GuiRoot.IsEvent(DrawLevelList, DropDownSelectionEvent)) {
    material->drawLevel = g_GuiRoot.GetSelectionById(DrawLevelList);
    // The draw entry's order contains the first material's level, so a new level has no effect on
    // the order until the entry is moved.
    UpdateRenderOrder();
  }
}

// The new mesh is placed at the model's height and transform at once.
void Model::LoadMeshFromDialog() {
  char name[kFileDialogBufferSize];
  char folder[kFileDialogBufferSize];
  if (!ChooseFile("Vortane Model (*.emd)", "*.emd", ".emd", name, folder)) return;
  // Both names are checked before anything changes, so a refused file leaves the model with its
  // old mesh and materials.
  if (!Fits("mesh name", name, sizeof handle.name) || !Fits("mesh folder", folder, sizeof handle.folder))
    return;
  // The old rollout is closed before BuildMaterials can touch the instances. BuildMaterials in
  // turn needs the new handle, since the number of materials may come from the mesh, and
  // ApplyTransform takes its matrices and box from that same mesh.
  ShowSelectedRollout(0);
  handle = g_ModelManager.Load(name, folder);
  BuildMaterials();
  ApplyTransform();
  FillMaterialList();
  ShowSelectedRollout(1);
}

void Model::LoadAnimGraphFromDialog() {
  char name[kFileDialogBufferSize];
  char folder[kFileDialogBufferSize];
  if (!ChooseFile("Vortane Model (*.eap)", "*.eap", ".eap", name, folder)) return;
  // Testing both lengths first keeps the name and folder a pair: either both are replaced or
  // neither is.
  if (!Fits("animation graph name", name, sizeof AnimGraphName) ||
      !Fits("animation graph folder", folder, sizeof AnimGraphPath))
    return;
  CopyText(AnimGraphName, sizeof AnimGraphName, name);
  CopyText(AnimGraphPath, sizeof AnimGraphPath, folder);
  // Comes after the copies because the controller is made for the graph named in AnimGraphName.
  BuildController();
}

void Model::SaveMaterialFromDialog() {
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  char path[kFileDialogBufferSize];
  if (!ShowSaveFileDialog(path, "Save material to file", MaterialFolder, "Material (*.mtl)", "*.mtl", ".mtl",
                          g_RenderDevice.focusWindow))
    return;
  // A result of 0 adds the name to the template list; 1 is a successful save too but adds no item,
  // and -1 means no material was selected. SelectedMaterial() can't be null in the branch for 0,
  // as SaveSelectedMaterial makes the same index checks before it saves.
  const int result = SaveSelectedMaterial(path);
  if (result == 2) {
    MessageBoxA(nullptr, "Can't use this name", "Erorroe", MB_ICONWARNING);
  } else if (result == 0) {
    g_GuiRoot.AddItemById(TemplateList, SelectedMaterial()->Techique);
    // The item just added is the last one, so its index is the count less one.
    g_GuiRoot.SetSelectionById(TemplateList, g_GuiRoot.GetItemCountById(TemplateList) - 1);
  }
}

// The new template's "Color" gives the model its colour and power.
void Model::ChooseTemplate(int index) {
  ModelMaterial* material = SelectedMaterial();
  const char* name = g_GuiRoot.GetItemById(TemplateList, index);
  if (!material || !name[0] || !Fits("template name", name, sizeof material->Techique)) return;
  // The order matters: the rollout closes while its instance still exists, then the instance is
  // released, and only then is the pointer overwritten with the new one.
  ShowSelectedRollout(0);
  if (material->instance) material->instance->Release();
  CopyText(material->Techique, sizeof material->Techique, name);
  material->instance = g_EffectManager.CreateMaterialInstance(material->Techique);
  if (material->instance) {
    // The alpha channel carries the model's power in both directions. A template colour with an
    // alpha under VisiblePower (0.05) therefore leaves the model undrawn.
    Color4 templateColor(color[0], color[1], color[2], power);
    material->instance->GetColor("Color", &templateColor);
    color[0] = templateColor.r;
    color[1] = templateColor.g;
    color[2] = templateColor.b;
    power = templateColor.a;
  }
  ShowSelectedRollout(1);
}

// The lists follow the newly selected material.
void Model::SelectMaterial(int index) {
  // An index outside the list, such as -1, changes nothing, and the current rollout stays open.
  if (index < 0 || index >= materialCount || index >= static_cast<int>(materials.size())) return;
  ShowSelectedRollout(0);
  selectedMaterial = index;
  ShowSelectedRollout(1);
  FillTemplateList();
  g_GuiRoot.SetSelectionById(DrawLevelList, materials[index].drawLevel);
}

void Model::ToggleSubMaterials() {
  ShowSelectedRollout(0);
  // The flag is flipped before BuildMaterials, which decides by it whether to fill up to the
  // mesh's material count or to one material.
  UseSubMaterial = !UseSubMaterial;
  g_GuiRoot.SetCheckedById(SubMaterialToggle, UseSubMaterial ? 1 : 0);
  BuildMaterials();
  FillMaterialList();
  ShowSelectedRollout(1);
}

void Model::TakeOriginalSize() {
  EmdMesh* mesh = g_ModelManager.GetMesh(handle);
  if (!mesh) return;
  // A box reaching from -0.5 to 1.5 in y gives sx = 2. The gizmo gets the value as well, because
  // ApplyGizmo reads the x scale back from it and would otherwise restore the old one.
  sx = mesh->boxMax.y - mesh->boxMin.y;
  SyncGizmo();
  ApplyTransform();
}

void Model::ResetRotation() {
  // The gizmo is updated before the mesh is placed again, so that a later ApplyGizmo brings back
  // the identity and not the former rotation.
  D3DXMatrixIdentity(&rotation);
  SyncGizmo();
  ApplyTransform();
}

void Model::TakeOriginalPosition() {
  EmdMesh* mesh = g_ModelManager.GetMesh(handle);
  if (!mesh) return;
  // The midpoint of the mesh's own box: corners at y 0 and y 2 put the node at y 1. The node's
  // present position plays no part in it.
  const D3DXVECTOR3 centre = (mesh->boxMax + mesh->boxMin) * 0.5f;
  SetPosition(centre.x, centre.y, centre.z);
  SyncGizmo();
  ApplyTransform();
}
