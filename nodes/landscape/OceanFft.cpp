// The ocean's transforms: the radix-2 FFT in place with its bit reversal and
// butterflies, the direct transform with the same conventions, and the 2-D
// transform of columns then rows. The 2-D transform runs every column in
// lockstep (the butterflies of one level over whole rows, which vectorise)
// and the rows as the columns of the transposed grid, with the plans and the
// scratch grid made once: the same arithmetic, element by element.
#include <cmath>
#include <utility>
#include <vector>

#include "nodes/landscape/Ocean.h"

namespace {

const double kTwoPi = 6.283185308;
const int kMaxLog2 = 12;

// The butterflies of one level, or of two levels at once, over `width`
// lanes at a time: lane w of point i sits at i * width + w. Two levels run
// over the quadruples (i, i + l1, i + 2 l1, i + 3 l1): the first level's two
// butterflies, then the second's on their results, the same operations on
// the same values as level after level, with half the loads and stores.
struct Lanes {
  double* __restrict re;
  double* __restrict im;
};

inline void Butterfly(double u1, double u2, double& ra, double& ia, double& rb, double& ib) {
  const double t1 = u1 * rb - u2 * ib;
  const double t2 = u1 * ib + u2 * rb;
  rb = ra - t1;
  ib = ia - t2;
  ra += t1;
  ia += t2;
}

// Lane by lane, one butterfly by (u1, u2); four lanes at a time with AVX2.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void Pair(double u1, double u2, int width, double* __restrict ra, double* __restrict ia, double* __restrict rb,
          double* __restrict ib) {
  for (int w = 0; w < width; ++w) Butterfly(u1, u2, ra[w], ia[w], rb[w], ib[w]);
}

void OneLevel(const FftPlan& plan, int level, int width, Lanes lanes) {
  const int n = plan.Size(), l1 = 1 << level, l2 = 2 * l1;
  for (int j = 0; j < l1; ++j) {
    const double u1 = plan.Cosine(level, j), u2 = plan.Sine(level, j);
    for (int i = j; i < n; i += l2) {
      Pair(u1, u2, width, lanes.re + size_t(i) * width, lanes.im + size_t(i) * width,
           lanes.re + size_t(i + l1) * width, lanes.im + size_t(i + l1) * width);
    }
  }
}

// Lane by lane: the first level's butterflies (0, 1) and (2, 3) by a, then
// the second's (0, 2) by b and (1, 3) by c. Where the processor has AVX2 the
// lanes go four at a time (the same operations: no fused multiply-add).
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void Quadruple(const double* factors, int width, double* __restrict r0, double* __restrict i0,
               double* __restrict r1, double* __restrict i1, double* __restrict r2, double* __restrict i2,
               double* __restrict r3, double* __restrict i3) {
  const double a1 = factors[0], a2 = factors[1], b1 = factors[2], b2 = factors[3], c1 = factors[4],
               c2 = factors[5];
  for (int w = 0; w < width; ++w) {
    double p0 = r0[w], q0 = i0[w], p1 = r1[w], q1 = i1[w], p2 = r2[w], q2 = i2[w], p3 = r3[w], q3 = i3[w];
    Butterfly(a1, a2, p0, q0, p1, q1);
    Butterfly(a1, a2, p2, q2, p3, q3);
    Butterfly(b1, b2, p0, q0, p2, q2);
    Butterfly(c1, c2, p1, q1, p3, q3);
    r0[w] = p0;
    i0[w] = q0;
    r1[w] = p1;
    i1[w] = q1;
    r2[w] = p2;
    i2[w] = q2;
    r3[w] = p3;
    i3[w] = q3;
  }
}

void TwoLevels(const FftPlan& plan, int level, int width, Lanes lanes) {
  const int n = plan.Size(), l1 = 1 << level;
  for (int j = 0; j < l1; ++j) {
    const double factors[6] = {plan.Cosine(level, j),          plan.Sine(level, j),
                               plan.Cosine(level + 1, j),      plan.Sine(level + 1, j),
                               plan.Cosine(level + 1, j + l1), plan.Sine(level + 1, j + l1)};
    for (int i = j; i < n; i += 4 * l1) {
      auto re = [&](int k) { return lanes.re + size_t(i + k * l1) * width; };
      auto im = [&](int k) { return lanes.im + size_t(i + k * l1) * width; };
      Quadruple(factors, width, re(0), im(0), re(1), im(1), re(2), im(2), re(3), im(3));
    }
  }
}

