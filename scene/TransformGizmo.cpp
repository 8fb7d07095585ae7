/*
 * Draws and drives the handles for moving, scaling and turning: three axes or three rings around
 * Position. OnMouse passes each step to the drag of the current Mode, which picks the handle under
 * the cursor until a drag begins and then changes Position, Scale or Rotation while the button is
 * held. The results stay in these fields, for the owner of the gizmo to take over. Hit tests and
 * drawing share Size and the ring points, so what is shown is what can be grabbed. CreateBuffers
 * has to run before Draw.
 */
#include "scene/TransformGizmo.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputDevice.h"
#include "engine/render/BufferManager.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "scene/ViewCamera.h"

namespace {

// Twelve steps of an eighth of Size reach 1.5 times Size, the length of the drawn axis.
const int AxisSegments = 12;
// 36 segments of 10 degrees close the ring; the cone's 18 lines of 20 degrees do the same.
const int RingSegments = 36;
const float RingStep = 10.0f;
const float ConeStep = 20.0f;
const int ConeLines = 18;
// A projected sliver thinner than this is widened by half of it either side.
const float ThinSpan = 0.02f;
const float LineLength = 1000.0f;
// The axis buffer holds the coloured handles in vertices 0 to 17, six for each axis, their yellow
// copies in 18 to 35 and the cone lines from 36 on.
const int HighlightStart = 18;
const int ConeStart = 36;
const D3DCOLOR RingHighlight = D3DCOLOR_ARGB(255, 255, 255, 0);
const D3DCOLOR RingBackHalf = D3DCOLOR_ARGB(255, 119, 119, 119);

D3DXVECTOR3 AxisVector(int axis) {
  return D3DXVECTOR3(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f);
}

D3DXMATRIX ViewProjection() {
  D3DXMATRIX view, projection, product;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  D3DXMatrixMultiply(&product, &view, &projection);
  return product;
}

// Leaves w undivided, so that the caller can reject points in front of the near plane before
// dividing.
D3DXVECTOR4 Clip(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &p, &m);
  return clip;
}

// Half intensity gives 127. The clamp holds 1.5 at 255, where 382 would not fit the colour's eight
// bits.
int Level(float intensity) { return std::clamp(static_cast<int>(intensity * 255.0f), 0, 255); }

MeshVertex Vertex(const D3DXVECTOR3& p, D3DCOLOR colour) { return {p.x, p.y, p.z, 0, 0, 0, colour, 0, 0}; }

// The X handle's vertex (a, b, c) as the given axis's: Y takes (c, a, b), Z (b, c, a).
D3DXVECTOR3 OnAxis(int axis, float a, float b, float c) {
  if (axis == 1) return D3DXVECTOR3(c, a, b);
  if (axis == 2) return D3DXVECTOR3(b, c, a);
  return D3DXVECTOR3(a, b, c);
}

void DrawLines(int buffer, int startVertex, int lineCount) {
  g_BufferManager.SetVertexBuffer(0, buffer);
  g_RenderDevice.DrawPrimitive(D3DPT_LINELIST, startVertex, lineCount);
}

}  // namespace

// Shared by all gizmos: GrabHandle sets it from the side of the ring that was grabbed, and
// DragRotate uses it to choose the direction of the turn.
int TransformGizmo::RingSign = 1;

TransformGizmo::TransformGizmo() { D3DXMatrixIdentity(&Rotation); }

void TransformGizmo::CreateBuffers() {
  g_BufferManager.CreateVertexBuffer(AxisBuffer, g_BufferManager.meshVertexFormat, AxisVertexCount);
  g_BufferManager.CreateVertexBuffer(RingBuffer, g_BufferManager.meshVertexFormat, RingVertexCount);
}

void TransformGizmo::SetMode(int mode) {
  // Ending the drag makes the next mouse step look for a handle of the new mode.
  Dragging = false;
  Mode = mode;
}

