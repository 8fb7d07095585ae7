// The transform gizmo on a real device: which handle a cursor grabs under a
// given camera, what a drag of the mouse (SDL events through the input
// device) does to the pivot, the scale and the rotation, what it draws into
// its buffers, and what the scene walk shows of it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/MeshVertex.h"
#include "scene/SceneManager.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"
#include "tests/support/EditorInputEvents.h"
#include "tests/support/OffscreenDevice.h"

namespace {

struct Vec {
  float x, y, z;
};

class TransformGizmoTest : public test::OffscreenDevice {
 protected:
  void SetUp() override {
    OffscreenDevice::SetUp();
    gizmo.CreateBuffers();
    Look({12, 9, -20});
  }

  // The camera at the eye looking at the origin, 90 degrees across a square view.
  static void Look(Vec eye, Vec at = {0, 0, 0}, Vec up = {0, 1, 0}) {
    g_RenderDevice.SetCamera(D3DXVECTOR3(eye.x, eye.y, eye.z), D3DXVECTOR3(at.x, at.y, at.z),
                             D3DXVECTOR3(up.x, up.y, up.z));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 2, 1.0f, 0.5f, 100.0f);
    g_RenderDevice.SetProjectionMatrix(projection);
  }

  // The world point's place on the screen as viewport fractions.
  static MouseStep CursorAt(Vec p) {
    D3DXMATRIX view, projection, both;
    g_RenderDevice.GetViewMatrix(view);
    g_RenderDevice.GetProjectionMatrix(projection);
    D3DXMatrixMultiply(&both, &view, &projection);
    D3DXVECTOR3 point(p.x, p.y, p.z), screen;
    D3DXVec3TransformCoord(&screen, &point, &both);
    return Cursor((screen.x + 1) / 2, (1 - screen.y) / 2);
  }

  static MouseStep Cursor(float x, float y) {
    MouseStep step = {};
    step.x = x;
    step.y = y;
    return step;
  }

  // One editor mouse step with the left button as given.
  void Step(const MouseStep& cursor, bool buttonDown, int dx = 0, int dy = 0) {
    if (buttonDown != down_) test::EditorInputEvents::Button(buttonDown);
    down_ = buttonDown;
    if (dx || dy) test::EditorInputEvents::Motion(dx, dy);
    test::EditorInputEvents::Poll();
    gizmo.OnMouse(cursor);
  }

  std::vector<MeshVertex> Read(int buffer, int count) {
    std::vector<MeshVertex> vertices(count);
    const MeshVertex* data = static_cast<const MeshVertex*>(g_BufferManager.LockVertexBuffer(buffer));
    if (data) vertices.assign(data, data + count);
    g_BufferManager.UnlockVertexBuffer(buffer);
    return vertices;
  }

  static std::vector<bool> Hot(const TransformGizmo& g) { return {g.HotX, g.HotY, g.HotZ}; }

  test::EditorInputEvents input;
  TransformGizmo gizmo;
  bool down_ = false;
};

TEST_F(TransformGizmoTest, SizeFollowsTheDepthOfThePivot) {
  struct Case {
    Vec position;
  } cases[] = {{{0, 0, 0}}, {{3, -2, 8}}, {{-5, 4, -10}}};
  D3DXMATRIX view, projection, both;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  D3DXMatrixMultiply(&both, &view, &projection);
  for (const Case& test : cases) {
    gizmo.Position = D3DXVECTOR3(test.position.x, test.position.y, test.position.z);
    gizmo.UpdateSize();
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &gizmo.Position, &both);
    EXPECT_FLOAT_EQ(std::fabs(clip.z + 1) * 0.1f, gizmo.Size);
  }
}

