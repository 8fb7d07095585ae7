// The editor's move, rotate and scale manipulator. It never touches a node:
// the selection copies its transform into Position, Rotation and Scale
// (SyncGizmo) and takes them back after every editor mouse step
// (ApplyGizmo). It keeps the state of its three handles (axes, or rings in
// rotate mode) and draws itself axis-aligned in world space around the
// pivot; the scene draws it outside play while a node is selected.
#pragma once

#include "platform/d3d9/D3DTypes.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "scene/MouseStep.h"

class TransformGizmo {
 public:
  static constexpr int MoveMode = 0;
  static constexpr int RotateMode = 1;
  static constexpr int ScaleMode = 2;
  static constexpr int AxisVertexCount = 144;
  static constexpr int RingVertexCount = 72;
  static constexpr int MaxSegments = 36;
  static constexpr float ScaleFloor = 0.01f;
  // The F10 key's scan code.
  static constexpr int SnapKey = 68;

  // The direction factor chosen when a ring is grabbed, kept between calls.
  static int RingSign;

  TransformGizmo();

  void CreateBuffers();
  // Ends a drag at once.
  void SetMode(int mode);
  int GetMode() const { return Mode; }
  // Nothing left to move (the selection is gone): disabled, no handle hot
  // and no drag, so it neither draws nor keeps the editor's clicks off the
  // scene until a selection enables it again.
  void LetGo();
  // A handle is under the cursor or grabbed.
  bool IsDragging() const { return HotX || HotY || HotZ; }
  // Degrees about X, then Y, then Z, after the current rotation.
  void RotateBy(float ax, float ay, float az);
  void UpdateSize();
  // The editor's mouse step: the cursor from the step, the left button and
  // the motion from the input device.
  void OnMouse(const MouseStep& step);
  // F10 struck: the pivot to the eye (move) or the rotation to the camera's (rotate).
  void SnapToCamera();
  // Hidden parts show at intensities below 1: the depth test is off for them.
  void Draw(float intensity);

  int Mode = MoveMode;
  bool Enabled = true;
  D3DXVECTOR3 Position = D3DXVECTOR3(0, 0, 0);
  D3DXMATRIX Rotation;
  D3DXVECTOR3 Scale = D3DXVECTOR3(1, 1, 1);
  // 0: every handle scales x; 1: Y scales y, Z scales x; 2: each its own.
  int ScaleAxes = 0;
  float Size = 5.0f;
  bool HotX = false, HotY = false, HotZ = false;
  bool Dragging = false;
  D3DXVECTOR3 LastHitX = D3DXVECTOR3(0, 0, 0);
  D3DXVECTOR3 LastHitY = D3DXVECTOR3(0, 0, 0);
  D3DXVECTOR3 LastHitZ = D3DXVECTOR3(0, 0, 0);
  D3DXVECTOR3 Segments[MaxSegments][2];
  int SegmentCount = 0;
  int AxisBuffer = -1;
  int RingBuffer = -1;

 private:
  bool HitSegment(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float cursorX, float cursorY) const;
  void ProjectAxes(int axis);
  void ProjectRings(int ring);
  // The first hit segment of the current segments, -1 for none.
  int FirstHit(float cursorX, float cursorY) const;
  void GrabHandle(float cursorX, float cursorY, bool rings);
  void DragMove(const MouseStep& step);
  void DragScale(const MouseStep& step);
  void DragRotate(const MouseStep& step);
  // The three drag planes in order, each axis's delta given to `apply`.
  template <class Apply>
  void DragAxes(const MouseStep& step, Apply apply);
  void DrawAxes(float intensity);
  void DrawRotate(float intensity);
  void DrawRing(int ring, D3DCOLOR colour, bool hot);
  // The ring's point at `degrees`, and whether a segment faces the camera.
  D3DXVECTOR3 RingPoint(int ring, float degrees) const;
  bool FacesCamera(const D3DXVECTOR3& a, const D3DXVECTOR3& b) const;

  // Each axis has met its drag plane in this drag.
  bool hitX_ = false, hitY_ = false, hitZ_ = false;
};
