// A float or double converted to an integer type as a cast converts it
// (cut toward zero), but defined for every value: a cast of NaN, or of a
// value beyond the type's range, is undefined behaviour, and numbers read
// from files, or computed from them, can be either. NaN gives 0, a value
// beyond the range the nearest end of it.
#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

template <class Integer = int>
Integer TruncateToInteger(double value) {
  static_assert(std::is_integral<Integer>::value, "an integer type");
  // Each end as a double is the end itself or, for 64-bit maxima, the power
  // of two above it; whatever compares beyond it cannot be cast.
  const double lowest = static_cast<double>(std::numeric_limits<Integer>::min());
  const double highest = static_cast<double>(std::numeric_limits<Integer>::max());
  if (std::isnan(value)) return 0;
  if (value <= lowest) return std::numeric_limits<Integer>::min();
  if (value >= highest) return std::numeric_limits<Integer>::max();
  return static_cast<Integer>(value);
}
