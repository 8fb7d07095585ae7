// The sampler states an effect's samplers declare, as each pass sets them:
// a pass sets the states of the samplers its shaders read on their stages
// when it begins. Begin saves what the technique's passes set and End puts
// it back, as with the render states.
#pragma once

#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/EffectDescription.h"

class EffectSamplerStates {
 public:
  explicit EffectSamplerStates(const EffectDescription& effect);

  void Save(IDirect3DDevice9* device, unsigned technique);
  void Apply(IDirect3DDevice9* device, unsigned technique, unsigned pass) const;
  void Restore(IDirect3DDevice9* device);

 private:
  struct Setting {
    DWORD stage;
    D3DSAMPLERSTATETYPE type;
    DWORD value;
  };
  using Settings = std::vector<Setting>;

  std::vector<std::vector<Settings>> passes_;  // per technique, per pass
  Settings saved_;
};
