/*
 * Fills a table of random values and a shuffled index table once, then only reads them: Lattice
 * hashes a grid point into the values, Value blends the four around a point, and Fractal sums
 * Value at finer scales.
 */
#include "tools/envtextures/CloudNoise.h"

#include <cmath>
#include <utility>

#include "platform/system/System.h"

namespace {

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

CloudNoise::CloudNoise(unsigned seed) {
  CrtSrand(seed);
  for (int i = 0; i < 256; ++i) {
    permutation_[i] = i;
    values_[i] = float(CrtRand()) / 32767.0f;
  }
  // The draws must keep their order, or the same seed gives other clouds.
  for (int i = 255; i > 0; --i) std::swap(permutation_[i], permutation_[CrtRand() % (i + 1)]);
  for (int i = 0; i < 256; ++i) permutation_[256 + i] = permutation_[i];
}

float CloudNoise::Lattice(int x, int y) const {
  // The masks also wrap negative coordinates (-1 becomes 255), so the noise repeats every 256
  // units.
  return values_[permutation_[(permutation_[x & 255] + y) & 255]];
}

float CloudNoise::Value(float x, float y) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = int(fx), iy = int(fy);
  const float tx = Smooth(x - fx), ty = Smooth(y - fy);
  const float top = Lattice(ix, iy) + (Lattice(ix + 1, iy) - Lattice(ix, iy)) * tx;
  const float bottom = Lattice(ix, iy + 1) + (Lattice(ix + 1, iy + 1) - Lattice(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

float CloudNoise::Fractal(float x, float y, int octaves) const {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  for (int octave = 0; octave < octaves; ++octave) {
    sum += Value(x, y) * weight;
    total += weight;
    weight *= 0.5f;
    // The offsets keep the octaves' grids from lining up at the origin.
    x = x * 2.0f + 17.31f;
    y = y * 2.0f + 9.73f;
  }
  return total > 0.0f ? sum / total : 0.0f;
}
