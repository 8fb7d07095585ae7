/*
 * Works out the bit-reversal swaps first and the twiddle factors after them, with the levels laid
 * end to end and the start of each kept in offsets_.
 */
#include "nodes/landscape/FftPlan.h"

#include <cmath>
#include <numeric>

FftPlan::FftPlan(int direction, int m) : direction_(direction), m_(m), n_(1 << m) {
  // Bit reversal: j runs through the reversed indices.
  for (int i = 0, j = 0; i < n_ - 1; ++i) {
    if (i < j) swaps_.emplace_back(i, j);
    int k = n_ / 2;
    while (k <= j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
  reversed_.resize(size_t(n_));
  std::iota(reversed_.begin(), reversed_.end(), 0);
  for (const std::pair<int, int>& swap : swaps_)
    std::swap(reversed_[size_t(swap.first)], reversed_[size_t(swap.second)]);
  // Twiddles: (u1, u2) starts at (1, 0) each level and turns by (c1, c2).
  double c1 = -1.0, c2 = 0.0;
  for (int level = 0, l1 = 1; level < m_; ++level, l1 *= 2) {
    offsets_.push_back(int(cosines_.size()));
    double u1 = 1.0, u2 = 0.0;
    for (int j = 0; j < l1; ++j) {
      cosines_.push_back(u1);
      sines_.push_back(u2);
      const double z = u1 * c1 - u2 * c2;
      u2 = u1 * c2 + u2 * c1;
      u1 = z;
    }
    // Half-angle step; c2 comes first because it needs the old c1. After level 0, c1 = -1 gives c2
    // = 1, or -1 forward, then c1 = 0: a quarter turn.
    c2 = std::sqrt((1.0 - c1) / 2.0);
    if (direction_ == 1) c2 = -c2;
    c1 = std::sqrt((1.0 + c1) / 2.0);
  }
}
