/*
 * Runs the life cycle of the scene and its frame. Init builds the editor's panels and line buffers
 * and starts with empty node lists. StartPlay keeps the camera and projection that StopPlay puts
 * back. Each frame, Update steps nodes and extensions unless paused, and Render walks the shared
 * render queue with the post-effect pass slipped in between levels; the editor's helpers follow
 * only outside play. Clear deselects first, then destroys the nodes and releases the parameter
 * tables from them.
 */
#include "scene/SceneManager.h"

#include "engine/assets/PostStage.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "scene/EditorHelperLines.h"
#include "scene/NodeGfx.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/ViewCamera.h"

namespace {

// The capture pass draws hidden nodes too: it tests only visibility and
// whether the type draws in play.
bool IsCaptured(SceneNode* node, bool playing) {
  if (!node->IsVisible()) return false;
  NodeTypeDesc* descriptor = node->GetDescriptor();
  return !playing || !descriptor || descriptor->DrawsInPlay();
}

}  // namespace

SceneManager& SceneManager::Instance() {
  static SceneManager scene;
  return scene;
}

// Nothing is selected yet, so the gizmo is off.
SceneManager::SceneManager() {
  // The other two kept gizmo values have defaults in the class; this matrix has none.
  D3DXMatrixIdentity(&KeptRotation);
  gizmo.LetGo();
}

template <class Visit>
void SceneManager::ForEachNode(Visit visit) {
  // The visitor must not add to or remove from these lists, since that would invalidate the
  // running loop. Clear therefore empties them only after its walk.
  for (SceneNode* node : Controllers()) visit(node);
  for (SceneNode* node : Objects()) visit(node);
}

// In the screensaver the GUI was never set up: the widget steps find no
// widget and do nothing.
void SceneManager::Init() {
  SetTransformMode(1);
  BuildTypePanels();
  BuildTypeButtons();
  g_GuiRoot.ClearItemsById("IDNE_GFXSel");
  NodeTypeRegistry& types = NodeTypeRegistry::Instance();
  SelectedNode = nullptr;
  SelectedGfx = nullptr;
  gizmo.LetGo();
  ResetPicking();
  Controllers().clear();
  Objects().clear();
  ForgetSceneFile();
  progressNode_ = types.CreateByKey("Loader");
  showHelpers = true;
  CreateHelperBuffers();
  gizmo.CreateBuffers();
  // Sizes the type panels by id, so it has to come after BuildTypePanels.
  LayoutEditorPanels();
  g_GuiRoot.SetCheckedById("IDCP_HidePanel", g_GuiRoot.IsVisibleById("IDD_NODEED"));
  g_GuiRoot.SetCheckedById("IDCP_Additional", showHelpers);
}

void SceneManager::CreateHelperBuffers() {
  MeshVertex grid[GridVertexCount];
  BuildGridLines(grid);
  g_BufferManager.CreateVertexBuffer(gridBuffer_, g_BufferManager.meshVertexFormat, GridVertexCount);
  // The argument is an array and not a pointer, so sizeof gives the bytes of all its vertices.
  g_BufferManager.FillVertexBuffer(gridBuffer_, grid, sizeof grid);
  MeshVertex box[BoxVertexCount];
  BuildBoxLines(box);
  g_BufferManager.CreateVertexBuffer(boxBuffer_, g_BufferManager.meshVertexFormat, BoxVertexCount);
  g_BufferManager.FillVertexBuffer(boxBuffer_, box, sizeof box);
}

void SceneManager::StartPlay() {
  // Taken before any BeginPlay can change them. A second StartPlay without a StopPlay would
  // overwrite them with the running show's values.
  keptCamera_ = {ViewCamera::xc, ViewCamera::yc, ViewCamera::zc, ViewCamera::alpha, ViewCamera::betta};
  g_RenderDevice.GetProjectionMatrix(keptProjection_);
  playing = true;
  paused = false;
  ForEachNode([](SceneNode* node) {
    node->BeginPlay();
    // Set after the node's BeginPlay, so the start-up flags win over what that call did to the
    // node.
    node->SetVisible(node->ShowOnStartUp);
    node->SetActive(node->ActiveOnStartUp);
    for (NodeGfx* extension : node->extensions) extension->BeginPlay();
  });
}

void SceneManager::StopPlay() {
  // Read before the flag is cleared: keptProjection_ holds a projection only once StartPlay has
  // filled it.
  const bool wasPlaying = playing;
  playing = false;
  paused = false;
  ForEachNode([](SceneNode* node) {
    node->SetVisible(true);
    node->SetActive(false);
    node->EndPlay();
    for (NodeGfx* extension : node->extensions) extension->EndPlay();
  });
  ViewCamera::xc = keptCamera_.xc;
  ViewCamera::yc = keptCamera_.yc;
  ViewCamera::zc = keptCamera_.zc;
  ViewCamera::alpha = keptCamera_.alpha;
  ViewCamera::betta = keptCamera_.betta;
  // After every EndPlay, which may set a lens of its own.
  if (wasPlaying) g_RenderDevice.SetProjectionMatrix(keptProjection_);
}

void SceneManager::PauseAll() {
  // Update tests paused alone, so setting it outside play would stop the editor's updates too.
  if (!playing) return;
  paused = true;
  ForEachNode([](SceneNode* node) {
    node->Pause();
    for (NodeGfx* extension : node->extensions) extension->Pause();
  });
}

void SceneManager::ResumeAll() {
  if (!playing) return;
  paused = false;
  ForEachNode([](SceneNode* node) {
    node->Resume();
    for (NodeGfx* extension : node->extensions) extension->Resume();
  });
}

