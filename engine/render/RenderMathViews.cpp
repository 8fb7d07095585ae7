// View matrices, the frustum, Euler angles and depth-based sizes.
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"

namespace {

// Builds left-handed view matrices for row vectors and derives culling, sizes and rays from such
// matrices. ExtractFrustumPlanes turns a view-projection matrix into six planes, IsBoxInFrustum
// tests eight corners against them, and IsPlacedBoxInFrustum first moves a box's corners into the
// planes' space. ViewDepthScale and CursorRay read the matrices from the device on each call, so
// their results follow whatever view and projection are set at that moment.
const float kMinimumLength = 1e-6f;

// v minus its part along the unit vector z.
D3DXVECTOR3 Orthogonalised(const D3DXVECTOR3& v, const D3DXVECTOR3& z) { return v - z * Vec3Dot(v, z); }

// Row 0..3 of column k (0..3) as a plane.
D3DXPLANE Column(const D3DXMATRIX& m, int k) { return D3DXPLANE(m.m[0][k], m.m[1][k], m.m[2][k], m.m[3][k]); }

// The result is not normalised: its value at a point has a usable sign but is not a distance.
D3DXPLANE Combine(const D3DXPLANE& p, const D3DXPLANE& q, float sign) {
  return D3DXPLANE(p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d);
}

}  // namespace

HRESULT BuildLookAtMatrix(D3DXMATRIX& out, const D3DXVECTOR3& eye, const D3DXVECTOR3& target,
                          const D3DXVECTOR3& up) {
  D3DXMatrixIdentity(&out);
  D3DXVECTOR3 z = target - eye;
  if (Vec3Length(z) < kMinimumLength) return E_INVALIDARG;
  z /= Vec3Length(z);
  D3DXVECTOR3 y = Orthogonalised(up, z);
  // An up vector along the view direction leaves nothing here, so Y and then Z stand in. Looking
  // straight down with up (0, 1, 0), the first two tries give zero and the third gives (0, 0, 1).
  if (Vec3Length(y) < kMinimumLength) y = Orthogonalised(D3DXVECTOR3(0, 1, 0), z);
  if (Vec3Length(y) < kMinimumLength) y = Orthogonalised(D3DXVECTOR3(0, 0, 1), z);
  if (Vec3Length(y) < kMinimumLength) return E_INVALIDARG;
  y /= Vec3Length(y);
  D3DXVECTOR3 x;
  Vec3Cross(x, y, z);
  // The axes fill the columns, and the last row moves the eye to the origin.
  out = D3DXMATRIX(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0, -Vec3Dot(x, eye), -Vec3Dot(y, eye),
                   -Vec3Dot(z, eye), 1);
  return S_OK;
}

void CubeFaceViewMatrix(D3DXMATRIX& out, int face, const D3DXVECTOR3& eye) {
  struct Face {
    D3DXVECTOR3 direction, up;
  };
  // The +Y and -Y faces take their up vector from Z, since Y is parallel to their direction.
  static const Face faces[6] = {
      {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, -1}},
      {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
  };
  if (face < 0 || face > 5) {
    D3DXMatrixIdentity(&out);
    return;
  }
  const D3DXVECTOR3 target = eye + faces[face].direction;
  D3DXMatrixLookAtLH(&out, &eye, &target, &faces[face].up);
}

void ExtractFrustumPlanes(const D3DXMATRIX& viewProjection, D3DXPLANE* planes) {
  const D3DXPLANE c1 = Column(viewProjection, 0), c2 = Column(viewProjection, 1);
  const D3DXPLANE c3 = Column(viewProjection, 2), c4 = Column(viewProjection, 3);
  // Each clip coordinate is the point dotted with one column, so x <= w becomes column 4 minus
  // column 1 being at least zero. Points inside give no negative value.
  planes[0] = Combine(c4, c1, -1.0f);
  planes[1] = Combine(c4, c1, 1.0f);
  planes[2] = Combine(c4, c2, 1.0f);
  planes[3] = Combine(c4, c2, -1.0f);
  planes[4] = Combine(c4, c3, -1.0f);
  planes[5] = Combine(c4, c3, 1.0f);
}

bool IsBoxInFrustum(const D3DXVECTOR3* corners, const D3DXPLANE* planes) {
  for (int plane = 0; plane < 6; ++plane) {
    int outside = 0;
    for (int corner = 0; corner < 8; ++corner) {
      if (D3DXPlaneDotCoord(&planes[plane], &corners[corner]) < 0.0f) ++outside;
    }
    // Rejection needs all eight corners behind the same plane. A box outside but split across two
    // planes still passes, so true means possibly visible.
    if (outside == 8) return false;
  }
  return true;
}

bool IsPlacedBoxInFrustum(const BoundingBox& box, const D3DXMATRIX& matrix, const D3DXPLANE* planes) {
  D3DXVECTOR3 corners[8];
  for (int corner = 0; corner < 8; ++corner) {
    const D3DXVECTOR3 local = BoxCorner(box, corner);
    D3DXVec3TransformCoord(&corners[corner], &local, &matrix);
  }
  return IsBoxInFrustum(corners, planes);
}

float ViewDepthScale(float x, float y, float z, const RenderDevice& device) {
  D3DXMATRIX view, projection;
  device.GetViewMatrix(view);
  device.GetProjectionMatrix(projection);
  const D3DXMATRIX m = view * projection;
  // The point's clip-space z, not divided by w: a z of 19 gives (19 + 1) * 0.1 = 2.
  return std::fabs((x * m._13 + y * m._23 + z * m._33 + m._43 + 1.0f) * 0.1f);
}

void CursorRay(float cursorX, float cursorY, const RenderDevice& device, D3DXVECTOR3& origin,
               D3DXVECTOR3& direction) {
  D3DXMATRIX projection, inverseView;
  device.GetProjectionMatrix(projection);
  device.GetInverseViewMatrix(inverseView);
  // The cursor runs from 0 to 1 from the top left, so 0.5 gives no offset. The direction reaches
  // view depth 1 and is not normalised.
  const float across = (2.0f * cursorX - 1.0f) / projection._11;
  const float up = -(2.0f * cursorY - 1.0f) / projection._22;
  direction = D3DXVECTOR3(inverseView._11, inverseView._12, inverseView._13) * across +
              D3DXVECTOR3(inverseView._21, inverseView._22, inverseView._23) * up +
              D3DXVECTOR3(inverseView._31, inverseView._32, inverseView._33);
  origin = D3DXVECTOR3(inverseView._41, inverseView._42, inverseView._43);
}

void OrientedScaleMatrix(D3DXMATRIX& out, float yaw, float pitch, float sx, float sy) {
  D3DXMATRIX scale, aboutX, aboutY;
  // Row vectors take the left factor first: scale, then pitch, then yaw.
  D3DXMatrixScaling(&scale, sx, sy, 0.0f);
  D3DXMatrixRotationX(&aboutX, -pitch * DegreesToRadiansFactor);
  D3DXMatrixRotationY(&aboutY, (90.0f - yaw) * DegreesToRadiansFactor);
  D3DXMatrixMultiply(&out, &scale, &aboutX);
  D3DXMatrixMultiply(&out, &out, &aboutY);
}
