// An EMD mesh placed in the scene: drawn through its materials with one set
// of passes per batch of the frame's lights, optionally animated by an
// animation graph whose "command" events become scene commands, faded and
// recoloured by the ramp commands. The mesh is shared by every model of the
// same file; each model writes its own state into it right before drawing.
#pragma once

#include <vector>

#include "engine/assets/EffectHandle.h"
#include "engine/assets/ModelHandle.h"
#include "nodes/objects/ModelMaterial.h"
#include "scene/NodeRamps.h"
#include "scene/SceneNode.h"

class AnimController;
class EmdMesh;

class Model : public SceneNode {
 public:
  static const int DepthLevel = -24;
  // Below this power the model is not drawn.
  static constexpr float VisiblePower = 0.05f;

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // Only while the node is free to move: position, rotation and the x
  // scale come back; all three scales go into the gizmo.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // The panel "IDD_EMD": the mesh, the animation graph and the materials,
  // the selected one's rollout with them.
  void OnPanelEvent() override;
  void OpenPanel(int show) override;
  void ReadPanel() override;
  void BeginPlay() override;
  void EndPlay() override;
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // Both draw the full material passes; the technique is not used.
  virtual void RenderPasses(const char* technique);
  virtual void RenderDepth();

  // Tops the material list up to the mesh's material count (with
  // UseSubMaterial) or to one material.
  void BuildMaterials();
  // Moves the draw entry to render order + the first material's drawLevel.
  void UpdateRenderOrder();
  // Scales, turns and places the mesh; takes its matrices and box.
  void ApplyTransform();
  // Writes this node's transform, scale and controller into the shared mesh.
  void PrepareMesh(EmdMesh* mesh) const;
  // A controller for AnimGraphName, with the event handler, attached to
  // the mesh; the old one is destroyed.
  void BuildController();
  // Gives every material a new instance of its template with the values of
  // the instance it held (a copied node holds the source's).
  void RenewInstances();
  // Saves the selected material as a user template named after the file
  // and writes the file; EffectManager::SaveMaterialTemplate's result (2: a
  // built-in template has that name, and the material keeps its own), -1
  // without a selected material.
  int SaveSelectedMaterial(const char* path);
  // Releases every material's instance and empties the list.
  void ReleaseMaterials();

  ModelHandle handle;
  char AnimGraphName[128] = "";
  char AnimGraphPath[128] = "Data/Meshes/";
  AnimController* controller = nullptr;
  D3DXVECTOR3 worldCorners[8] = {};
  int materialCount = 0;
  std::vector<ModelMaterial> materials;
  int selectedMaterial = -1;
  bool UseSubMaterial = false;
  float color[3] = {1.0f, 1.0f, 1.0f};
  float power = 1.0f;
  NodeRamps ramps{NodeRamps::RateDistanceOverTime, true};
  bool hasLegacyMaterial = false;
  ModelMaterial legacyMaterial;

 private:
  static void DepthEntry(SceneNode* node, float dt, int order);
  static void OnAnimationCommand(void* context, const char* const* params, int count);
  void ReadMaterials(const TiXmlElement* properties);
  void DestroyController();
  void RenderMaterial(EmdMesh* mesh, int index);
  void SetViewParameters(const EffectHandle& effect) const;
  void RenderLit(EmdMesh* mesh, const EffectHandle& effect, int index);
  // ---- Panel ----
  ModelMaterial* SelectedMaterial();
  void ShowSelectedRollout(int show);
  // The template, draw-level and material lists with their selections.
  void FillTemplateList();
  void FillDrawLevels();
  void FillMaterialList();
  void OnPanelButtons();
  void OnPanelLists();
  void LoadMeshFromDialog();
  void LoadAnimGraphFromDialog();
  void SaveMaterialFromDialog();
  void ChooseTemplate(int index);
  void SelectMaterial(int index);
  void ToggleSubMaterials();
  // The unscaled mesh box's height as sx, no rotation, or its centre as the
  // position, in the gizmo too.
  void TakeOriginalSize();
  void ResetRotation();
  void TakeOriginalPosition();
};
