/*
 * Fills caller-supplied vertex arrays with line lists, two vertices to a line, in world units for
 * the grid and around the origin for the box. Normals and texture coordinates stay zero; only
 * position and colour carry meaning.
 */
#include "scene/EditorHelperLines.h"

namespace {

const D3DCOLOR AxisColour = 0xff333333;
const D3DCOLOR GridColour = 0xff777777;
const D3DCOLOR BoxColour = 0xffffffff;

MeshVertex Point(float x, float y, float z, D3DCOLOR colour) {
  return MeshVertex{x, y, z, 0, 0, 0, colour, 0, 0};
}

}  // namespace

void BuildGridLines(MeshVertex (&vertices)[GridVertexCount]) {
  const float edge = static_cast<float>(GridHalfSize);
  int next = 0;
  // Fifteen values of m times four vertices fill the 60 slots exactly; at m = 0 both lines cross
  // the origin and take the darker colour.
  for (int m = -GridHalfSize; m <= GridHalfSize; ++m) {
    const float at = static_cast<float>(m);
    const D3DCOLOR colour = m == 0 ? AxisColour : GridColour;
    vertices[next++] = Point(-edge, 0, at, colour);
    vertices[next++] = Point(edge, 0, at, colour);
    vertices[next++] = Point(at, 0, -edge, colour);
    vertices[next++] = Point(at, 0, edge, colour);
  }
}

// From each of six corners, the edges to the corners with x, y and z negated.
void BuildBoxLines(MeshVertex (&vertices)[BoxVertexCount]) {
  // Six corners times three axes give 18 lines. The two corners left out, (0.5, -0.5, -0.5) and
  // (-0.5, -0.5, 0.5), are still reached as far ends, so all 12 edges appear, six of them twice.
  const float corners[6][3] = {{0.5f, 0.5f, 0.5f},  {-0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                               {0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f},   {0.5f, 0.5f, -0.5f}};
  int next = 0;
  for (const float* c : corners) {
    for (int axis = 0; axis < 3; ++axis) {
      float other[3] = {c[0], c[1], c[2]};
      other[axis] = -other[axis];
      vertices[next++] = Point(c[0], c[1], c[2], BoxColour);
      vertices[next++] = Point(other[0], other[1], other[2], BoxColour);
    }
  }
  vertices[next] = Point(0, 0, 0, BoxColour);
}
