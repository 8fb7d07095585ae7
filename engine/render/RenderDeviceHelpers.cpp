// RenderDevice helper drawing: simple untextured shapes that the editing
// displays draw over the scene, with their states set and reset per call.
#include <cmath>
#include <cstring>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"

namespace {

// Buffer capacities in vertices. The line buffer must hold two vertices per circle segment: 36
// segments take 72 of its 80, so more than 40 segments would overrun it.
const int ScreenLineVertexCount = 10;
const int LineVertexCount = 80;
const int CircleSegments = 36;

// The field order must match ScreenLineFvf: a position already in pixels with its rhw, then the
// colour. Four floats and one D3DCOLOR make the 20 bytes asserted below.
struct ScreenLineVertex {
  float x, y, z, rhw;
  D3DCOLOR colour;
};
static_assert(sizeof(ScreenLineVertex) == 20, "a screen line vertex is 20 bytes");
const DWORD ScreenLineFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Scales first, then rotates, so the scaling follows the shape's own axes. With row vectors the
// translation sits in the fourth row; writing it last places the shape at x, y, z and discards any
// translation the rotation matrix carried.
D3DXMATRIX WorldOf(const D3DXMATRIX& scaling, const D3DXMATRIX& rotation, float x, float y, float z) {
  D3DXMATRIX world;
  D3DXMatrixMultiply(&world, &scaling, &rotation);
  world._41 = x;
  world._42 = y;
  world._43 = z;
  return world;
}

}  // namespace

// Needs a live device, since CreateVertexBuffer does not check for one. The sphere and box are
// filled once here; the other four buffers are only allocated and get their vertices at each draw.
// The band and capsule use the sphere's vertex count, so the sphere's size fits them.
void RenderDevice::CreateHelperGeometry() {
  HelperVertex sphere[HelperGeometry::SphereVertexCount];
  HelperVertex box[HelperGeometry::BoxVertexCount];
  HelperGeometry::BuildSphere(sphere, 0.0f, 180.0f);
  HelperGeometry::BuildBox(box);
  // Releasing first lets this be called again without leaking the earlier buffers. It relies on
  // the pointers being null or valid.
  ReleaseHelperGeometry();
  CreateVertexBuffer(sizeof(sphere), HelperVertexFvf, &sphereBuffer);
  FillHelperBuffer(sphereBuffer, sphere, sizeof(sphere));
  spherePrimitiveCount = HelperGeometry::SphereTriangleCount;
  CreateVertexBuffer(sizeof(box), HelperVertexFvf, &boxBuffer);
  FillHelperBuffer(boxBuffer, box, sizeof(box));
  CreateVertexBuffer(sizeof(sphere), HelperVertexFvf, &bandBuffer);
  CreateVertexBuffer(sizeof(sphere), HelperVertexFvf, &capsuleBuffer);
  CreateVertexBuffer(ScreenLineVertexCount * sizeof(ScreenLineVertex), ScreenLineFvf, &screenLineBuffer);
  CreateVertexBuffer(LineVertexCount * sizeof(HelperVertex), HelperVertexFvf, &lineBuffer);
}

void RenderDevice::ReleaseHelperGeometry() {
  IDirect3DVertexBuffer9** buffers[] = {&sphereBuffer,  &boxBuffer,        &bandBuffer,
                                        &capsuleBuffer, &screenLineBuffer, &lineBuffer};
  for (IDirect3DVertexBuffer9** buffer : buffers) {
    if (*buffer) (*buffer)->Release();
    *buffer = nullptr;
  }
}

// The size in bytes must not exceed the buffer's, as nothing here checks it. With a null buffer or
// a failed lock the previous contents stay.
void RenderDevice::FillHelperBuffer(IDirect3DVertexBuffer9* buffer, const void* vertices, UINT size) {
  void* data = nullptr;
  if (!buffer || FAILED(buffer->Lock(0, 0, &data, 0)) || !data) return;
  memcpy(data, vertices, size);
  buffer->Unlock();
}

