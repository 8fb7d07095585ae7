// Quaternions as rotations: (x, y, z) = axis * sin(angle / 2), w = cos(angle / 2).
#include <cmath>

#include "platform/d3dx9/D3DX9Math.h"

D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* a,
                                       const D3DXQUATERNION* b) {
  // The Hamilton product b a: applying a first, then b.
  const D3DXQUATERNION p = *b;
  const D3DXQUATERNION q = *a;
  *out = D3DXQUATERNION(
      p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
      p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z);
  return out;
}
