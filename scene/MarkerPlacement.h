// An editor marker mesh drawn elsewhere than at its node: a traveller or a
// key of a path, the cells under a terrain brush, a picked grass point.
#pragma once

#include "engine/assets/ModelHandle.h"
#include "platform/d3dx9/D3DX9Math.h"

// Draws the marker with the fixed-function path at the place and turn.
void DrawMarker(const ModelHandle& marker, const D3DXVECTOR3& position, const D3DXMATRIX& rotation,
                float scale);
// Draws the marker scaled to the height, at the place and turn.
void DrawMarkerToHeight(const ModelHandle& marker, const D3DXVECTOR3& position, const D3DXMATRIX& rotation,
                        float height);