// Draws a triangle list in one colour, carried by the texture factor and multiplied with the
// vertices' own diffuse colour. Over opaque vertices an alpha of 128 mixes about half of the shape
// with half of the scene. Without a device or buffer nothing is drawn.
void RenderDevice::DrawHelperBuffer(IDirect3DVertexBuffer9* buffer, UINT triangleCount,
                                    const D3DXMATRIX& world, D3DCOLOR colour) {
  if (!device || !buffer) return;
  // A copy, because SetWorldMatrix overwrites the cached matrix; the last line puts it back for
  // later drawing.
  D3DXMATRIX previousWorld = worldMatrix;
  SetWorldMatrix(world);
  device->SetTexture(0, nullptr);
  device->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  SetStreamSource(0, buffer, HelperVertexFvf, sizeof(HelperVertex));
  device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangleCount);
  // From here the states go to fixed values and not to those found on entry: texture times
  // diffuse, blending off, and additive factors. A caller that needs something else must set it
  // again. The texture stays unbound.
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  SetWorldMatrix(previousWorld);
}

void RenderDevice::DrawSphere(float x, float y, float z, float radius, D3DCOLOR colour) {
  D3DXMATRIX world;
  D3DXMatrixScaling(&world, radius, radius, radius);
  // The fourth row of a scaling matrix holds no translation yet, so the position can be written
  // straight in. A sphere needs no rotation, hence no WorldOf.
  world._41 = x;
  world._42 = y;
  world._43 = z;
  DrawHelperBuffer(sphereBuffer, spherePrimitiveCount, world, colour);
}

// Rebuilds the vertices at each call because the angles may differ; 0 to 180 is the range
// CreateHelperGeometry uses for its sphere. The radius comes in through the world matrix.
void RenderDevice::DrawSphereBand(float x, float y, float z, float radius, float lowerAngle, float upperAngle,
                                  const D3DXMATRIX& rotation, D3DCOLOR colour) {
  HelperVertex band[HelperGeometry::SphereVertexCount];
  HelperGeometry::BuildSphere(band, lowerAngle, upperAngle);
  FillHelperBuffer(bandBuffer, band, sizeof(band));
  D3DXMATRIX scaling;
  D3DXMatrixScaling(&scaling, radius, radius, radius);
  DrawHelperBuffer(bandBuffer, HelperGeometry::SphereTriangleCount, WorldOf(scaling, rotation, x, y, z),
                   colour);
}

void RenderDevice::DrawBox(float x, float y, float z, float sx, float sy, float sz, D3DCOLOR colour,
                           const D3DXMATRIX& rotation) {
  D3DXMATRIX scaling;
  D3DXMatrixScaling(&scaling, sx, sy, sz);
  DrawHelperBuffer(boxBuffer, HelperGeometry::BoxTriangleCount, WorldOf(scaling, rotation, x, y, z), colour);
}

// Radius and half length go into the vertices, not into the matrix: a stretch along one axis would
// distort the round ends. That is why the scaling here is the identity.
void RenderDevice::DrawCapsule(float radius, float halfLength, const D3DXMATRIX& rotation,
                               const D3DXVECTOR3& position, D3DCOLOR colour) {
  HelperVertex capsule[HelperGeometry::SphereVertexCount];
  HelperGeometry::BuildCapsule(capsule, radius, halfLength);
  FillHelperBuffer(capsuleBuffer, capsule, sizeof(capsule));
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  DrawHelperBuffer(capsuleBuffer, HelperGeometry::SphereTriangleCount,
                   WorldOf(identity, rotation, position.x, position.y, position.z), colour);
}