// The cursor over a point of a handle (in units of Size along its axis):
// X is tried first, then Y, then Z.
TEST_F(TransformGizmoTest, AHoverGrabsTheFirstHandleUnderTheCursor) {
  gizmo.UpdateSize();
  const float s = gizmo.Size;
  struct Case {
    const char* name;
    Vec eye, point, pivot;
    std::vector<bool> hot;
  } cases[] = {
      {"X handle", {12, 9, -20}, {0.75f * s, 0, 0}, {0, 0, 0}, {true, false, false}},
      {"Y handle", {12, 9, -20}, {0, 0.75f * s, 0}, {0, 0, 0}, {false, true, false}},
      {"Z handle", {12, 9, -20}, {0, 0, 0.75f * s}, {0, 0, 0}, {false, false, true}},
      {"where all three meet, X", {12, 9, -20}, {0, 0, 0}, {0, 0, 0}, {true, false, false}},
      {"beside every handle", {12, 9, -20}, {-2 * s, -2 * s, 0}, {0, 0, 0}, {false, false, false}},
      // Behind the camera a handle projects mirrored: it is never hit there.
      {"behind the camera", {0, 0, -20}, {0.3f, 0, -30}, {0, 0, -30}, {false, false, false}},
  };
  for (const Case& test : cases) {
    Look(test.eye);
    gizmo.Position = D3DXVECTOR3(test.pivot.x, test.pivot.y, test.pivot.z);
    Step(CursorAt(test.point), false);
    EXPECT_EQ(test.hot, Hot(gizmo)) << test.name;
    EXPECT_EQ(gizmo.HotX || gizmo.HotY || gizmo.HotZ, gizmo.IsDragging()) << test.name;
  }
}

// Seen from the front the Y handle is a vertical line of no width: it is
// hit within 0.01 of it either side.
TEST_F(TransformGizmoTest, ASliverOfAHandleIsWidenedByAHundredthEachSide) {
  Look({0, 0, -20});
  gizmo.Position = D3DXVECTOR3(2, 0, 0);
  gizmo.UpdateSize();
  const MouseStep onHandle = CursorAt({2, 0.75f * gizmo.Size, 0});
  struct Case {
    float offset;
    bool hot;
  } cases[] = {{0.0f, true}, {0.009f, true}, {-0.009f, true}, {0.011f, false}, {-0.011f, false}};
  for (const Case& test : cases) {
    Step(Cursor(onHandle.x + test.offset, onHandle.y), false);
    EXPECT_EQ(test.hot, gizmo.HotY) << test.offset;
  }
}

TEST_F(TransformGizmoTest, OnlyTheFrontHalfOfARingIsGrabbedAndColoured) {
  gizmo.SetMode(TransformGizmo::RotateMode);
  Look({0, 8, -20});
  gizmo.UpdateSize();
  const float s = gizmo.Size;
  Step(CursorAt({s, 0, -s}), false);
  EXPECT_TRUE(gizmo.HotY) << "the Y ring's near side";
  Step(CursorAt({-s, 0, s}), false);
  EXPECT_FALSE(gizmo.HotY) << "the Y ring's far side";

  gizmo.HotX = gizmo.HotY = false;
  gizmo.HotZ = true;
  gizmo.Draw(1.0f);
  int front = 0, back = 0;
  for (const MeshVertex& vertex : Read(gizmo.RingBuffer, TransformGizmo::RingVertexCount)) {
    front += vertex.colour == D3DCOLOR_ARGB(255, 255, 255, 0);
    back += vertex.colour == D3DCOLOR_ARGB(255, 119, 119, 119);
  }
  // The Z ring, drawn last and hot: highlighted in front, grey behind.
  EXPECT_GT(front, 20);
  EXPECT_GT(back, 20);
  EXPECT_EQ(TransformGizmo::RingVertexCount, front + back);
}

// The X ring from either side of the pivot, the Z ring from either side,
// and the Y ring, which keeps the sign it had.
TEST_F(TransformGizmoTest, GrabbingARingChoosesItsTurningDirection) {
  gizmo.SetMode(TransformGizmo::RotateMode);
  struct Case {
    const char* name;
    Vec eye;
    int ring;
    Vec point;  // in units of Size
    int sign;
  } cases[] = {
      {"X ring from -z", {0, 8, -20}, 0, {0, 0, -1.414f}, -1},
      {"X ring from +z", {0, 8, 20}, 0, {0, 0, 1.414f}, 1},
      {"Z ring from +x", {20, 0, 0}, 2, {1, -1, 0}, 1},
      {"Z ring from -x", {-20, 0, 0}, 2, {-1, 1, 0}, -1},
      {"Y ring", {0, 8, -20}, 1, {1, 0, -1}, 7},
  };
  for (const Case& test : cases) {
    Look(test.eye);
    gizmo.UpdateSize();
    const float s = gizmo.Size;
    TransformGizmo::RingSign = 7;
    Step(CursorAt({test.point.x * s, test.point.y * s, test.point.z * s}), false);
    EXPECT_EQ(test.ring == 0, gizmo.HotX) << test.name;
    EXPECT_EQ(test.ring == 1, gizmo.HotY) << test.name;
    EXPECT_EQ(test.ring == 2, gizmo.HotZ) << test.name;
    EXPECT_EQ(test.sign, TransformGizmo::RingSign) << test.name;
  }
}

