// Smooth value noise in the plane from a fixed seed of the layer's 15-bit
// generator, and its fractal sum: the same seed paints the same clouds.
#pragma once

class CloudNoise {
 public:
  explicit CloudNoise(unsigned seed);

  // Smoothly interpolated lattice values, 0 to 1.
  float Value(float x, float y) const;
  // Octaves of Value, each twice as fine and half as strong, normalised to 0..1.
  float Fractal(float x, float y, int octaves) const;

 private:
  float Lattice(int x, int y) const;

  int permutation_[512];
  float values_[256];
};
