// What the node editor's commands do to the scene's nodes: a node made from
// a type button, and the selected node's extensions added, removed and
// chosen from the extension list.
#pragma once

class SceneManager;

namespace NodeEditing {

// The node 7 units in front of the camera, named "<key>_<n>" with the first
// n from the number of objects that no node of its list already has; it
// joins the controllers or the objects by its type's kind and is selected.
// An unknown key makes nothing.
void CreateNode(SceneManager& scene, const char* typeKey);
// The extension type chosen in the extension choice, attached to the
// selected node and selected; a type the node already has is not added again.
void AddChosenExtension(SceneManager& scene);
// The selected extension released, taken from its node and destroyed; the
// node itself is selected then.
void RemoveSelectedExtension(SceneManager& scene);
// The row chosen in the extension list: an extension, or the node itself
// in the last row.
void SelectExtensionRow(SceneManager& scene);

}  // namespace NodeEditing
