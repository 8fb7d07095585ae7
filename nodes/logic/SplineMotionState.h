// One traveller's place on a spline path, copied by value into the path's
// working state around every move, so that travellers sharing a path never
// disturb one another.
#pragma once

#include "platform/d3dx9/D3DX9Math.h"

struct SplineMotionState {
  // World position, the path offset included.
  float x = 0, y = 0, z = 0;
  float yaw = 0;
  float pitch = 0;
  D3DXQUATERNION orientation = D3DXQUATERNION(0, 0, 0, 1);
  float speed = 0;
  // Distance travelled into the current segment.
  float distance = 0;
  int segment = 0;
  // Set on the step that wraps past the last segment.
  bool ended = false;
  float freezeLeft = 0;
  // The segment index reached on this step, -1 on steps that pass no key.
  int keyPassed = -1;
};
