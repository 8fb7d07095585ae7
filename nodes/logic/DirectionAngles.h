// Heading and elevation of a direction in the view camera's terms: heading
// (alpha, yaw) in the horizontal plane from +X toward +Z, 0..360 degrees;
// elevation (betta, pitch) above the horizontal plane, degrees. Every camera,
// path and track takes its angles from here, so a direction straight up or
// down never produces NaN: it keeps the heading it had.
#pragma once

#include "platform/d3dx9/D3DX9Math.h"

// The heading of (d.x, d.z), or `yaw` unchanged when the direction has
// (almost) no horizontal part.
float HeadingFromDirection(const D3DXVECTOR3& d, float yaw);
// The elevation of d; 0 for the zero vector.
float ElevationFromDirection(const D3DXVECTOR3& d);
// Both angles of the rotation matrix's forward axis `axis` (a normal transform).
void AnglesFromRotation(const D3DXMATRIX& rotation, const D3DXVECTOR3& axis, float& yaw, float& pitch);
// The same for the orientation quaternion.
void AnglesFromOrientation(const D3DXQUATERNION& orientation, const D3DXVECTOR3& axis, float& yaw,
                           float& pitch);
// The rotation of a camera looking along the heading and elevation (degrees)
// with up (0, 1, 0): the inverse of the look-at matrix from the origin.
void RotationFromAngles(float yaw, float pitch, D3DXMATRIX& rotation);