// From above, 20 units over the pivot: the cursor's fraction across the view
// maps to x = (2f - 1) x 20 on the ground plane.
TEST_F(TransformGizmoTest, AMoveDragRecordsOnItsFirstStepAndThenFollowsTheCursor) {
  Look({0, 20, 0}, {0, 0, 0}, {0, 0, 1});
  gizmo.UpdateSize();
  const MouseStep grab = CursorAt({0.75f * gizmo.Size, 0, 0});
  Step(grab, true);
  EXPECT_TRUE(gizmo.HotX);
  EXPECT_FLOAT_EQ(0.0f, gizmo.Position.x) << "the first step only records";
  Step(Cursor(grab.x + 0.1f, grab.y), true);
  EXPECT_NEAR(4.0f, gizmo.Position.x, 1e-3f);
  EXPECT_FLOAT_EQ(0.0f, gizmo.Position.z);
  Step(Cursor(grab.x + 0.2f, grab.y + 0.3f), true);
  EXPECT_NEAR(8.0f, gizmo.Position.x, 1e-3f) << "the grabbed handle moves along its axis only";
  EXPECT_FLOAT_EQ(0.0f, gizmo.Position.z);
  Step(Cursor(0.9f, 0.9f), false);
  EXPECT_FALSE(gizmo.Dragging);
}

// A level camera one unit above the pivot: at mid-height the ray runs
// parallel to the ground plane and meets it nowhere. That step moves
// nothing, and the next good step moves from the last hit before it.
TEST_F(TransformGizmoTest, AParallelRayBetweenTwoGoodStepsMovesNothing) {
  Look({0, 1, -20}, {0, 1, 0});
  gizmo.UpdateSize();
  const MouseStep grab = CursorAt({0.75f * gizmo.Size, 0, 0});
  Step(grab, true);
  ASSERT_TRUE(gizmo.HotX);
  Step(Cursor(grab.x + 0.05f, 0.5f), true);
  EXPECT_FLOAT_EQ(0.0f, gizmo.Position.x);
  EXPECT_TRUE(std::isfinite(gizmo.LastHitX.x));
  Step(Cursor(grab.x + 0.1f, grab.y), true);
  EXPECT_NEAR(4.0f, gizmo.Position.x, 1e-2f);
}

TEST_F(TransformGizmoTest, APressBesideTheHandlesGrabsNothingUntilPressedAgain) {
  Look({0, 20, 0}, {0, 0, 0}, {0, 0, 1});
  gizmo.UpdateSize();
  const MouseStep handle = CursorAt({0.75f * gizmo.Size, 0, 0});
  Step(Cursor(0.1f, 0.1f), true);
  Step(handle, true);
  Step(Cursor(handle.x + 0.1f, handle.y), true);
  EXPECT_FALSE(gizmo.IsDragging());
  EXPECT_FLOAT_EQ(0.0f, gizmo.Position.x);
  Step(handle, false);
  EXPECT_FALSE(gizmo.HotX) << "the release ends the drag";
  Step(handle, false);
  EXPECT_TRUE(gizmo.HotX) << "hovering after the release";
  Step(handle, true);
  Step(Cursor(handle.x + 0.1f, handle.y), true);
  EXPECT_NEAR(4.0f, gizmo.Position.x, 1e-3f);
}

