// Draws through an effect pass's program instead of the fixed-function one.
#include <cstring>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/ProgramHook.h"

// Every device there is is one of ours.
void SetProgramHook(IDirect3DDevice9* device, ProgramHook* hook) {
  static_cast<Device*>(device)->SetProgramHook(hook);
}

void RemoveProgramHook(IDirect3DDevice9* device, ProgramHook* hook) {
  Device* ours = static_cast<Device*>(device);
  if (ours->CurrentProgramHook() == hook) ours->SetProgramHook(nullptr);
}

void MakeDeviceCurrent(IDirect3DDevice9* device) { static_cast<Device*>(device)->MakeCurrent(); }

void Device::SetProgramHook(ProgramHook* hook) {
  if (hook_ == hook) return;
  window_.MakeCurrent();
  FlushDraws();
  hook_ = hook;
  // The fixed-function program is chosen and made current again at the next draw.
  program_ = nullptr;
  keyDirty_ = true;
  if (!hook && hookAlphaTest_[0]) {
    glDisable(GL_ALPHA_TEST);
    memset(hookAlphaTest_, 0, sizeof(hookAlphaTest_));
  }
}

bool Device::UseHookProgram(const VertexLayout& layout) {
  bool pretransformed = layout.Pretransformed();
  uint8_t enabled = pretransformed ? 0 : uint8_t(state_.renderStates[D3DRS_CLIPPLANEENABLE] & 0x3F);
  ClipPlaneSet clipPlanes = {enabled, state_.clipPlanes};
  unsigned program = hook_->ProgramForDraw(pretransformed, state_.viewport, clipPlanes);
  if (!program) return false;
  // Presenting binds a program of its own and then forgets the one bound.
  UseProgram(program);
  for (unsigned i = 0; i < D3DMAXUSERCLIPPLANES; ++i) {
    bool on = (enabled >> i) & 1u;
    if (on != bool((appliedClipPlanes_ >> i) & 1u))
      on ? glEnable(GL_CLIP_DISTANCE0 + i) : glDisable(GL_CLIP_DISTANCE0 + i);
  }
  appliedClipPlanes_ = enabled;
  ApplyHookAlphaTest();
  return true;
}

// Direct3D tests the alpha a pixel shader writes; the compatibility
// context's alpha test does the same to the program's output.
void Device::ApplyHookAlphaTest() {
  const DWORD* rs = state_.renderStates;
  DWORD on = rs[D3DRS_ALPHATESTENABLE] ? 1 : 0;
  DWORD wanted[3] = {on, on ? rs[D3DRS_ALPHAFUNC] : 0, on ? rs[D3DRS_ALPHAREF] & 0xFF : 0};
  if (memcmp(wanted, hookAlphaTest_, sizeof(wanted)) == 0) return;
  if (on) {
    DWORD func = wanted[1] >= D3DCMP_NEVER && wanted[1] <= D3DCMP_ALWAYS ? wanted[1] : D3DCMP_ALWAYS;
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_NEVER + (func - D3DCMP_NEVER), float(wanted[2]) / 255.0f);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  memcpy(hookAlphaTest_, wanted, sizeof(wanted));
}
