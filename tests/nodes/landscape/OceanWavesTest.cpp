// The ocean's wave simulation without a device, on the hand values: the
// Gaussian draws after a known seed, the spectrum, the transforms against
// the direct transform and their symmetries, the time step of one element
// and its mirror, and the grid's wrap.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "nodes/landscape/Ocean.h"
#include "platform/system/System.h"

namespace {

const double kPi = 3.14159265358979323846;

// A node made without Init: the simulation only.
class OceanWavesTest : public ::testing::Test {
 protected:
  void SetUp() override { ocean_ = NewNode<Ocean>(); }
  void TearDown() override { DestroyNode(ocean_); }

  Ocean* ocean_ = nullptr;
};

TEST(OceanNumbers, GaussianPairRejectsOutsideTheCircle) {
  CrtSrand(1);
  const int draws[] = {41, 18467, 6334, 26500};
  for (int draw : draws) EXPECT_EQ(draw, CrtRand());
  CrtSrand(1);
  double first = 0, second = 0;
  Ocean::GaussianPair(&first, &second);
  EXPECT_NEAR(-0.525209, first, 5e-7);
  EXPECT_NEAR(0.528710, second, 5e-7);
  EXPECT_EQ(19169, CrtRand()) << "four draws used";
}

TEST(OceanNumbers, PhillipsSpectrum) {
  const double wind[2] = {0.0, 7.0};
  const double diagonal[2] = {Ocean::WaveStep, Ocean::WaveStep};
  EXPECT_NEAR(2.890000e-4, Ocean::Phillips(0.00035f, diagonal, wind), 5e-10);
  const double zero[2] = {0.0, 0.0};
  EXPECT_EQ(0.0, Ocean::Phillips(0.00035f, zero, wind));
  for (int r = 0; r < 32; ++r) {
    const double across[2] = {(r - 16) * Ocean::WaveStep, 0.0};
    EXPECT_EQ(0.0, Ocean::Phillips(0.00035f, across, wind)) << "row " << r << " of column 16";
  }
}

TEST(OceanNumbers, IsPowerOfTwo) {
  struct Case {
    int n;
    bool answer;
    int m, power;
  };
  const Case cases[] = {
      {1, false, 0, 1}, {2, true, 1, 2}, {3, false, 1, 2}, {32, true, 5, 32}, {48, false, 5, 32}};
  for (const Case& c : cases) {
    int m = -1, power = -1;
    EXPECT_EQ(c.answer, Ocean::IsPowerOfTwo(c.n, &m, &power)) << c.n;
    EXPECT_EQ(c.m, m) << c.n;
    EXPECT_EQ(c.power, power) << c.n;
  }
}

// The direct transform takes 2 pi as 6.283185308, good to about 1e-9 a step.
TEST(OceanNumbers, FftMatchesTheDirectTransformAndInverts) {
  CrtSrand(9);
  for (int direction : {1, -1}) {
    std::vector<double> re(32), im(32);
    for (int i = 0; i < 32; ++i) {
      re[i] = Ocean::RandomUnit() - 0.5;
      im[i] = Ocean::RandomUnit() - 0.5;
    }
    std::vector<double> dftRe = re, dftIm = im, fftRe = re, fftIm = im;
    ASSERT_TRUE(Ocean::Dft(direction, 32, dftRe.data(), dftIm.data()));
    Ocean::Fft(direction, 5, fftRe.data(), fftIm.data());
    for (int i = 0; i < 32; ++i) {
      EXPECT_NEAR(dftRe[i], fftRe[i], 1e-7) << direction << ": " << i;
      EXPECT_NEAR(dftIm[i], fftIm[i], 1e-7) << direction << ": " << i;
    }
    if (direction != 1) continue;
    Ocean::Fft(-1, 5, fftRe.data(), fftIm.data());
    for (int i = 0; i < 32; ++i) {
      EXPECT_NEAR(re[i], fftRe[i], 1e-12) << "round trip " << i;
      EXPECT_NEAR(im[i], fftIm[i], 1e-12) << "round trip " << i;
    }
  }
}

// The transform step by step as specified: bit reversal, then the
// butterflies with their twiddles turned by the recurrence, level by level.
void PlainFft(int direction, int m, double* re, double* im) {
  const int n = 1 << m;
  for (int i = 0, j = 0; i < n - 1; ++i) {
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
    int k = n / 2;
    while (k <= j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
  double c1 = -1, c2 = 0;
  for (int level = 0, l2 = 1; level < m; ++level) {
    const int l1 = l2;
    l2 *= 2;
    double u1 = 1, u2 = 0;
    for (int j = 0; j < l1; ++j) {
      for (int i = j; i < n; i += l2) {
        const int i1 = i + l1;
        const double t1 = u1 * re[i1] - u2 * im[i1], t2 = u1 * im[i1] + u2 * re[i1];
        re[i1] = re[i] - t1;
        im[i1] = im[i] - t2;
        re[i] += t1;
        im[i] += t2;
      }
      const double z = u1 * c1 - u2 * c2;
      u2 = u1 * c2 + u2 * c1;
      u1 = z;
    }
    c2 = std::sqrt((1 - c1) / 2);
    if (direction == 1) c2 = -c2;
    c1 = std::sqrt((1 + c1) / 2);
  }
  if (direction == 1) {
    for (int i = 0; i < n; ++i) {
      re[i] /= n;
      im[i] /= n;
    }
  }
}

// Columns copied out, transformed and copied back, then the rows: the fast
// transform gives the very same numbers.
TEST_F(OceanWavesTest, Fft2DIsTheColumnsThenTheRowsExactly) {
  CrtSrand(12);
  for (int direction : {-1, 1}) {
    Ocean::ComplexGrid& grid = ocean_->dx;
    Ocean::ComplexGrid plain;
    for (int n = 0; n < Ocean::GridValues; ++n) {
      plain.re[n] = grid.re[n] = Ocean::RandomUnit() - 0.5;
      plain.im[n] = grid.im[n] = Ocean::RandomUnit() - 0.5;
    }
    double re[32], im[32];
    for (int c = 0; c < 32; ++c) {
      for (int r = 0; r < 32; ++r) re[r] = plain.re[32 * r + c], im[r] = plain.im[32 * r + c];
      PlainFft(direction, 5, re, im);
      for (int r = 0; r < 32; ++r) plain.re[32 * r + c] = re[r], plain.im[32 * r + c] = im[r];
    }
    for (int r = 0; r < 32; ++r) PlainFft(direction, 5, plain.re + 32 * r, plain.im + 32 * r);
    ASSERT_TRUE(ocean_->Fft2D(grid, 32, 32, direction));
    for (int n = 0; n < Ocean::GridValues; ++n) {
      ASSERT_EQ(plain.re[n], grid.re[n]) << direction << ": " << n;
      ASSERT_EQ(plain.im[n], grid.im[n]) << direction << ": " << n;
    }
  }
}

TEST_F(OceanWavesTest, TheUnscaledInverseKeepsParsevalsSum) {
  CrtSrand(4);
  Ocean::ComplexGrid& grid = ocean_->dx;
  double before = 0;
  for (int n = 0; n < Ocean::GridValues; ++n) {
    grid.re[n] = Ocean::RandomUnit() - 0.5;
    grid.im[n] = Ocean::RandomUnit() - 0.5;
    before += grid.re[n] * grid.re[n] + grid.im[n] * grid.im[n];
  }
  ASSERT_TRUE(ocean_->Fft2D(grid, 32, 32, -1));
  double after = 0;
  for (int n = 0; n < Ocean::GridValues; ++n) after += grid.re[n] * grid.re[n] + grid.im[n] * grid.im[n];
  EXPECT_NEAR(1024.0 * before, after, 1e-8 * after);
  EXPECT_FALSE(ocean_->Fft2D(grid, 32, 48, -1));
  EXPECT_FALSE(ocean_->Fft2D(grid, 64, 32, -1)) << "more values than the grid holds";
}

// H[(32 - r) mod 32][(32 - c) mod 32] = conj H[r][c]: the heights come out real.
TEST_F(OceanWavesTest, AHermitianSpectrumGivesRealValues) {
  CrtSrand(6);
  Ocean::ComplexGrid& grid = ocean_->dz;
  for (int r = 0; r < 32; ++r) {
    for (int c = 0; c < 32; ++c) {
      const int n = 32 * r + c, m = 32 * ((32 - r) % 32) + (32 - c) % 32;
      if (m < n) continue;
      grid.re[n] = grid.re[m] = Ocean::RandomUnit() - 0.5;
      grid.im[n] = Ocean::RandomUnit() - 0.5;
      grid.im[m] = -grid.im[n];
      if (m == n) grid.im[n] = 0;
    }
  }
  ASSERT_TRUE(ocean_->Fft2D(grid, 32, 32, -1));
  for (int n = 0; n < Ocean::GridValues; ++n) EXPECT_NEAR(0.0, grid.im[n], 1e-12) << n;
}

// One wave vector (r, 16) with the (-1)^(r + c) shift: one cosine along x of
// wavelength 128 / |r - 16|, the same in every column.
TEST_F(OceanWavesTest, OneElementIsOneCosineAlongX) {
  for (int row : {17, 19, 12}) {
    Ocean::ComplexGrid& grid = ocean_->ht;
    grid = Ocean::ComplexGrid();
    grid.re[32 * row + 16] = 1.0;
    ASSERT_TRUE(ocean_->Fft2D(grid, 32, 32, -1));
    const double wavelength = 128.0 / std::abs(row - 16);
    for (int r = 0; r < 32; ++r) {
      for (int c = 0; c < 32; ++c) {
        const double height = Ocean::MinusOnePower(r + c) * grid.re[32 * r + c];
        EXPECT_NEAR(std::cos(2 * kPi * (4.0 * r) / wavelength), height, 1e-12)
            << row << ": " << r << "," << c;
      }
    }
  }
}

// ht[n] = (C(a + e) + S(b - f), C(b - f) + S(a - e)) with (a, b) = h0[n] and
// (e, f) = h0[1023 - n]; rows 0 .. 14 keep their mirror (rows 31 .. 17) with
// the parts exchanged; row 15's mirror falls in row 16, which is computed
// after it.
TEST_F(OceanWavesTest, TheTimeStepOfOneElementAndItsMirror) {
  ocean_->InitSpectrum();
  for (int n = 0; n < Ocean::GridValues; ++n) {
    ocean_->h0.re[n] = 0.001 * n;
    ocean_->h0.im[n] = -0.0005 * n;
  }
  ocean_->time = 1.7;
  ocean_->TimeStep();
  struct Case {
    int r, c;
    bool mirrored;
  };
  const Case cases[] = {{0, 0, true}, {3, 9, true}, {14, 31, true}, {15, 2, false}, {16, 5, false}};
  for (const Case& k : cases) {
    const int n = 32 * k.r + k.c, m = 1023 - n;
    const double omega = std::sqrt(ocean_->waves[n].length * Ocean::Gravity);
    const double C = std::cos(omega * 1.7), S = std::sin(omega * 1.7);
    const double a = 0.001 * n, b = -0.0005 * n, e = 0.001 * m, f = -0.0005 * m;
    EXPECT_DOUBLE_EQ(C * (a + e) + S * (b - f), ocean_->ht.re[n]) << k.r << "," << k.c;
    EXPECT_DOUBLE_EQ(C * (b - f) + S * (a - e), ocean_->ht.im[n]) << k.r << "," << k.c;
    if (k.mirrored) {
      EXPECT_EQ(ocean_->ht.im[n], ocean_->ht.re[m]);
      EXPECT_EQ(ocean_->ht.re[n], ocean_->ht.im[m]);
    }
  }
}

TEST_F(OceanWavesTest, TheSpectrumIsZeroAtTheCentreAndAcrossTheWind) {
  CrtSrand(1);
  ocean_->InitSpectrum();
  const int centre = 32 * 16 + 16;
  EXPECT_EQ(0.0, ocean_->h0.re[centre]);
  EXPECT_EQ(0.0, ocean_->h0.im[centre]);
  for (int r = 0; r < 32; ++r) EXPECT_EQ(0.0, ocean_->h0.re[32 * r + 16]) << r;
  EXPECT_EQ(0.0, ocean_->waves[centre].length);
}

TEST_F(OceanWavesTest, TheGridRepeatsEvery128Units) {
  CrtSrand(2);
  ocean_->InitSpectrum();
  for (double dt : {0.0, 0.4, 3.3}) {
    ocean_->UpdateWaves(dt);
    for (int i = 0; i <= 32; ++i) {
      for (int k = 0; k < 3; ++k) {
        const double shift = k == 0 ? 128.0 : 0.0;
        EXPECT_DOUBLE_EQ(ocean_->grid[0][i][k] + shift, ocean_->grid[32][i][k]) << "row 32, column " << i;
        EXPECT_DOUBLE_EQ(ocean_->grid[i][0][k] + (k == 1 ? 128.0 : 0.0), ocean_->grid[i][32][k])
            << "column 32, row " << i;
        EXPECT_EQ(ocean_->gridNormals[0][i][k], ocean_->gridNormals[32][i][k]);
      }
    }
  }
  EXPECT_NEAR(3.7, ocean_->time, 1e-12);
}

}  // namespace
