/*
 * Places a mesh in the scene and draws it with material instances of its own and, if one is named,
 * an animation graph. Several models can use one mesh, so ApplyTransform poses the mesh and keeps
 * the resulting matrices on the node, and PrepareMesh puts them back on the mesh. Init makes two
 * render entries, one leading to Render and one to RenderDepth. Update advances the animation,
 * whose events come back through OnAnimationCommand and go out as scene commands.
 */
#include "nodes/objects/Model.h"

#include <strings.h>

#include <cmath>
#include <cstdio>

#include "engine/assets/AnimController.h"
#include "engine/assets/AnimGraphCache.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/EmdMesh.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/RenderMath.h"
#include "scene/CommandDelivery.h"
#include "scene/GizmoExchange.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"

namespace {

// An animation event carries seven texts: target, command, five arguments.
const int kEventParams = 7;

class ModelType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "Model"; }
  const char* GetKind() override { return "GeomObj"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Model_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_EMD"; }
  const char* GetCategory() override { return "Geometry"; }
  const char* GetButtonCaption() override { return "Model"; }
  SceneNode* Create() override {
    Model* model = NewNode<Model>();
    model->Init();
    return model;
  }
  // The copy shares nothing it could free: materials get instances of their
  // own and an animated copy a controller of its own.
  SceneNode* Clone(SceneNode* source) override {
    Model* model = static_cast<Model*>(Create());
    // Init gave the new node material instances; they have to go before the assignment overwrites
    // the pointers to them.
    model->ReleaseMaterials();
    *model = *static_cast<Model*>(source);
    // The assignment copied the source's controller pointer; left in place, BuildController would
    // delete a controller the source still uses.
    model->controller = nullptr;
    model->RenewInstances();
    // Create queued the node at order 0, so it must be queued again at the copied order.
    model->UpdateRenderOrder();
    if (model->AnimGraphName[0]) model->BuildController();
    return model;
  }
};

ModelType type;

}  // namespace

NodeTypeDesc* Model::Descriptor() { return &type; }

void Model::Init() {
  renderOrder = 0;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, 0);
  RenderQueue::Instance().Add(this, &Model::DepthEntry, nullptr, DepthLevel);
  handle = g_ModelManager.Load("Sphere.EMD", "Data/Editor/Meshes/");
  transformDirty = 2;
  NamedGroups::Instance().Add(this, "Model");
  controller = nullptr;
  AnimGraphName[0] = '\0';
  snprintf(AnimGraphPath, sizeof AnimGraphPath, "%s", "Data/Meshes/");
  UseSubMaterial = false;
  materialCount = 0;
  selectedMaterial = -1;
  hasLegacyMaterial = false;
  // Comes last because it reads UseSubMaterial and hasLegacyMaterial, set above.
  BuildMaterials();
}

void Model::Render(float dt, int level) { RenderPasses("Single"); }

void Model::Update(float dt, int code) {
  // A value of 2 applies the transform on two successive updates, after which it rests until the
  // counter is raised again.
  if (transformDirty > 0) {
    --transformDirty;
    ApplyTransform();
  }
  if (IsScenePlaying()) ramps.Step(dt, power, color);
  if (controller) controller->Update(dt);
}

void Model::ApplyGizmo() {
  if (freeToMove) TakeFromGizmo(*this, GizmoPosition | GizmoRotation | GizmoScale);
}

void Model::SyncGizmo() {
  if (freeToMove) PutIntoGizmo(*this, GizmoPosition | GizmoRotation | GizmoScale);
}

void Model::BeginPlay() {
  if (controller) controller->Reset();
  ramps.BeginPlay(power, color);
}

void Model::EndPlay() {
  ramps.EndPlay(power, color);
  SetVisible(true);
  if (controller) controller->Reset();
}

void Model::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (ramps.HandleCommand(command, argCount, args, power, color)) return;
  if (strcasecmp(command, "Link") == 0) {
    // Link is used up here even without a controller or an argument, so it does not reach the base
    // class.
    if (argCount >= 1 && controller) controller->Play(args[0]);
    return;
  }
  SceneNode::HandleCommand(command, argCount, args);
}

void Model::Release() {
  RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
  RenderQueue::Instance().Remove(this, &Model::DepthEntry, nullptr);
  NamedGroups::Instance().Remove(this, "Model");
  ReleaseMaterials();
  DestroyController();
}

NodeTypeDesc* Model::GetDescriptor() { return &type; }

void Model::RenderDepth() { RenderPasses("ZPass_EMD"); }