void TransformGizmo::RotateBy(float ax, float ay, float az) {
  D3DXMATRIX turn;
  // Multiplying on the right turns the gizmo about the fixed axes, not about its own turned ones.
  D3DXMatrixMultiply(&Rotation, &Rotation, D3DXMatrixRotationX(&turn, ax * DegreesToRadiansFactor));
  D3DXMatrixMultiply(&Rotation, &Rotation, D3DXMatrixRotationY(&turn, ay * DegreesToRadiansFactor));
  D3DXMatrixMultiply(&Rotation, &Rotation, D3DXMatrixRotationZ(&turn, az * DegreesToRadiansFactor));
}

void TransformGizmo::LetGo() {
  Enabled = false;
  HotX = HotY = HotZ = false;
  Dragging = false;
}

void TransformGizmo::UpdateSize() {
  Size = ViewDepthScale(Position.x, Position.y, Position.z, g_RenderDevice);
}

void TransformGizmo::OnMouse(const MouseStep& step) {
  if (!Enabled) return;
  // The size is taken afresh here and in Draw, because the pivot or the camera may have moved
  // since the last call.
  UpdateSize();
  if (Mode == MoveMode) DragMove(step);
  if (Mode == RotateMode) DragRotate(step);
  if (Mode == ScaleMode) DragScale(step);
}

// When the key is struck, move mode puts the pivot at the camera and rotate mode takes over the
// camera's orientation; scale mode ignores it.
void TransformGizmo::SnapToCamera() {
  if (!Enabled || !g_InputDevice.IsKeyDown(SnapKey, InputDevice::kKeyStruck)) return;
  if (Mode == MoveMode) Position = D3DXVECTOR3(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc);
  if (Mode != RotateMode) return;
  const float a = ViewCamera::alpha * DegreesToRadiansFactor;
  const float b = ViewCamera::betta * DegreesToRadiansFactor;
  // The angles are in degrees: both at 0 look along +x, and alpha at 90 looks along +z.
  const D3DXVECTOR3 look(std::cos(b) * std::cos(a), std::sin(b), std::cos(b) * std::sin(a));
  D3DXMATRIX view;
  BuildLookAtMatrix(view, D3DXVECTOR3(0, 0, 0), look, D3DXVECTOR3(0, 1, 0));
  // With the eye at the origin the view matrix is a pure rotation, and its inverse turns the
  // camera's axes into world directions.
  D3DXMatrixInverse(&Rotation, nullptr, &view);
}

void TransformGizmo::Draw(float intensity) {
  if (!Enabled) return;
  UpdateSize();
  g_RenderDevice.SetTexture(0, nullptr);
  // A dimmed gizmo is drawn without the depth test, so it shows through what stands in front of
  // it. The test is switched on again at the end for whatever is drawn next.
  if (intensity < 1.0f) g_RenderDevice.SetRenderState(D3DRS_ZENABLE, FALSE);
  if (Mode == RotateMode) {
    DrawRotate(intensity);
  } else if (Mode == MoveMode || Mode == ScaleMode) {
    DrawAxes(intensity);
  }
  if (intensity < 1.0f) g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
}

// ---- Hit tests --------------------------------------------------------------

bool TransformGizmo::HitSegment(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float cursorX,
                                float cursorY) const {
  // Tests the cursor against the segment's bounding rectangle on the screen, where both
  // coordinates run from 0 to 1 and y points down.
  const D3DXMATRIX m = ViewProjection();
  const D3DXVECTOR4 ca = Clip(a, m), cb = Clip(b, m);
  // This has to come before the division by w, which can be zero or negative for points at or
  // behind the camera.
  if (ca.z < 0 || cb.z < 0) return false;
  auto screenX = [](const D3DXVECTOR4& c) { return (c.x / c.w + 1.0f) * 0.5f; };
  auto screenY = [](const D3DXVECTOR4& c) { return (1.0f - c.y / c.w) * 0.5f; };
  float x0 = std::min(screenX(ca), screenX(cb)), x1 = std::max(screenX(ca), screenX(cb));
  float y0 = std::min(screenY(ca), screenY(cb)), y1 = std::max(screenY(ca), screenY(cb));
  // A level or upright segment has almost no extent in one direction and could hardly be hit: a
  // height of 0 at 0.5 becomes 0.49 to 0.51.
  if (x1 - x0 < ThinSpan) {
    x0 -= ThinSpan / 2;
    x1 += ThinSpan / 2;
  }
  if (y1 - y0 < ThinSpan) {
    y0 -= ThinSpan / 2;
    y1 += ThinSpan / 2;
  }
  return x0 < cursorX && cursorX < x1 && y0 < cursorY && cursorY < y1;
}

