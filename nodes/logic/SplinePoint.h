// One record of a spline path: a key (position, orientation, timing, speed)
// or, between keys, a Bezier handle of which only the position counts.
#pragma once

#include "platform/d3dx9/D3DX9Math.h"

struct SplinePoint {
  D3DXVECTOR3 Position() const { return D3DXVECTOR3(x, y, z); }
  void SetPosition(const D3DXVECTOR3& p) {
    x = p.x;
    y = p.y;
    z = p.z;
  }

  float x = 0, y = 0, z = 0;
  float qx = 0, qy = 0, qz = 0, qw = 1;
  // Seconds a traveller stands still on arriving at this key.
  float FreezeTime = 0;
  // The look direction aims at the tangent point instead of along the curve.
  bool UseTPoint = false;
  float tx = 0, ty = 0, tz = 0;
  float Speed = 2.0f;
  float RotSpeed = 1.0f;
  // Only for positions at a time; never written to files.
  float keyTime = 0;
  bool autoGenTangent = false;
  bool useRotation = true;
};
