// Free functions over the D3DX vector and matrix types and BoundingBox:
// boxes, Bezier points, products, look-at and cube-face views, the frustum,
// ray tests, Euler angles, value approach and depth-based sizes. Matrices
// take row vectors (p * M), left-handed; angles here are in degrees.
#pragma once

#include "engine/render/BoundingBox.h"
#include "platform/d3dx9/D3DX9Math.h"

class RenderDevice;

const float DegreesToRadiansFactor = 0.017453292f;
const float RadiansToDegreesFactor = 57.29578f;

// Corner 0..7 of the box: bit 0 picks the maximum x, bit 1 y, bit 2 z.
D3DXVECTOR3 BoxCorner(const BoundingBox& box, int corner);
// The eight corners of the box times the matrix; out holds their extents.
void TransformBoundingBox(BoundingBox& out, const BoundingBox& box, const D3DXMATRIX& matrix);
// The cubic through four points in a row: t = 1 gives points[0], t = 0 gives points[3].
void BezierPoint(D3DXVECTOR3& out, float t, const D3DXVECTOR3* points);
float Sign(float x);
// a * b; out may be a or b.
void MultiplyMatrix(D3DXMATRIX& out, const D3DXMATRIX& a, const D3DXMATRIX& b);

void Vec3Cross(D3DXVECTOR3& out, const D3DXVECTOR3& a, const D3DXVECTOR3& b);
void Vec3Add(D3DXVECTOR3& out, const D3DXVECTOR3& a, const D3DXVECTOR3& b);
void Vec3Scale(D3DXVECTOR3& out, const D3DXVECTOR3& v, float s);
void Vec3Set(D3DXVECTOR3& out, float x, float y, float z);
float Vec3LengthSq(const D3DXVECTOR3& v);
float Vec3Length(const D3DXVECTOR3& v);
float Vec3Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b);
// The unit vector along v; the zero vector for a zero v.
D3DXVECTOR3 Vec3Normalised(const D3DXVECTOR3& v);
// The determinant of the rows (a b c), (d e f), (g h i).
float Determinant3x3(float a, float b, float c, float d, float e, float f, float g, float h, float i);

// The left-handed view from eye toward target. An up vector along the view
// falls back to (0, 1, 0), then (0, 0, 1). E_INVALIDARG (out the identity)
// when eye and target meet.
HRESULT BuildLookAtMatrix(D3DXMATRIX& out, const D3DXVECTOR3& eye, const D3DXVECTOR3& target,
                          const D3DXVECTOR3& up);
// The view of cube-map face 0..5 (+X, -X, +Y, -Y, +Z, -Z); another face gives the identity.
void CubeFaceViewMatrix(D3DXMATRIX& out, int face, const D3DXVECTOR3& eye);

// Six planes of view * projection, unnormalised, right, left, bottom, top,
// far, near; a point is inside where the plane's dot is at least 0.
void ExtractFrustumPlanes(const D3DXMATRIX& viewProjection, D3DXPLANE* planes);
// False when all eight corners lie outside one plane.
bool IsBoxInFrustum(const D3DXVECTOR3* corners, const D3DXPLANE* planes);
// IsBoxInFrustum for the box's corners times the matrix.
bool IsPlacedBoxInFrustum(const BoundingBox& box, const D3DXMATRIX& matrix, const D3DXPLANE* planes);

// Either face of the triangle; the distance along the direction may be
// negative for a triangle behind the origin.
bool IntersectRayTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, const D3DXVECTOR3& a,
                          const D3DXVECTOR3& b, const D3DXVECTOR3& c, float& distance);
// The whole line through origin along direction against the box grown by 0.01.
bool IntersectRayBox(const BoundingBox& box, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);

// The X, Y, Z angles (each 0..360) that order 5 of EulerAnglesToMatrix turns back into the matrix.
void MatrixToEulerAngles(D3DXVECTOR3& angles, const D3DXMATRIX& matrix);
// The rotations about X, Y and Z multiplied in order 0..5 (XYZ, XZY, YXZ,
// YZX, ZXY, ZYX); another order gives the identity.
void EulerAnglesToMatrix(D3DXMATRIX& out, float x, float y, float z, int order);

// Moves the value by speed * dt toward the target without passing it.
void MoveTowards(float& value, float target, float speed, float dt);
// 0.1 * |clip-space z + 1| of the point under the device's view and projection.
float ViewDepthScale(float x, float y, float z, const RenderDevice& device);
// The ray from the device's eye through the cursor (viewport fractions, y
// downwards): direction x' right + y' up + look with x' = (2x - 1) / P._11
// and y' = -(2y - 1) / P._22, from the inverse view matrix's rows.
void CursorRay(float cursorX, float cursorY, const RenderDevice& device, D3DXVECTOR3& origin,
               D3DXVECTOR3& direction);
// Scaling (sx, sy, 0), then rotation about X by -pitch, then about Y by 90 - yaw.
void OrientedScaleMatrix(D3DXMATRIX& out, float yaw, float pitch, float sx, float sy);
