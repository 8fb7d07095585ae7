/*
 * Places a marker mesh from a node's transform and draws it in the editor. The step methods count
 * down the node's dirty counter and place the mesh, which leaves the world matrix and box in the
 * node; Draw later uses that stored matrix. The mesh itself is fetched by handle on each use.
 */
#include "scene/MarkerMesh.h"

#include "engine/assets/EmdMesh.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/RenderMath.h"
#include "scene/SceneNode.h"
#include "scene/SceneState.h"

namespace {

const char kMarkerFolder[] = "Data/Editor/Meshes/";

BoundingBox ScaledBox(const EmdMesh& mesh) {
  // BoundingBox takes each axis as maximum then minimum, in the order x, y, z.
  return {mesh.scaledBoxMax.x, mesh.scaledBoxMin.x, mesh.scaledBoxMax.y,
          mesh.scaledBoxMin.y, mesh.scaledBoxMax.z, mesh.scaledBoxMin.z};
}

}  // namespace

void MarkerMesh::Load(const char* name) { handle = g_ModelManager.Load(name, kMarkerFolder); }

void MarkerMesh::Place(SceneNode& node, bool rotateBox) const { PlaceToHeight(node, rotateBox, node.sx); }

void MarkerMesh::Step(SceneNode& node, bool rotateBox) const {
  if (node.transformDirty <= 0) return;
  // The counter drops even when no mesh is loaded; a value of 2 gives two placements on successive
  // updates, then none.
  --node.transformDirty;
  Place(node, rotateBox);
}

void MarkerMesh::StepToHeight(SceneNode& node, float height) const {
  if (node.transformDirty <= 0) return;
  --node.transformDirty;
  PlaceToHeight(node, false, height);
}

void MarkerMesh::PlaceToHeight(SceneNode& node, bool rotateBox, float height) const {
  EmdMesh* mesh = g_ModelManager.GetMesh(handle);
  if (!mesh) return;
  mesh->ScaleToHeight(height);
  mesh->SetRotation(node.rotation);
  mesh->SetPosition(node.x, node.y, node.z);
  mesh->UpdateWorld();
  node.world = mesh->world;
  const BoundingBox box = ScaledBox(*mesh);
  if (rotateBox)
    TransformBoundingBox(node.box, box, node.rotation);
  else
    node.box = box;
}

void MarkerMesh::Draw(const SceneNode& node) const {
  if (IsScenePlaying() || !(AreHelpersShown() || node.selected)) return;
  EmdMesh* mesh = g_ModelManager.GetMesh(handle);
  if (!mesh) return;
  mesh->alphaReference = 100;
  // The node's own matrix is put back first, because another node with the same handle may have
  // placed the mesh since.
  mesh->world = node.world;
  mesh->Render();
}
