// Smooth value noise that repeats every `period` units along both axes,
// from lattice values drawn with the 15-bit generator after seeding it.
#pragma once

#include <vector>

class ValueNoise {
 public:
  ValueNoise(int period, unsigned int seed);

  // 0..1 at (x, y) in lattice units, wrapping at the period.
  float At(float x, float y) const;
  // Octaves of doubling frequency and halving weight, each its own lattice
  // (so the sum repeats at the period too), scaled back to 0..1.
  static float Fractal(const std::vector<ValueNoise>& octaves, float x, float y);
  // The octaves for Fractal: periods period, 2 x period, ...
  static std::vector<ValueNoise> Octaves(int period, int count, unsigned int seed);

 private:
  float Lattice(int x, int y) const;

  int period_;
  std::vector<float> values_;
};