// Cuts the axis into short world-space pieces. Each piece is tested by its rectangle, and one long
// slanting piece would claim a large area beside the line.
void TransformGizmo::ProjectAxes(int axis) {
  const D3DXVECTOR3 step = AxisVector(axis) * (Size / 8.0f);
  for (int i = 0; i < AxisSegments; ++i) {
    Segments[i][0] = Position + step * static_cast<float>(i);
    Segments[i][1] = Position + step * static_cast<float>(i + 1);
  }
  SegmentCount = AxisSegments;
}

void TransformGizmo::ProjectRings(int ring) {
  SegmentCount = 0;
  for (int i = 0; i < RingSegments; ++i) {
    const D3DXVECTOR3 a = RingPoint(ring, i * RingStep), b = RingPoint(ring, (i + 1) * RingStep);
    // Only the near half can be grabbed, so SegmentCount usually ends below 36 and the entries
    // after it are stale.
    if (!FacesCamera(a, b)) continue;
    Segments[SegmentCount][0] = a;
    Segments[SegmentCount][1] = b;
    ++SegmentCount;
  }
}

D3DXVECTOR3 TransformGizmo::RingPoint(int ring, float degrees) const {
  const float t = degrees * DegreesToRadiansFactor;
  // The two sums trace a circle of radius Size times the square root of 2: with Size 1, 0 degrees
  // gives (1, 1) and 90 degrees gives (1, -1).
  const float first = Size * (std::cos(t) + std::sin(t)), second = Size * (std::cos(t) - std::sin(t));
  if (ring == 0) return Position + D3DXVECTOR3(0, first, second);
  if (ring == 1) return Position + D3DXVECTOR3(first, 0, second);
  return Position + D3DXVECTOR3(first, second, 0);
}

// Either end nearer the camera than the pivot.
bool TransformGizmo::FacesCamera(const D3DXVECTOR3& a, const D3DXVECTOR3& b) const {
  D3DXMATRIX view;
  g_RenderDevice.GetViewMatrix(view);
  D3DXVECTOR3 va, vb, pivot;
  D3DXVec3TransformCoord(&va, &a, &view);
  D3DXVec3TransformCoord(&vb, &b, &view);
  D3DXVec3TransformCoord(&pivot, &Position, &view);
  // In view space z grows away from the camera, so the smaller value is the nearer one.
  return va.z < pivot.z || vb.z < pivot.z;
}

int TransformGizmo::FirstHit(float cursorX, float cursorY) const {
  for (int i = 0; i < SegmentCount; ++i)
    if (HitSegment(Segments[i][0], Segments[i][1], cursorX, cursorY)) return i;
  return -1;
}

// X first, then Y, then Z: at most one handle is hot. Each drag starts here,
// so no axis has met its plane yet.
void TransformGizmo::GrabHandle(float cursorX, float cursorY, bool rings) {
  HotX = HotY = HotZ = false;
  hitX_ = hitY_ = hitZ_ = false;
  bool* hot[3] = {&HotX, &HotY, &HotZ};
  for (int axis = 0; axis < 3; ++axis) {
    if (rings) {
      ProjectRings(axis);
    } else {
      ProjectAxes(axis);
    }
    const int hit = FirstHit(cursorX, cursorY);
    if (hit < 0) continue;
    *hot[axis] = true;
    const D3DXVECTOR3 &start = Segments[hit][0], &end = Segments[hit][1];
    // The sign is -1 if either end of the hit piece lies below the pivot in z, or in x for the Z
    // ring. The Y ring turns with sideways movement and needs no sign.
    if (rings && axis == 0) RingSign = (start.z < Position.z || Position.z > end.z) ? -1 : 1;
    if (rings && axis == 2) RingSign = (start.x < Position.x || Position.x > end.x) ? -1 : 1;
    return;
  }
}