// Draws with the world matrix already in force, while the front test below applies only the view.
// The two agree when the world matrix is the identity.
void RenderDevice::DrawAxisCircle(float cx, float cy, float cz, float radius, int axis, D3DCOLOR frontColour,
                                  D3DCOLOR backColour, bool depthColouring) {
  if (!device) return;
  device->SetRenderState(D3DRS_LIGHTING, 0);
  // Lets the circle show through whatever is in front of it. The last line returns to the
  // less-or-equal test; lighting stays off.
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
  // A texture left bound would tint the lines.
  device->SetTexture(0, nullptr);
  // One point more than segments, since segment i runs from point i to point i + 1.
  D3DXVECTOR3 points[CircleSegments + 1];
  HelperGeometry::AxisCirclePoints(points, cx, cy, cz, radius, axis);
  D3DXVECTOR3 centre(cx, cy, cz), viewCentre;
  D3DXVec3TransformCoord(&viewCentre, &centre, &viewMatrix);
  HelperVertex lines[CircleSegments * 2];
  for (int i = 0; i < CircleSegments; ++i) {
    D3DXVECTOR3 start, end;
    D3DXVec3TransformCoord(&start, &points[i], &viewMatrix);
    D3DXVec3TransformCoord(&end, &points[i + 1], &viewMatrix);
    // View depth grows away from the camera, so a segment is in front if either end is nearer than
    // the centre: with the centre at 10, ends at 9.5 and 10.2 count as front. Without
    // depthColouring the whole circle takes backColour.
    bool front = depthColouring && (start.z < viewCentre.z || end.z < viewCentre.z);
    D3DCOLOR colour = front ? frontColour : backColour;
    lines[2 * i] = {points[i].x, points[i].y, points[i].z, colour};
    lines[2 * i + 1] = {points[i + 1].x, points[i + 1].y, points[i + 1].z, colour};
  }
  FillHelperBuffer(lineBuffer, lines, sizeof(lines));
  if (lineBuffer) {
    SetStreamSource(0, lineBuffer, HelperVertexFvf, sizeof(HelperVertex));
    device->DrawPrimitive(D3DPT_LINELIST, 0, CircleSegments);
  }
  device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
}

void RenderDevice::DrawScreenLine(float x0, float y0, float x1, float y1, D3DCOLOR colour) {
  if (!device || !screenLineBuffer) return;
  device->SetTexture(0, nullptr);
  ViewportRect viewport = GetViewport();
  // Fractions count from the viewport's corner: with x = 100 and a width of 800, 0.25 lands on
  // pixel 300.
  auto pixelX = [&](float fraction) { return viewport.x + fraction * viewport.width; };
  auto pixelY = [&](float fraction) { return viewport.y + fraction * viewport.height; };
  // These vertices skip the transforms, so the depth of 0.99 goes to the depth test as it is,
  // close to the far end. Both ends share one rhw, which keeps the interpolation linear.
  ScreenLineVertex line[2] = {{pixelX(x0), pixelY(y0), 0.99f, 0.5f, colour},
                              {pixelX(x1), pixelY(y1), 0.99f, 0.5f, colour}};
  FillHelperBuffer(screenLineBuffer, line, sizeof(line));
  SetStreamSource(0, screenLineBuffer, ScreenLineFvf, sizeof(ScreenLineVertex));
  device->DrawPrimitive(D3DPT_LINELIST, 0, 1);
}

// The end points pass through the current world, view and projection matrices. The buffer is
// shared with DrawAxisCircle, so each of the two fills it again before drawing.
void RenderDevice::DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1, D3DCOLOR colour) {
  if (!device || !lineBuffer) return;
  device->SetTexture(0, nullptr);
  HelperVertex line[2] = {{x0, y0, z0, colour}, {x1, y1, z1, colour}};
  FillHelperBuffer(lineBuffer, line, sizeof(line));
  SetStreamSource(0, lineBuffer, HelperVertexFvf, sizeof(HelperVertex));
  device->DrawPrimitive(D3DPT_LINELIST, 0, 1);
}

// Position and size are viewport fractions, as DrawScreenLine expects. Each side is a separate
// fill and draw call, which suits a few outlines better than many.
void RenderDevice::DrawScreenRect(float x, float y, float width, float height, D3DCOLOR colour) {
  DrawScreenLine(x, y, x, y + height, colour);
  DrawScreenLine(x, y + height, x + width, y + height, colour);
  DrawScreenLine(x + width, y + height, x + width, y, colour);
  DrawScreenLine(x + width, y, x, y, colour);
}

void RenderDevice::DrawScreenRotatedRect(float centreX, float centreY, float width, float height, float angle,
                                         D3DCOLOR colour) {
  float corners[4][2];
  BufferManager::RotatedQuadCorners(corners, angle, centreX, centreY, width, height);
  // Strip order bottom-left, top-left, bottom-right, top-right; the outline
  // runs bottom-left, top-left, top-right, bottom-right.
  const int outline[5] = {0, 1, 3, 2, 0};
  for (int i = 0; i < 4; ++i) {
    const float* from = corners[outline[i]];
    const float* to = corners[outline[i + 1]];
    DrawScreenLine(from[0], from[1], to[0], to[1], colour);
  }
}
