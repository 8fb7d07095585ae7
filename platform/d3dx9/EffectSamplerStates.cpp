/*
 * Flattens the sampler states of each pass into lists at construction, then sets them on the
 * device and puts the old ones back. Save has to run before the first Apply, since it reads what
 * the device holds at that moment, and Restore writes that back.
 */
#include "platform/d3dx9/EffectSamplerStates.h"

#include <algorithm>

// Values are copied in technique and pass order, so the indices given to Save and Apply are those
// of the effect; neither checks them.
EffectSamplerStates::EffectSamplerStates(const EffectDescription& effect) {
  for (const EffectTechnique& technique : effect.techniques) {
    passes_.emplace_back();
    for (const EffectPass& pass : technique.passes) {
      Settings settings;
      for (uint32_t index : EffectPassSamplers(effect, pass)) {
        const EffectSampler& sampler = effect.samplers[index];
        for (const EffectStateAssignment& state : sampler.states)
          settings.push_back({sampler.stage, D3DSAMPLERSTATETYPE(state.state), state.value});
      }
      passes_.back().push_back(settings);
    }
  }
}

// Each stage's state is saved once, however many passes set it.
void EffectSamplerStates::Save(IDirect3DDevice9* device, unsigned technique) {
  saved_.clear();
  for (const Settings& pass : passes_[technique]) {
    for (const Setting& setting : pass) {
      bool saved = std::any_of(saved_.begin(), saved_.end(), [&setting](const Setting& s) {
        return s.stage == setting.stage && s.type == setting.type;
      });
      DWORD value = 0;
      // A state the device will not report is not recorded, so Restore leaves it alone.
      if (!saved && SUCCEEDED(device->GetSamplerState(setting.stage, setting.type, &value)))
        saved_.push_back({setting.stage, setting.type, value});
    }
  }
}

void EffectSamplerStates::Apply(IDirect3DDevice9* device, unsigned technique, unsigned pass) const {
  for (const Setting& setting : passes_[technique][pass])
    device->SetSamplerState(setting.stage, setting.type, setting.value);
}

void EffectSamplerStates::Restore(IDirect3DDevice9* device) {
  for (const Setting& setting : saved_) device->SetSamplerState(setting.stage, setting.type, setting.value);
  // Emptying the list makes a second Restore do nothing.
  saved_.clear();
}