// ---- Drags --------------------------------------------------------------------

// X and Z meet the horizontal plane through the pivot, Y the plane facing
// along z through the pivot as X left it. A ray parallel to a plane meets
// nothing: that axis keeps its last hit and moves nothing, and an axis's
// first hit of a drag is only recorded, so the pivot never jumps.
template <class Apply>
void TransformGizmo::DragAxes(const MouseStep& step, Apply apply) {
  D3DXVECTOR3 origin, direction;
  CursorRay(step.x, step.y, g_RenderDevice, origin, direction);
  const D3DXVECTOR3 far = origin + direction * LineLength;
  const D3DXVECTOR3 normals[3] = {D3DXVECTOR3(0, 1, 0), D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0)};
  D3DXVECTOR3* lastHits[3] = {&LastHitX, &LastHitY, &LastHitZ};
  bool* met[3] = {&hitX_, &hitY_, &hitZ_};
  const bool hot[3] = {HotX, HotY, HotZ};
  for (int axis = 0; axis < 3; ++axis) {
    D3DXPLANE plane;
    // Built anew for each axis, because applying the one before may have moved Position.
    D3DXPlaneFromPointNormal(&plane, &Position, &normals[axis]);
    D3DXVECTOR3 hit;
    if (!D3DXPlaneIntersectLine(&hit, &plane, &origin, &far)) continue;
    // A last hit at 2.0 and a new one at 2.5 give a change of 0.5. Hits are recorded for axes that
    // are not hot as well, but only hot ones are applied.
    if (hot[axis] && Dragging && *met[axis]) apply(axis, hit[axis] - (*lastHits[axis])[axis]);
    *lastHits[axis] = hit;
    *met[axis] = true;
  }
}

void TransformGizmo::DragMove(const MouseStep& step) {
  // Runs with the button up too, so the handle under the cursor lights up before it is pressed.
  // Once a drag is on, the choice stays fixed even if the cursor leaves the handle.
  if (!Dragging) GrabHandle(step.x, step.y, false);
  if (!g_InputDevice.IsMouseButtonDown(0)) {
    Dragging = false;
    return;
  }
  DragAxes(step, [this](int axis, float delta) { Position[axis] += delta; });
  // Set after DragAxes, so that the first step with the button down only records where the planes
  // were hit.
  Dragging = true;
}

void TransformGizmo::DragScale(const MouseStep& step) {
  if (!Dragging) GrabHandle(step.x, step.y, false);
  if (!g_InputDevice.IsMouseButtonDown(0)) {
    Dragging = false;
    return;
  }
  DragAxes(step, [this](int axis, float delta) {
    // Axes above ScaleAxes drive the first component: at 0 all three handles change Scale[0], and
    // at 1 only the Z handle is redirected there.
    const int component = ScaleAxes >= axis ? axis : 0;
    Scale[component] = std::max(Scale[component] + delta, ScaleFloor);
  });
  Dragging = true;
}

void TransformGizmo::DragRotate(const MouseStep& step) {
  if (!Dragging) GrabHandle(step.x, step.y, true);
  if (!g_InputDevice.IsMouseButtonDown(0)) {
    Dragging = false;
    return;
  }
  // Turning follows the mouse movement itself, not a plane, at half a degree a unit: a dy of 10
  // with RingSign 1 turns X by 5 degrees and Z by -5.
  const float dx = g_InputDevice.GetMouseDeltaX(), dy = g_InputDevice.GetMouseDeltaY();
  if (HotX) RotateBy(dy * RingSign * 0.5f, 0, 0);
  if (HotY) RotateBy(0, dx * -0.5f, 0);
  if (HotZ) RotateBy(0, 0, dy * -RingSign * 0.5f);
  Dragging = true;
}

// ---- Drawing ------------------------------------------------------------------