void SceneManager::Update(float dt) {
  if (paused) return;
  ForEachNode([dt](SceneNode* node) {
    if (node->IsUpdateEnabled()) node->Update(dt, UpdateCode);
    // Not subject to the node's update flag: extensions are stepped even when their node is not.
    for (NodeGfx* extension : node->extensions) extension->Update(dt, UpdateCode);
  });
}

void SceneManager::Render(float dt, bool helpers) {
  bool postDone = false;
  for (const RenderQueueLevel& level : RenderQueue::Instance().Levels()) {
    // With levels -24, 0, 24 and 30, the pass runs after 24 and before 30. When no level lies
    // above 24, the call after the loop runs it instead, so it is called once a frame either way.
    if (!postDone && level.order > RenderQueue::LastLevelBeforePost) {
      RenderPrePostPass();
      postDone = true;
    }
    if (level.order != RenderQueue::CaptureLevel) RenderLevelEntries(level, dt, false);
  }
  if (!postDone) RenderPrePostPass();
  if (playing) return;
  DrawHelpers(helpers);
  DrawGizmo();
}

// Twice: the parts that scene geometry hides show at half brightness.
void SceneManager::DrawGizmo() {
  if (!SelectedNode || !g_RenderDevice.device) return;
  gizmo.Draw(0.5f);
  gizmo.Draw(1.0f);
}

// The grid and the selected node's box, drawn only once there is a device.
void SceneManager::DrawHelpers(bool helpers) {
  if (!helpers || !g_RenderDevice.device) return;
  // Unbinds whatever texture the last queue entry left, so that it does not colour the lines.
  g_RenderDevice.SetTexture(0, nullptr);
  g_BufferManager.SetVertexBuffer(0, gridBuffer_);
  g_RenderDevice.DrawPrimitive(D3DPT_LINELIST, 0, GridLineCount);
  if (SelectedNode && SelectedNode->boxMeaningful && SelectedNode->boxShown) DrawSelectionBox(SelectedNode);
}

void SceneManager::DrawSelectionBox(SceneNode* node) {
  const BoundingBox& box = node->box;
  D3DXMATRIX world;
  // The shared line box is stretched to the node's extents: minX -2 and maxX 4 give a factor of 6
  // along x. The position is then written straight into the fourth row, so the scale does not
  // affect it.
  D3DXMatrixScaling(&world, box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ);
  world._41 = node->x;
  world._42 = node->y;
  world._43 = node->z;
  g_RenderDevice.SetWorldMatrix(world);
  g_BufferManager.SetVertexBuffer(0, boxBuffer_);
  g_RenderDevice.DrawPrimitive(D3DPT_LINELIST, 0, BoxLineCount);
  // The world matrix stays set on the device, so it is reset before the gizmo and later draws
  // could inherit the box's scale.
  D3DXMatrixIdentity(&world);
  g_RenderDevice.SetWorldMatrix(world);
}

void SceneManager::RenderLevelEntries(const RenderQueueLevel& level, float dt, bool capture) {
  for (const RenderQueueEntry& entry : level.entries) {
    // The function that is set decides the cast of the untyped object, so this test must come
    // before the object is used as a node. An extension without a parent is skipped.
    if (entry.gfx) {
      NodeGfx* extension = static_cast<NodeGfx*>(entry.object);
      if (extension->parent && extension->parent->IsVisible()) entry.gfx(extension, dt, level.order);
      continue;
    }
    SceneNode* node = static_cast<SceneNode*>(entry.object);
    bool drawn = capture ? IsCaptured(node, playing) : RenderQueue::IsNodeDrawn(node);
    if (entry.node && drawn) entry.node(node, dt, level.order);
  }
}

void SceneManager::RenderPrePostPass() {
  if (!postStage_ || capturingCubeMap_) return;
  if (postStage_->IsCaptureEnabled()) {
    postStage_->BeginCapture();
    for (const RenderQueueLevel& level : RenderQueue::Instance().Levels()) {
      // The frame walk skips this level, so its entries are drawn only here, with a time step of
      // 0. The chain is applied below even when capture is off.
      if (level.order == RenderQueue::CaptureLevel) RenderLevelEntries(level, 0, true);
    }
    postStage_->EndCapture();
  }
  postStage_->Apply();
}

void SceneManager::Clear() {
  // Must come first: deselecting still calls into the old node and extension, which are destroyed
  // below.
  Select(nullptr, nullptr);
  ForEachNode([](SceneNode* node) {
    for (NodeGfx* extension : node->extensions) DestroyGfx(extension);
    // The pointers are dangling once the extensions are destroyed, so the list is emptied before
    // the node itself goes.
    node->extensions.clear();
    DestroyNode(node);
  });
  Controllers().clear();
  Objects().clear();
  ResetPicking();
  sceneFolders.clear();
  // The selection is null by now, so each type's table loses its owner.
  RebindParamTables();
  FillNodeList();
}

// The tables are bound to each node in turn while a file is read or written;
// afterwards only the selected node's own table stays bound, to it, so that no
// table is left on a node the editor is not showing or that is gone.
void SceneManager::RebindParamTables() {
  NodeTypeDesc* selectedType = SelectedNode ? SelectedNode->GetDescriptor() : nullptr;
  ParamTable* selectedTable = selectedType ? selectedType->GetParamTable() : nullptr;
  NodeTypeRegistry& types = NodeTypeRegistry::Instance();
  for (int i = 0; i < types.Count(); ++i) {
    ParamTable* table = types.DescAt(i)->GetParamTable();
    // The selected type's table is left out here and bound last. With no selection, selectedTable
    // is null and no table is spared.
    if (!table || table == selectedTable) continue;
    table->SetOwner(nullptr);
    table->BindAll();
  }
  if (selectedTable) {
    selectedTable->SetOwner(SelectedNode);
    selectedTable->BindAll();
  }
}
