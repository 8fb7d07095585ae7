// The marker mesh that a node type shows at its place in the editor: placed
// from the node's transform on the updates after a transform change (the
// node's world matrix and box then come from it) and drawn only outside play,
// with helpers shown or the node selected.
#pragma once

#include "engine/assets/ModelHandle.h"

class SceneNode;

class MarkerMesh {
 public:
  // Loads the mesh from "Data/Editor/Meshes/" through the model manager.
  void Load(const char* name);
  // Scales the mesh to the node's x scale as its height, turns and places it,
  // and copies its world matrix and box into the node (the box turned by the
  // node's rotation when `rotateBox`). Nothing without a loaded mesh.
  void Place(SceneNode& node, bool rotateBox) const;
  // One Place per update while the node's transform-dirty counter is above 0,
  // counting it down.
  void Step(SceneNode& node, bool rotateBox) const;
  // Step with the mesh scaled to the height instead of the node's x scale.
  void StepToHeight(SceneNode& node, float height) const;
  // The fixed-function draw at the node's world matrix, alpha reference 100.
  void Draw(const SceneNode& node) const;

  ModelHandle handle;

 private:
  void PlaceToHeight(SceneNode& node, bool rotateBox, float height) const;
};
