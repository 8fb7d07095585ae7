/*
 * Fills square lattices with seeded random values and blends between them; Octaves builds the
 * stack that Fractal sums through At.
 */
#include "tools/terrawriter/ValueNoise.h"

#include <cmath>

#include "platform/system/System.h"

ValueNoise::ValueNoise(int period, unsigned int seed) : period_(period), values_(period * period) {
  // Seeding right before the draws makes the same seed give the same lattice.
  CrtSrand(seed);
  for (float& value : values_) value = static_cast<float>(CrtRand()) / 32767.0f;
}

float ValueNoise::Lattice(int x, int y) const {
  // The second remainder handles negatives: with period 8, x = -1 gives -1, then 7.
  const int column = ((x % period_) + period_) % period_;
  const int row = ((y % period_) + period_) % period_;
  return values_[column + row * period_];
}

float ValueNoise::At(float x, float y) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
  const float tx = smooth(x - fx), ty = smooth(y - fy);
  const float top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
  const float bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

float ValueNoise::Fractal(const std::vector<ValueNoise>& octaves, float x, float y) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f, frequency = 1.0f;
  for (const ValueNoise& octave : octaves) {
    sum += octave.At(x * frequency, y * frequency) * weight;
    total += weight;
    weight *= 0.5f;
    frequency *= 2.0f;
  }
  // Three octaves weigh 1 + 0.5 + 0.25 = 1.75, so dividing restores 0..1; an empty stack gives 0.
  return total > 0.0f ? sum / total : 0.0f;
}

// Each lattice doubles in step with Fractal's frequency: from period 8, the second has 16 cells
// read twice as fast, so it still repeats after 8.
std::vector<ValueNoise> ValueNoise::Octaves(int period, int count, unsigned int seed) {
  std::vector<ValueNoise> octaves;
  for (int i = 0; i < count; ++i)
    octaves.emplace_back(period << i, seed + 101u * static_cast<unsigned int>(i));
  return octaves;
}
