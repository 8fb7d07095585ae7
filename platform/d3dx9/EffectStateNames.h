// The render states a pass may assign and the sampler states a sampler may
// declare, by their Direct3D names without the D3DRS_ or D3DSAMP_ prefix, and
// the names their values take (blend factors, compare functions, cull modes,
// filters, address modes, ...). Names are matched without regard to case.
#pragma once

#include <cstdint>
#include <string>

class EffectStateNames {
 public:
  enum class ValueKind {
    Bool,
    Number,
    Float,
    ZBuffer,
    Fill,
    Shade,
    Blend,
    BlendOp,
    Compare,
    Cull,
    FogMode,
    Filter,
    Address
  };
  struct State {
    const char* name;
    uint32_t state;  // the D3DRS_ or D3DSAMP_ value
    ValueKind kind;
  };

  // The render state called name, or null.
  static const State* Find(const std::string& name);
  // The render state with this D3DRS_ value, or null.
  static const State* FindById(uint32_t state);
  // The sampler state called name, or null.
  static const State* FindSampler(const std::string& name);
  // The sampler state with this D3DSAMP_ value, or null.
  static const State* FindSamplerById(uint32_t state);
  // Reads a value word (a value name with or without its D3D prefix, TRUE or
  // FALSE for flags) into the device's value; false when it names no value of
  // the state's kind. Numbers are read by the parser, not here.
  static bool ValueByName(const State& state, const std::string& word, uint32_t* value);
  // Whether value is one the state's kind allows (for reading compiled files).
  static bool IsValidValue(const State& state, uint32_t value);
};
