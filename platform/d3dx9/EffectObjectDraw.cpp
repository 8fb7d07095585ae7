// Running a technique: Begin saves every render and sampler state its passes
// set, BeginPass sets the pass's states and makes its program the device's,
// CommitChanges uploads what changed inside a pass, End restores the states.
#include <algorithm>

#include "platform/d3dx9/EffectObject.h"

// The flags are ignored, so states are saved and restored whatever the caller passes. Saving has
// to happen here, before a pass sets its first state.
HRESULT EffectObject::Begin(UINT* passes, DWORD) {
  if (begun_) return D3DERR_INVALIDCALL;
  begun_ = true;
  begunTechnique_ = technique_;
  const EffectTechnique& technique = description_.techniques[begunTechnique_];
  SaveStates(technique);
  samplerStates_.Save(device_, begunTechnique_);
  if (passes) *passes = UINT(technique.passes.size());
  return D3D_OK;
}

HRESULT EffectObject::BeginPass(UINT pass) {
  const EffectTechnique& technique = description_.techniques[begunTechnique_];
  // Needs a Begin, no other open pass and an index within the technique; a refused call changes no
  // state.
  if (!begun_ || activePass_ >= 0 || pass >= technique.passes.size()) return D3DERR_INVALIDCALL;
  for (const EffectStateAssignment& state : technique.passes[pass].states)
    device_->SetRenderState(D3DRENDERSTATETYPE(state.state), state.value);
  samplerStates_.Apply(device_, begunTechnique_, pass);
  activePass_ = int(pass);
  // Upload works on the program of the current device, so this comes first. The hook is set last,
  // when the states, the active pass and the values are all in place for the first draw.
  MakeDeviceCurrent(device_);
  programs_[begunTechnique_][pass]->Upload(values_);
  SetProgramHook(device_, this);
  return D3D_OK;
}

HRESULT EffectObject::CommitChanges() {
  if (activePass_ < 0) return D3DERR_INVALIDCALL;
  MakeDeviceCurrent(device_);
  programs_[begunTechnique_][activePass_]->Upload(values_);
  return D3D_OK;
}

HRESULT EffectObject::EndPass() {
  if (activePass_ < 0) return D3DERR_INVALIDCALL;
  // Only the program is taken away. The pass's render states stay on the device until the next
  // pass overwrites them or End restores them.
  activePass_ = -1;
  RemoveProgramHook(device_, this);
  return D3D_OK;
}

HRESULT EffectObject::End() {
  if (!begun_) return D3DERR_INVALIDCALL;
  // A pass left open is closed here, so the hook can't outlast the technique.
  if (activePass_ >= 0) EndPass();
  RestoreStates();
  samplerStates_.Restore(device_);
  begun_ = false;
  return D3D_OK;
}

unsigned EffectObject::ProgramForDraw(bool pretransformed, const D3DVIEWPORT9& viewport,
                                      const ClipPlaneSet& clipPlanes) {
  if (activePass_ < 0) return 0;
  return programs_[begunTechnique_][activePass_]->ProgramFor(pretransformed, viewport, clipPlanes, values_);
}

// Each state is saved once, however many passes set it.
void EffectObject::SaveStates(const EffectTechnique& technique) {
  savedStates_.clear();
  for (const EffectPass& pass : technique.passes) {
    for (const EffectStateAssignment& state : pass.states) {
      D3DRENDERSTATETYPE type = D3DRENDERSTATETYPE(state.state);
      bool saved =
          std::any_of(savedStates_.begin(), savedStates_.end(),
                      [type](const std::pair<D3DRENDERSTATETYPE, DWORD>& s) { return s.first == type; });
      DWORD value = 0;
      // Passes setting {A=1} and {A=2, B=3} leave two entries, A and B, each with the device's
      // value from before the technique. A state the device can't report gets no entry and so
      // isn't put back.
      if (!saved && SUCCEEDED(device_->GetRenderState(type, &value))) savedStates_.emplace_back(type, value);
    }
  }
}

void EffectObject::RestoreStates() {
  for (const auto& state : savedStates_) device_->SetRenderState(state.first, state.second);
  savedStates_.clear();
}
