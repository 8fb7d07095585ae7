// The editor marker mesh of the camera and track nodes: loading it, placing it
// at its node every frame, and drawing it elsewhere (a traveller, a key).
#pragma once

#include "engine/assets/ModelHandle.h"
#include "platform/d3dx9/D3DX9Math.h"

class SceneNode;

// "camera.EMD" from "Data/Editor/Meshes/".
ModelHandle LoadCameraMarker();
// The marker scaled to the node's x scale as its height, turned by the node's
// rotation and placed at it; the node takes its world matrix and box from
// the mesh. Nothing without a loaded mesh.
void PlaceMarkerAtNode(SceneNode& node, const ModelHandle& marker);
// Draws the marker with the fixed-function path at the place and turn.
void DrawMarker(const ModelHandle& marker, const D3DXVECTOR3& position, const D3DXMATRIX& rotation,
                float scale);
// Draws the marker where the node put it.
void DrawMarkerAtNode(const ModelHandle& marker);
// Draws the marker scaled to the height, at the place and turn.
void DrawMarkerToHeight(const ModelHandle& marker, const D3DXVECTOR3& position, const D3DXMATRIX& rotation,
                        float height);
