// The fixed parts of the ocean's radix-2 transform of 2^m points in one
// direction, worked out once: the swaps of its bit reversal and, level by
// level, the twiddle factors in the order the butterflies use them, each
// made by the transform's own recurrence so that applying the plan gives the
// same numbers as running the recurrence every time.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

class FftPlan {
 public:
  // direction 1 (forward, exponent -i) or -1 (inverse, exponent +i).
  FftPlan(int direction, int m);

  int Direction() const { return direction_; }
  int Log2() const { return m_; }
  int Size() const { return n_; }
  // Pairs (i, j), i < j, swapped in this order.
  const std::vector<std::pair<int, int>>& Swaps() const { return swaps_; }
  // The point whose value the swaps bring to position i.
  int Reversed(int i) const { return reversed_[size_t(i)]; }
  // The factor (u1, u2) of butterfly group j at a level (l1 = 2^level groups).
  double Cosine(int level, int j) const { return cosines_[size_t(offsets_[level] + j)]; }
  double Sine(int level, int j) const { return sines_[size_t(offsets_[level] + j)]; }

 private:
  int direction_, m_, n_;
  std::vector<std::pair<int, int>> swaps_;
  std::vector<int> reversed_;
  std::vector<int> offsets_;
  std::vector<double> cosines_, sines_;
};