void Model::BuildMaterials() {
  int target = 1;
  if (UseSubMaterial) {
    EmdMesh* mesh = g_ModelManager.GetMesh(handle);
    target = mesh ? mesh->materialCount : 0;
    // The selection must fall within the new count: index 2 with a target of 2 is out of range and
    // goes back to 0.
    if (selectedMaterial == -1 || selectedMaterial >= target) selectedMaterial = 0;
  } else {
    selectedMaterial = 0;
  }
  // The list only grows here: with one material and a mesh of three, two are added, while a
  // smaller target leaves the extra ones in the list and just lowers materialCount.
  while (static_cast<int>(materials.size()) < target) {
    ModelMaterial material = hasLegacyMaterial ? legacyMaterial : ModelMaterial();
    material.instance = g_EffectManager.CreateMaterialInstance(material.Techique);
    materials.push_back(material);
  }
  materialCount = target;
}

// Without a material the render order alone places the model.
void Model::UpdateRenderOrder() {
  // Removing first keeps the node from being queued twice. A renderOrder of 2 with a drawLevel of
  // 3 queues it at 5.
  RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
  const int drawLevel = materialCount > 0 ? materials[0].drawLevel : 0;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, renderOrder + drawLevel);
}

void Model::ApplyTransform() {
  EmdMesh* mesh = g_ModelManager.GetMesh(handle);
  if (!mesh) return;
  mesh->ScaleToHeight(sx);
  mesh->SetRotation(rotation);
  mesh->SetPosition(x, y, z);
  mesh->UpdateWorld();
  world = mesh->world;
  meshMatrix = mesh->scaleMatrix;
  const BoundingBox scaled = {mesh->scaledBoxMax.x, mesh->scaledBoxMin.x, mesh->scaledBoxMax.y,
                              mesh->scaledBoxMin.y, mesh->scaledBoxMax.z, mesh->scaledBoxMin.z};
  TransformBoundingBox(box, scaled, rotation);
  for (int c = 0; c < 8; ++c) {
    // The bits of c choose the side on each axis: 5 is binary 101, so maximum x, minimum y and
    // maximum z.
    worldCorners[c] = D3DXVECTOR3(x + ((c & 1) ? box.maxX : box.minX), y + ((c & 2) ? box.maxY : box.minY),
                                  z + ((c & 4) ? box.maxZ : box.minZ));
  }
}

// The scale and scaled box go too: the skinned cull of an animated model
// measures against them, and models of one mesh differ in size.
void Model::PrepareMesh(EmdMesh* mesh) const {
  mesh->alphaReference = 100;
  mesh->scaleMatrix = meshMatrix;
  mesh->position = D3DXVECTOR3(x, y, z);
  mesh->rotation = rotation;
  mesh->world = world;
  mesh->controller = controller;
  const float factor = std::fabs(meshMatrix._11);
  mesh->scale = D3DXVECTOR3(factor, factor, factor);
  // Half the scaled size goes to each side of the origin: an axis from -1 to 3 with factor 0.5
  // ends up from -1 to 1.
  mesh->scaledBoxMax = (mesh->boxMax - mesh->boxMin) * (factor / 2.0f);
  mesh->scaledBoxMin = -mesh->scaledBoxMax;
}

void Model::BuildController() {
  DestroyController();
  controller = new AnimController();
  controller->Clear();
  controller->AddHandler(this, &Model::OnAnimationCommand, "command");
  g_AnimGraphCache.Load(AnimGraphName, AnimGraphPath, controller);
  g_ModelManager.SetAnimController(handle, controller);
}

void Model::RenewInstances() {
  for (ModelMaterial& material : materials) {
    // After the assignment in Clone this still points at the source node's instance, which is read
    // but not released here because the source goes on using it.
    const MaterialInstance* source = material.instance;
    material.instance = g_EffectManager.CreateMaterialInstance(material.Techique);
    if (material.instance && source) material.instance->CopyValuesFrom(*source);
  }
}

void Model::DepthEntry(SceneNode* node, float dt, int order) { static_cast<Model*>(node)->RenderDepth(); }

// Events reach the scene only while it plays.
void Model::OnAnimationCommand(void* context, const char* const* params, int count) {
  if (!IsScenePlaying() || count < kEventParams) return;
  DeliverCommand(params[0], NodeCommand(params[1], NodeCommand::MaxArgs, params + 2));
}

void Model::ReleaseMaterials() {
  for (ModelMaterial& material : materials) {
    if (material.instance) material.instance->Release();
    material.instance = nullptr;
  }
  materials.clear();
  materialCount = 0;
}

void Model::DestroyController() {
  if (!controller) return;
  // The manager has to let go of the controller before it is deleted, or it would be left with a
  // dangling pointer.
  g_ModelManager.SetAnimController(handle, nullptr);
  delete controller;
  controller = nullptr;
}