void Butterflies(const FftPlan& plan, int width, Lanes lanes) {
  int level = 0;
  for (; level + 1 < plan.Log2(); level += 2) TwoLevels(plan, level, width, lanes);
  if (level < plan.Log2()) OneLevel(plan, level, width, lanes);
}

void Reverse(const FftPlan& plan, int width, double* re, double* im) {
  for (const std::pair<int, int>& swap : plan.Swaps()) {
    for (int w = 0; w < width; ++w) {
      std::swap(re[size_t(swap.first) * width + w], re[size_t(swap.second) * width + w]);
      std::swap(im[size_t(swap.first) * width + w], im[size_t(swap.second) * width + w]);
    }
  }
}

// Direction 1 divides by the count.
void DivideForward(const FftPlan& plan, int width, double* re, double* im) {
  if (plan.Direction() != 1) return;
  const size_t count = size_t(plan.Size()) * width;
  for (size_t k = 0; k < count; ++k) {
    re[k] /= plan.Size();
    im[k] /= plan.Size();
  }
}

void Transform(const FftPlan& plan, int width, double* re, double* im) {
  Reverse(plan, width, re, im);
  Butterflies(plan, width, {re, im});
  DivideForward(plan, width, re, im);
}

}  // namespace

void Ocean::Fft(int direction, int m, double* re, double* im) {
  if (m < 0 || m > kMaxLog2) return;
  Transform(FftPlan(direction, m), 1, re, im);
}

bool Ocean::Dft(int direction, int n, double* re, double* im) {
  if (n < 1) return false;
  std::vector<double> outRe(static_cast<size_t>(n)), outIm(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = -direction * kTwoPi * i / n;
    double sumRe = 0, sumIm = 0;
    for (int k = 0; k < n; ++k) {
      const double c = std::cos(a * k), s = std::sin(a * k);
      sumRe += c * re[k] - s * im[k];
      sumIm += s * re[k] + c * im[k];
    }
    outRe[size_t(i)] = direction == 1 ? sumRe / n : sumRe;
    outIm[size_t(i)] = direction == 1 ? sumIm / n : sumIm;
  }
  for (int i = 0; i < n; ++i) {
    re[i] = outRe[size_t(i)];
    im[i] = outIm[size_t(i)];
  }
  return true;
}

bool Ocean::Fft2D(ComplexGrid& array, int nx, int ny, int direction) {
  int mx = 0, my = 0, power = 0;
  if (!IsPowerOfTwo(nx, &mx, &power) || !IsPowerOfTwo(ny, &my, &power) || mx > kMaxLog2 || my > kMaxLog2 ||
      nx * ny > GridValues)
    return false;
  Transform(PlanFor(direction, mx), ny, array.re, array.im);
  // The rows as the columns of the transposed grid, put in their reversed
  // order on the way.
  const FftPlan& rows = PlanFor(direction, my);
  for (int c = 0; c < ny; ++c) {
    const int from = rows.Reversed(c);
    for (int r = 0; r < nx; ++r) {
      transposed_.re[c * nx + r] = array.re[r * ny + from];
      transposed_.im[c * nx + r] = array.im[r * ny + from];
    }
  }
  Butterflies(rows, nx, {transposed_.re, transposed_.im});
  DivideForward(rows, nx, transposed_.re, transposed_.im);
  Transpose(transposed_, array, ny, nx);
  return true;
}

// n = 2^m for some m >= 1.
bool Ocean::IsPowerOfTwo(int n, int* m, int* power) {
  *m = 0;
  *power = 1;
  if (n <= 1) return false;
  *m = 1;
  *power = 2;
  while (*power <= n / 2) {
    *power *= 2;
    *m += 1;
  }
  return n == *power;
}

const FftPlan& Ocean::PlanFor(int direction, int m) {
  const size_t slot = size_t(m) * 2 + (direction == 1 ? 1 : 0);
  if (plans_.size() <= slot) plans_.resize(slot + 1);
  if (!plans_[slot]) plans_[slot] = std::make_unique<FftPlan>(direction == 1 ? 1 : -1, m);
  return *plans_[slot];
}

void Ocean::Transpose(const ComplexGrid& from, ComplexGrid& to, int rows, int columns) {
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      to.re[c * rows + r] = from.re[r * columns + c];
      to.im[c * rows + r] = from.im[r * columns + c];
    }
  }
}
