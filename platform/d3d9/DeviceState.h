// Everything a device's drawing depends on, starting at Direct3D 9's
// defaults: render, texture-stage and sampler states, transforms, lights,
// material, clip planes and viewport.
#pragma once

#include <map>

#include "platform/d3d9/D3D9.h"

class DeviceState {
 public:
  static const unsigned kRenderStates = 256;
  static const unsigned kStages = 8;
  static const unsigned kStageStates = 33;
  static const unsigned kSamplers = 16;
  static const unsigned kSamplerStates = 14;
  static const unsigned kMaxActiveLights = 8;

  struct LightSlot {
    D3DLIGHT9 light;
    bool enabled;
  };

  // Direct3D 9's creation values; ZENABLE follows the automatic depth buffer.
  void Reset(bool autoDepthStencil, const D3DVIEWPORT9& viewport);
  // The light Direct3D enables for an index never set: white, along +z.
  static D3DLIGHT9 DefaultLight();

  DWORD renderStates[kRenderStates];
  DWORD stageStates[kStages][kStageStates];
  DWORD samplerStates[kSamplers][kSamplerStates];
  D3DMATRIX world, view, projection, texture[kStages];
  std::map<DWORD, LightSlot> lights;
  D3DMATERIAL9 material;
  float clipPlanes[D3DMAXUSERCLIPPLANES][4];
  D3DVIEWPORT9 viewport;
};

// Float render states travel as the float's bits.
float StateFloat(DWORD value);
DWORD FloatState(float value);
D3DMATRIX IdentityMatrix();