// Each handle of the scale mode dragged by 0.05 of the view, 10 units from
// its drag plane at 90 degrees: one unit along its axis.
TEST_F(TransformGizmoTest, ScaleHandlesChangeTheComponentsTheirAxesChoose) {
  struct Case {
    int axes;
    int handle;
    Vec scale;
  } cases[] = {
      {0, 1, {2, 1, 1}}, {1, 1, {1, 2, 1}}, {1, 2, {2, 1, 1}}, {2, 2, {1, 1, 2}}, {0, 0, {2, 1, 1}},
  };
  for (const Case& test : cases) {
    // X and Z drag across the ground plane, seen from above; Y across the
    // plane z = 0, seen from the front.
    if (test.handle == 1) {
      Look({0, 0, -10});
    } else {
      Look({0, 10, 0}, {0, 0, 0}, {0, 0, 1});
    }
    gizmo = TransformGizmo();
    gizmo.CreateBuffers();
    gizmo.SetMode(TransformGizmo::ScaleMode);
    gizmo.ScaleAxes = test.axes;
    gizmo.UpdateSize();
    Vec point = {0, 0, 0};
    (test.handle == 0 ? point.x : test.handle == 1 ? point.y : point.z) = 0.75f * gizmo.Size;
    const MouseStep grab = CursorAt(point);
    Step(grab, true);
    // A move of 0.05 of the view is one unit on the plane.
    Step(test.handle == 0 ? Cursor(grab.x + 0.05f, grab.y) : Cursor(grab.x, grab.y - 0.05f), true);
    Step(grab, false);
    EXPECT_NEAR(test.scale.x, gizmo.Scale.x, 1e-3f) << test.axes << " " << test.handle;
    EXPECT_NEAR(test.scale.y, gizmo.Scale.y, 1e-3f) << test.axes << " " << test.handle;
    EXPECT_NEAR(test.scale.z, gizmo.Scale.z, 1e-3f) << test.axes << " " << test.handle;
  }
}

TEST_F(TransformGizmoTest, AScaleDraggedPastThePivotStopsAtAHundredth) {
  Look({0, 10, 0}, {0, 0, 0}, {0, 0, 1});
  gizmo.SetMode(TransformGizmo::ScaleMode);
  gizmo.UpdateSize();
  const MouseStep grab = CursorAt({0.75f * gizmo.Size, 0, 0});
  Step(grab, true);
  Step(Cursor(grab.x - 0.4f, grab.y), true);
  EXPECT_FLOAT_EQ(TransformGizmo::ScaleFloor, gizmo.Scale.x);
}

TEST_F(TransformGizmoTest, ARingDragTurnsByTheMouseMotionFromItsFirstStep) {
  gizmo.SetMode(TransformGizmo::RotateMode);
  Look({0, 8, -20});
  gizmo.UpdateSize();
  Step(CursorAt({gizmo.Size, 0, -gizmo.Size}), true, 10, 0);
  ASSERT_TRUE(gizmo.HotY);
  D3DXMATRIX expected;
  D3DXMatrixRotationY(&expected, -5.0f * 0.017453292f);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], gizmo.Rotation[i], 1e-5f);
}

TEST_F(TransformGizmoTest, F10SnapsThePivotOrTheTurnToTheCameraByMode) {
  ViewCamera::xc = 3;
  ViewCamera::yc = 4;
  ViewCamera::zc = 5;
  ViewCamera::alpha = 90;
  ViewCamera::betta = 0;
  struct Case {
    int mode;
    Vec position;
  } cases[] = {
      {TransformGizmo::MoveMode, {3, 4, 5}},
      {TransformGizmo::RotateMode, {0, 0, 0}},
      {TransformGizmo::ScaleMode, {0, 0, 0}},
  };
  for (const Case& test : cases) {
    gizmo = TransformGizmo();
    gizmo.SetMode(test.mode);
    D3DXMatrixRotationX(&gizmo.Rotation, 0.5f);
    const D3DXMATRIX before = gizmo.Rotation;
    test::EditorInputEvents::Strike(SDL_SCANCODE_F10);
    gizmo.SnapToCamera();
    test::EditorInputEvents::Release(SDL_SCANCODE_F10);
    EXPECT_NEAR(test.position.x, gizmo.Position.x, 1e-5f) << test.mode;
    EXPECT_NEAR(test.position.z, gizmo.Position.z, 1e-5f) << test.mode;
    if (test.mode == TransformGizmo::RotateMode) {
      // Heading 90, level: the camera looks along +z, unturned.
      EXPECT_NEAR(1.0f, gizmo.Rotation._33, 1e-5f);
      EXPECT_NEAR(1.0f, gizmo.Rotation._22, 1e-5f);
    } else {
      EXPECT_EQ(0, memcmp(&before, &gizmo.Rotation, sizeof before)) << test.mode;
    }
  }
  gizmo.SnapToCamera();
  EXPECT_NEAR(0.0f, gizmo.Position.x, 1e-5f) << "no key struck in this step";
}

