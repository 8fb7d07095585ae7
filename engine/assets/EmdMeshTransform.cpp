// The mesh's shared transform: world = scale-and-pivot x rotation, then the
// position added to the translation row.
#include <cmath>

#include "engine/assets/EmdMesh.h"
#include "engine/render/RenderMath.h"

namespace {

// Used for a mesh without height, so a flat mesh still gets a usable size.
const float kFlatMeshFactor = 0.019996002f;

// A zero factor would flatten the mesh and make the matrix singular, so zero counts as "not
// scaled" on that axis: (2, 0, 2) acts as (2, 1, 2).
float EffectiveScale(float factor) { return factor == 0.0f ? 1.0f : factor; }

}  // namespace

void EmdMesh::SetPosition(float x, float y, float z) {
  position = D3DXVECTOR3(x, y, z);
  UpdateWorld();
}

void EmdMesh::Move(float dx, float dy, float dz) {
  position += D3DXVECTOR3(dx, dy, dz);
  UpdateWorld();
}

void EmdMesh::SetRotation(const D3DXMATRIX& matrix) {
  rotation = matrix;
  // UpdateWorld multiplies by this matrix, so a translation left in it would shift the mesh on top
  // of position.
  rotation._41 = rotation._42 = rotation._43 = 0.0f;
  UpdateWorld();
}

// Replaces the whole rotation, including turns accumulated by RotateX, RotateY and RotateZ. Those
// in turn do not update eulerAngles.
void EmdMesh::SetEulerRotation(float x, float y, float z) {
  eulerAngles = D3DXVECTOR3(x, y, z);
  EulerAnglesToMatrix(rotation, x, y, z, eulerOrder);
  UpdateWorld();
}

void EmdMesh::RotateX(float degrees) {
  D3DXMATRIX turn;
  D3DXMatrixRotationX(&turn, degrees * DegreesToRadiansFactor);
  // With row vectors the new turn on the right acts after the existing rotation, so it goes about
  // the fixed X axis and not the mesh's own turned one. RotateY and RotateZ work the same way.
  rotation = rotation * turn;
  UpdateWorld();
}

void EmdMesh::RotateY(float degrees) {
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, degrees * DegreesToRadiansFactor);
  rotation = rotation * turn;
  UpdateWorld();
}

void EmdMesh::RotateZ(float degrees) {
  D3DXMATRIX turn;
  D3DXMatrixRotationZ(&turn, degrees * DegreesToRadiansFactor);
  rotation = rotation * turn;
  UpdateWorld();
}

void EmdMesh::SetScale(float x, float y, float z) {
  scale = D3DXVECTOR3(x, y, z);
  SetupScaleMatrix();
  UpdateWorld();
}

// Extents come from the unscaled box, so repeated calls do not compound: target 180 over extent 90
// gives 2 whatever the current scale is.
float EmdMesh::ScaleForExtent(float target, float extent) const {
  return extent != 0.0f ? target / extent : target * kFlatMeshFactor;
}

float EmdMesh::ScaleToHeight(float height) {
  float factor = ScaleForExtent(height, boxMax.y - boxMin.y);
  SetScale(factor, factor, factor);
  return factor;
}

float EmdMesh::ScaleForWidth(float width) const { return ScaleForExtent(width, boxMax.x - boxMin.x); }

float EmdMesh::ScaleForDepth(float depth) const { return ScaleForExtent(depth, boxMax.z - boxMin.z); }

// Must run after any change to scaleMatrix, rotation or position. The position is added last, so
// it is neither scaled nor turned.
void EmdMesh::UpdateWorld() {
  world = scaleMatrix * rotation;
  world._41 += position.x;
  world._42 += position.y;
  world._43 += position.z;
}

// Scales about the box centre so the centre sits at the position.
void EmdMesh::SetupScaleMatrix() {
  const D3DXVECTOR3 s(EffectiveScale(scale.x), EffectiveScale(scale.y), EffectiveScale(scale.z));
  const D3DXVECTOR3 half = (boxMax - boxMin) / 2.0f;
  const D3DXVECTOR3 centre = boxMin + half;
  D3DXMatrixScaling(&scaleMatrix, s.x, s.y, s.z);
  // For a box from 0 to 10 on x and scale 2 the centre is 5 and this entry is -10, so the ends
  // land at -10 and 10.
  scaleMatrix._41 = -s.x * centre.x;
  scaleMatrix._42 = -s.y * centre.y;
  scaleMatrix._43 = -s.z * centre.z;
  // The absolute value keeps the maximum positive when a negative factor mirrors the mesh.
  scaledBoxMax = D3DXVECTOR3(std::fabs(s.x * half.x), std::fabs(s.y * half.y), std::fabs(s.z * half.z));
  scaledBoxMin = -scaledBoxMax;
  // Compares half diagonals: half extents (3, 4, 0) scaled by 2 give 10 / 5 = 2. Under uneven
  // scaling the result lies between the factors.
  const float plain = half.x * half.x + half.y * half.y + half.z * half.z;
  const float scaled =
      scaledBoxMax.x * scaledBoxMax.x + scaledBoxMax.y * scaledBoxMax.y + scaledBoxMax.z * scaledBoxMax.z;
  // A mesh whose points all coincide has no diagonal to compare.
  diagonalScale = plain > 0.0f ? std::sqrt(scaled) / std::sqrt(plain) : 1.0f;
}
