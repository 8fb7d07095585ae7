/*
 * Converts between directions, rotations and the heading and elevation pair. Matrices and
 * quaternions are reduced to a forward vector first, so the vertical case is handled in one place.
 */
#include "nodes/logic/DirectionAngles.h"

#include <cmath>

#include "engine/render/RenderMath.h"

namespace {

// Below this horizontal length (relative to the whole) a direction counts as vertical.
const float VerticalTolerance = 1e-6f;

}  // namespace

float HeadingFromDirection(const D3DXVECTOR3& d, float yaw) {
  float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  float length = std::sqrt(horizontal * horizontal + d.y * d.y);
  // Written as a negated test so that a zero vector or a NaN also keeps the old yaw.
  if (!(horizontal > VerticalTolerance * length)) return yaw;
  float heading = std::atan2(d.z, d.x) * RadiansToDegreesFactor;
  // atan2 gives -180 to 180: direction (0, 0, -1) yields -90 and becomes 270.
  if (heading < 0) heading += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which is folded to 0.
  if (heading >= 360.0f) heading -= 360.0f;
  return heading;
}

float ElevationFromDirection(const D3DXVECTOR3& d) {
  float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  if (horizontal == 0 && d.y == 0) return 0;
  return std::atan2(d.y, horizontal) * RadiansToDegreesFactor;
}

void AnglesFromRotation(const D3DXMATRIX& rotation, const D3DXVECTOR3& axis, float& yaw, float& pitch) {
  D3DXVECTOR3 forward;
  D3DXVec3TransformNormal(&forward, &axis, &rotation);
  pitch = ElevationFromDirection(forward);
  yaw = HeadingFromDirection(forward, yaw);
}

void AnglesFromOrientation(const D3DXQUATERNION& orientation, const D3DXVECTOR3& axis, float& yaw,
                           float& pitch) {
  D3DXMATRIX rotation;
  D3DXMatrixRotationQuaternion(&rotation, &orientation);
  AnglesFromRotation(rotation, axis, yaw, pitch);
}

void RotationFromAngles(float yaw, float pitch, D3DXMATRIX& rotation) {
  const float a = yaw * DegreesToRadiansFactor;
  const float b = pitch * DegreesToRadiansFactor;
  const D3DXVECTOR3 direction(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
  D3DXMATRIX view;
  BuildLookAtMatrix(view, D3DXVECTOR3(0, 0, 0), direction, D3DXVECTOR3(0, 1, 0));
  // The look-at matrix takes world to camera; its inverse turns camera axes into world ones.
  D3DXMatrixInverse(&rotation, nullptr, &view);
}
