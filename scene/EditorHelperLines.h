// The line lists of the editor's helpers that the scene draws outside play:
// the ground grid and the unit box scaled to the selected node's bounds.
#pragma once

#include "engine/render/MeshVertex.h"

const int GridHalfSize = 7;
// Two lines for each of -7..7: along x at z = m and along z at x = m.
const int GridVertexCount = 60;
const int GridLineCount = 4 * GridHalfSize + 2;
// 18 edges of the unit box centred on the origin, one vertex spare.
const int BoxVertexCount = 37;
const int BoxLineCount = 18;

void BuildGridLines(MeshVertex (&vertices)[GridVertexCount]);
void BuildBoxLines(MeshVertex (&vertices)[BoxVertexCount]);