void TransformGizmo::DrawAxes(float intensity) {
  const int i = Level(intensity);
  const D3DCOLOR colours[3] = {D3DCOLOR_ARGB(255, i, 0, 0), D3DCOLOR_ARGB(255, 0, i, 0),
                               D3DCOLOR_ARGB(255, 0, 0, i)};
  const float s = Size;
  // Move shows square corners at half the handle, scale diagonals to a quarter.
  const float q = Mode == ScaleMode ? 0.25f * s : 0.5f * s;
  MeshVertex vertices[AxisVertexCount];
  for (int axis = 0; axis < 3; ++axis) {
    // Six vertices make three lines: the axis from its tip to the pivot, and two short ones from
    // its middle towards the neighbouring axes. With Size 2 in move mode, X gets (3,0,0) to
    // (0,0,0), (1,0,0) to (1,1,0) and (1,0,0) to (1,0,1).
    const D3DXVECTOR3 handle[6] = {OnAxis(axis, 1.5f * s, 0, 0), OnAxis(axis, 0, 0, 0),
                                   OnAxis(axis, 0.5f * s, 0, 0), OnAxis(axis, q, q, 0),
                                   OnAxis(axis, 0.5f * s, 0, 0), OnAxis(axis, q, 0, q)};
    for (int k = 0; k < 6; ++k) {
      vertices[axis * 6 + k] = Vertex(Position + handle[k], colours[axis]);
      vertices[HighlightStart + axis * 6 + k] = Vertex(Position + handle[k], D3DCOLOR_ARGB(255, i, i, 0));
    }
    for (int k = 0; k < ConeLines; ++k) {
      const float a = k * ConeStep * DegreesToRadiansFactor;
      const float first = 0.05f * s * (std::cos(a) + std::sin(a)),
                  second = 0.05f * s * (std::cos(a) - std::sin(a));
      // X cone: (y, z); Y cone: (x, z); Z cone: (y, x).
      D3DXVECTOR3 base = AxisVector(axis) * (1.25f * s);
      if (axis == 0) base += D3DXVECTOR3(0, first, second);
      if (axis == 1) base += D3DXVECTOR3(first, 0, second);
      if (axis == 2) base += D3DXVECTOR3(second, first, 0);
      // Each cone line takes two vertices, so the Y cone starts at 36 + 18 * 2 = 72.
      MeshVertex* line = &vertices[ConeStart + (axis * ConeLines + k) * 2];
      line[0] = Vertex(Position + AxisVector(axis) * (1.5f * s), colours[axis]);
      line[1] = Vertex(Position + base, colours[axis]);
    }
  }
  g_BufferManager.FillVertexBuffer(AxisBuffer, vertices, sizeof vertices);
  DrawLines(AxisBuffer, 0, 9);
  // Draws the hot axis's yellow copy after the coloured lines on the same points; for Y it starts
  // at vertex 18 + 6 = 24.
  if (HotX || HotY || HotZ) DrawLines(AxisBuffer, HighlightStart + (HotY ? 6 : HotZ ? 12 : 0), 3);
  DrawLines(AxisBuffer, ConeStart, 3 * ConeLines);
}

void TransformGizmo::DrawRotate(float intensity) {
  const int i = Level(intensity);
  // The rings share one buffer, so each is filled and drawn before the next overwrites it.
  DrawRing(0, D3DCOLOR_ARGB(255, i, 0, 0), HotX);
  DrawRing(1, D3DCOLOR_ARGB(255, 0, i, 0), HotY);
  DrawRing(2, D3DCOLOR_ARGB(255, 0, 0, i), HotZ);
}

void TransformGizmo::DrawRing(int ring, D3DCOLOR colour, bool hot) {
  MeshVertex vertices[RingVertexCount];
  for (int k = 0; k < RingSegments; ++k) {
    const D3DXVECTOR3 a = RingPoint(ring, k * RingStep), b = RingPoint(ring, (k + 1) * RingStep);
    // The far half stays grey even on a hot ring, which matches the part that cannot be grabbed.
    const D3DCOLOR shown = FacesCamera(a, b) ? (hot ? RingHighlight : colour) : RingBackHalf;
    vertices[2 * k] = Vertex(a, shown);
    vertices[2 * k + 1] = Vertex(b, shown);
  }
  g_BufferManager.FillVertexBuffer(RingBuffer, vertices, sizeof vertices);
  DrawLines(RingBuffer, 0, RingSegments);
}
