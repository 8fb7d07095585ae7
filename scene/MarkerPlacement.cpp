/*
 * Draws a marker mesh at a given place without a node. The two functions differ only in sizing: a
 * uniform scale factor, or a target height. A handle without a mesh draws nothing.
 */
#include "scene/MarkerPlacement.h"

#include "engine/assets/EmdMesh.h"
#include "engine/assets/ModelManager.h"

void DrawMarker(const ModelHandle& marker, const D3DXVECTOR3& position, const D3DXMATRIX& rotation,
                float scale) {
  EmdMesh* mesh = g_ModelManager.GetMesh(marker);
  if (!mesh) return;
  mesh->SetScale(scale, scale, scale);
  mesh->SetRotation(rotation);
  mesh->SetPosition(position.x, position.y, position.z);
  // Follows the scale, rotation and position calls and precedes Render, so the draw uses this
  // call's placement and not the previous one's.
  mesh->UpdateWorld();
  mesh->Render();
}

void DrawMarkerToHeight(const ModelHandle& marker, const D3DXVECTOR3& position, const D3DXMATRIX& rotation,
                        float height) {
  EmdMesh* mesh = g_ModelManager.GetMesh(marker);
  if (!mesh) return;
  mesh->ScaleToHeight(height);
  mesh->SetRotation(rotation);
  mesh->SetPosition(position.x, position.y, position.z);
  mesh->UpdateWorld();
  mesh->Render();
}
