// How an active effect pass takes over the device's draws: while a hook is
// set, every draw uses the GL program the hook gives instead of the
// fixed-function one. Render states, textures, sampler states and vertex input
// stay the device's: vertex attributes sit at the device's locations
// (position 0, blend weight 1, blend indices 2, normal 3, diffuse 4,
// specular 5, texture coordinate sets 6 to 13, point size 14, tangent 15),
// and sampler uniforms read texture unit n, which holds stage n's texture
// (white when none) with stage n's sampler states. The alpha test still
// applies to the program's output, and so do the enabled user clip planes,
// in clip space as Direct3D 9 takes them under shaders: the program writes
// gl_ClipDistance[i] from plane i and its clip position, and a disabled plane
// reads as zero there (some drivers clip by every distance a shader writes,
// whatever is enabled). Fixed-function fog
// does not apply. Internal to the platform layer: the engine never sees it.
#pragma once

#include "platform/d3d9/D3D9.h"

// The device's user clip planes for one draw: the enabled ones (bit i for
// plane i) and the six planes (a, b, c, d).
struct ClipPlaneSet {
  DWORD enabled;
  const float (*planes)[4];
};

class ProgramHook {
 public:
  // The program for one draw into `viewport`, given the clip planes it must
  // apply; pre-transformed vertices (XYZRHW) skip the vertex shader and are
  // never clipped. 0 refuses the draw.
  virtual unsigned ProgramForDraw(bool pretransformed, const D3DVIEWPORT9& viewport,
                                  const ClipPlaneSet& clipPlanes) = 0;

 protected:
  virtual ~ProgramHook() = default;
};

// Sets the hook of a device of ours; null goes back to fixed function.
void SetProgramHook(IDirect3DDevice9* device, ProgramHook* hook);
// Clears the hook only when it is still `hook`.
void RemoveProgramHook(IDirect3DDevice9* device, ProgramHook* hook);
// Makes the device's GL context current, for creating programs.
void MakeDeviceCurrent(IDirect3DDevice9* device);
