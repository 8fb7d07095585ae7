// The values of an effect's parameters: one 32-bit slot per component (floats
// for the float types, ints for bool and int), starting at the defaults. Every
// change moves the parameter's version on, so programs upload only what moved.
// Texture parameters hold the texture set on them, with a reference.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/EffectDescription.h"

class EffectValues {
 public:
  explicit EffectValues(const std::vector<EffectParameter>& parameters);
  ~EffectValues();
  EffectValues(const EffectValues&) = delete;
  EffectValues& operator=(const EffectValues&) = delete;

  // `count` values into the first slots of parameter `index`, converted to
  // its type (to bool: nonzero is 1); false when it has fewer slots.
  template <class T>
  bool WriteLinear(unsigned index, const T* values, UINT count);
  // `elements` groups of `width` values, each filling the first components
  // of one element; false when the parameter has fewer elements.
  template <class T>
  bool WriteElements(unsigned index, const T* values, UINT elements, UINT width);
  template <class T>
  bool ReadLinear(unsigned index, T* values, UINT count) const;
  void SetTexture(unsigned index, IDirect3DBaseTexture9* texture);
  IDirect3DBaseTexture9* Texture(unsigned index) const { return slots_[index].texture; }

  bool IsFloat(unsigned index) const { return slots_[index].isFloat; }
  UINT Components(unsigned index) const { return slots_[index].components; }
  // Elements as stored: 1 for a single value.
  UINT Elements(unsigned index) const { return slots_[index].elements; }
  const float* Floats(unsigned index) const { return &floats_[slots_[index].offset]; }
  const int32_t* Ints(unsigned index) const { return &ints_[slots_[index].offset]; }
  uint64_t Version(unsigned index) const { return slots_[index].version; }
  // Moves on with every change of any parameter.
  uint64_t Changes() const { return changes_; }

 private:
  struct Slot {
    uint32_t offset;
    UINT components;
    UINT elements;
    bool isFloat;
    bool isBool;
    uint64_t version;
    IDirect3DBaseTexture9* texture;
  };
  template <class T>
  void Store(const Slot& slot, uint32_t at, T value);
  void Touch(Slot& slot) { slot.version = ++changes_; }

  std::vector<Slot> slots_;
  std::vector<float> floats_;
  std::vector<int32_t> ints_;
  uint64_t changes_ = 1;
};