// The move handles as the buffer holds them after a draw: each axis's line
// from 1.5 Size to the pivot, the square corners, the highlight copy and the
// cones' tips, in colours of the draw's intensity.
TEST_F(TransformGizmoTest, TheAxisBufferHoldsTheHandlesInTheirColours) {
  gizmo.Position = D3DXVECTOR3(1, 2, 3);
  struct Case {
    float intensity;
    int level;
  } cases[] = {{0.5f, 127}, {1.0f, 255}};
  for (const Case& test : cases) {
    gizmo.Draw(test.intensity);
    const float s = gizmo.Size;
    const std::vector<MeshVertex> v = Read(gizmo.AxisBuffer, TransformGizmo::AxisVertexCount);
    const int i = test.level;
    const D3DCOLOR axis[3] = {D3DCOLOR_ARGB(255, i, 0, 0), D3DCOLOR_ARGB(255, 0, i, 0),
                              D3DCOLOR_ARGB(255, 0, 0, i)};
    for (int a = 0; a < 3; ++a) {
      const MeshVertex& end = v[6 * a];
      EXPECT_NEAR(1 + (a == 0) * 1.5f * s, end.x, 1e-5f) << a;
      EXPECT_NEAR(2 + (a == 1) * 1.5f * s, end.y, 1e-5f) << a;
      EXPECT_NEAR(3 + (a == 2) * 1.5f * s, end.z, 1e-5f) << a;
      EXPECT_EQ(axis[a], end.colour) << a;
      EXPECT_FLOAT_EQ(end.x, v[18 + 6 * a].x) << a;
      EXPECT_EQ(D3DCOLOR_ARGB(255, i, i, 0), v[18 + 6 * a].colour) << a;
      EXPECT_FLOAT_EQ(end.x, v[36 + 36 * a].x) << "cone tip " << a;
      EXPECT_EQ(axis[a], v[36 + 36 * a + 1].colour) << a;
    }
    // The X handle's square corner (0.5 s, 0.5 s, 0).
    EXPECT_NEAR(1 + 0.5f * s, v[3].x, 1e-5f);
    EXPECT_NEAR(2 + 0.5f * s, v[3].y, 1e-5f);
    // Its Y copy: (z, x, y) of it.
    EXPECT_NEAR(2 + 0.5f * s, v[9].y, 1e-5f);
    EXPECT_NEAR(3 + 0.5f * s, v[9].z, 1e-5f);
  }
  gizmo.Enabled = false;
  gizmo.Position = D3DXVECTOR3(9, 9, 9);
  gizmo.Draw(1.0f);
  EXPECT_FLOAT_EQ(1 + 1.5f * gizmo.Size, Read(gizmo.AxisBuffer, 1)[0].x) << "a disabled gizmo draws nothing";
}

// The scene draws the selected node's gizmo outside play only: from above,
// its X handle is red to the right of the pivot.
TEST_F(TransformGizmoTest, TheSceneWalkShowsTheSelectedNodesGizmoOutsidePlay) {
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  Look({0, 20, 0}, {0, 0, 0}, {0, 0, 1});
  SceneNode node;
  auto redRightOfCentre = [&]() {
    BeginFrame(0xFF000000);
    scene.Render(0, false);
    const std::vector<uint32_t> pixels = EndFrame();
    int count = 0;
    for (UINT y = 0; y < Height; ++y)
      for (UINT x = Width / 2 + 1; x < Width; ++x) count += At(pixels, x, y) == 0xFFFF0000;
    return count;
  };
  // Even an enabled gizmo shows only with a selection.
  scene.gizmo.Enabled = true;
  EXPECT_EQ(0, redRightOfCentre()) << "nothing selected";
  scene.SelectedNode = &node;
  EXPECT_GT(redRightOfCentre(), 3);
  scene.playing = true;
  EXPECT_EQ(0, redRightOfCentre()) << "in play";
  scene.playing = false;
  scene.SelectedNode = nullptr;
}

}  // namespace
