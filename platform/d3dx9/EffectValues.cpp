/*
 * Keeps parameter values in two flat arrays, one of floats and one of ints, with a Slot per
 * parameter saying which array and where. The constructor lays out both arrays in parameter order
 * and they do not grow afterwards, so pointers into them hold for the object's life. Writes check
 * the size, convert each component in Store and then move the version on; reads convert the other
 * way. The index must be below the number of parameters.
 */
#include "platform/d3dx9/EffectValues.h"

#include <cstring>
#include <type_traits>

#include "platform/system/FloatToInteger.h"

namespace {

// Floats going to an int parameter, or read back as ints, are cut toward
// zero and kept in range.
int32_t ToInt(float value) { return TruncateToInteger<int32_t>(value); }
// Lets Store call ToInt for either source type; ints pass unchanged.
int32_t ToInt(int32_t value) { return value; }

template <class T>
T FromFloat(float value) {
  if constexpr (std::is_integral<T>::value) {
    return ToInt(value);
  } else {
    return value;
  }
}

}  // namespace

EffectValues::EffectValues(const std::vector<EffectParameter>& parameters) {
  for (const EffectParameter& parameter : parameters) {
    Slot slot = {};
    slot.components = EffectParameterComponents(parameter.type);
    slot.elements = parameter.elements ? parameter.elements : 1;
    slot.isFloat = parameter.type != EffectParameterType::Bool && parameter.type != EffectParameterType::Int;
    slot.isBool = parameter.type == EffectParameterType::Bool;
    // Versions start at 1, so a caller that remembers 0 sees each parameter as changed.
    slot.version = changes_;
    // The run starts at the current end of its array: a 4-component float parameter followed by
    // another float one gives offsets 0 and 4.
    slot.offset = uint32_t(slot.isFloat ? floats_.size() : ints_.size());
    size_t count = size_t(slot.components) * slot.elements;
    const std::vector<uint32_t>& defaults = parameter.defaultValue;
    for (size_t i = 0; i < count; ++i) {
      // Missing defaults become zero and surplus ones are ignored.
      uint32_t bits = i < defaults.size() ? defaults[i] : 0;
      if (slot.isFloat) {
        float value;
        memcpy(&value, &bits, sizeof(value));
        floats_.push_back(value);
      } else {
        ints_.push_back(int32_t(bits));
      }
    }
    slots_.push_back(slot);
  }
}

EffectValues::~EffectValues() {
  for (Slot& slot : slots_) {
    if (slot.texture) slot.texture->Release();
  }
}

template <class T>
void EffectValues::Store(const Slot& slot, uint32_t at, T value) {
  if (slot.isFloat) {
    floats_[slot.offset + at] = float(value);
  } else {
    // Bool is tested before any cut to an integer: 0.25 is stored as 1, where truncation would
    // give 0.
    ints_[slot.offset + at] = slot.isBool ? int32_t(value != T(0)) : ToInt(value);
  }
}

template <class T>
bool EffectValues::WriteLinear(unsigned index, const T* values, UINT count) {
  Slot& slot = slots_[index];
  if (!values || count > slot.components * slot.elements) return false;
  for (UINT i = 0; i < count; ++i) Store(slot, i, values[i]);
  Touch(slot);
  return true;
}

template <class T>
bool EffectValues::WriteElements(unsigned index, const T* values, UINT elements, UINT width) {
  Slot& slot = slots_[index];
  if (!values || slot.components == 0 || elements > slot.elements) return false;
  // Extra input components are skipped, and components beyond width keep their old values. With
  // width 4 and 3 components, element 1 reads values 4 to 6 and fills places 3 to 5.
  UINT used = width < slot.components ? width : slot.components;
  for (UINT e = 0; e < elements; ++e) {
    for (UINT c = 0; c < used; ++c) Store(slot, e * slot.components + c, values[e * width + c]);
  }
  Touch(slot);
  return true;
}

template <class T>
bool EffectValues::ReadLinear(unsigned index, T* values, UINT count) const {
  const Slot& slot = slots_[index];
  if (!values || count > slot.components * slot.elements) return false;
  for (UINT i = 0; i < count; ++i) {
    values[i] = slot.isFloat ? FromFloat<T>(floats_[slot.offset + i]) : T(ints_[slot.offset + i]);
  }
  return true;
}

void EffectValues::SetTexture(unsigned index, IDirect3DBaseTexture9* texture) {
  Slot& slot = slots_[index];
  // AddRef comes first so that setting the same texture again cannot release its last reference in
  // between.
  if (texture) texture->AddRef();
  if (slot.texture) slot.texture->Release();
  slot.texture = texture;
}

// The template bodies are only in this file, so other files can link only against the types
// instantiated here.
template bool EffectValues::WriteLinear(unsigned, const float*, UINT);
template bool EffectValues::WriteLinear(unsigned, const int32_t*, UINT);
template bool EffectValues::WriteElements(unsigned, const float*, UINT, UINT);
template bool EffectValues::ReadLinear(unsigned, float*, UINT) const;
template bool EffectValues::ReadLinear(unsigned, int32_t*, UINT) const;
