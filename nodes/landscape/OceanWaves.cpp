// The ocean's wave simulation: the spectrum drawn once, and every frame the
// time step, the sideways displacement, the heights, the normals and the
// grid handed to the vertex buffer. Double precision throughout, with the
// single-precision constants the sea was tuned with.
#include <cmath>
#include <cstring>

#include "nodes/landscape/Ocean.h"
#include "platform/system/System.h"

namespace {

// Advances a periodic wave field and converts it from a spectrum to a vertex grid. InitSpectrum
// has to run first, since it fills h0 and omega, which the time steps only read. Each UpdateWaves
// call derives ht from the total time, takes the sideways displacements from ht while it is still
// a spectrum, transforms ht in place into heights, and ends with normals and grid. The steps hand
// their results on through member arrays, so their order cannot change.
const double kHalfRoot = 0.70710677f;  // 1/sqrt(2) in single precision
const int kHalfRows = Ocean::GridSide / 2;

}  // namespace

void Ocean::InitSpectrum() {
  for (int r = 0; r < GridSide; ++r) {
    for (int c = 0; c < GridSide; ++c) {
      const int n = GridSide * r + c;
      WaveRecord& wave = waves[n];
      // Index 16 is wave number 0, so each axis runs from -16 to 15 steps.
      wave.kx = (r - kHalfRows) * WaveStep;
      wave.kz = (c - kHalfRows) * WaveStep;
      wave.squaredLength = wave.kx * wave.kx + wave.kz * wave.kz;
      wave.length = std::sqrt(wave.squaredLength);
      omega[n] = std::sqrt(wave.length * Gravity);
      double g1 = 0, g2 = 0;
      // Drawn even where Phillips returns 0, so the random sequence does not depend on wind or
      // amplitude.
      GaussianPair(&g1, &g2);
      const double k[2] = {wave.kx, wave.kz};
      const double p = Phillips(amplitude, k, wind);
      h0.re[n] = g1 * std::sqrt(p) * kHalfRoot;
      h0.im[n] = g2 * std::sqrt(p) * kHalfRoot;
    }
  }
}

void Ocean::UpdateWaves(double dt) {
  time += dt;
  TimeStep();
  ComputeChoppy();
  Fft2D(ht, GridSide, GridSide, -1);
  // Index r stands for wave number r - 16; that shift by half the side leaves a factor of (-1)^(r
  // + c) on the output, which this removes.
  for (int r = 0; r < GridSide; ++r)
    for (int c = 0; c < GridSide; ++c) ht.re[GridSide * r + c] *= MinusOnePower(r + c);
  for (int r = 0; r < GridSide; ++r) {
    for (int c = 0; c < GridSide; ++c) {
      const int n = GridSide * r + c;
      // Rest positions are 4 units apart, from 0 to 124; the shift is read from the imaginary
      // part.
      displaced[n][0] = r * 0.03125 * PatchSize + dx.im[n];
      displaced[n][1] = c * 0.03125 * PatchSize + dz.im[n];
    }
  }
  ComputeNormals();
  BuildGrid();
}

// Rows 0 .. 16 are computed; rows 0 .. 15 also fill their mirror 1023 - n
// with the two parts exchanged, so rows 17 .. 31 hold rows 14 .. 0.
void Ocean::TimeStep() {
  for (int r = 0; r <= kHalfRows; ++r) {
    for (int c = 0; c < GridSide; ++c) {
      // The mirror of row r, column c is row 31 - r, column 31 - c: n = 5 pairs with 1018. Row 15
      // first fills row 16 as its mirror, then row 16 is overwritten by its own pass and not
      // mirrored back.
      const int n = GridSide * r + c, m = GridValues - 1 - n;
      const double C = std::cos(omega[n] * time), S = std::sin(omega[n] * time);
      const double a = h0.re[n], b = h0.im[n], e = h0.re[m], f = h0.im[m];
      ht.re[n] = C * (a + e) + S * (b - f);
      ht.im[n] = C * (b - f) + S * (a - e);
      if (r < kHalfRows) {
        ht.re[m] = ht.im[n];
        ht.im[m] = ht.re[n];
      }
    }
  }
}

void Ocean::ComputeChoppy() {
  for (int n = 0; n < GridValues; ++n) {
    const double length = waves[n].length;
    dx.re[n] = dz.re[n] = 0.0;
    // Zero length occurs at row 16, column 16, where the direction k / |k| is undefined.
    dx.im[n] = length == 0 ? 0.0 : -(waves[n].kx / length) * ht.im[n];
    dz.im[n] = length == 0 ? 0.0 : -(waves[n].kz / length) * ht.im[n];
  }
  Fft2D(dx, GridSide, GridSide, -1);
  Fft2D(dz, GridSide, GridSide, -1);
  for (int r = 0; r < GridSide; ++r) {
    for (int c = 0; c < GridSide; ++c) {
      const int n = GridSide * r + c;
      const double factor = MinusOnePower(r + c) * Chopy;
      dx.re[n] *= factor;
      dx.im[n] *= factor;
      dz.re[n] *= factor;
      dz.im[n] *= factor;
    }
  }
}

// The cross product of (4, 0, a) and (0, 4, b), in (x, z, height); the last
// column and row repeat the first, as the patch wraps.
void Ocean::ComputeNormals() {
  const double* h = ht.re;
  for (int r = 0; r + 1 < GridSide; ++r) {
    for (int c = 0; c + 1 < GridSide; ++c) {
      const int n = GridSide * r + c;
      const double a = Height * (h[n + GridSide] - h[n]);
      const double b = Height * (h[n + 1] - h[n]);
      normals[n][0] = -4 * a;
      normals[n][1] = -4 * b;
      normals[n][2] = 16;
    }
    for (int k = 0; k < 3; ++k) normals[GridSide * r + GridSide - 1][k] = normals[GridSide * r][k];
  }
  // Runs after the row loop, so the corner copies normals[31], itself already a copy of
  // normals[0].
  for (int c = 0; c < GridSide; ++c)
    for (int k = 0; k < 3; ++k) normals[GridSide * (GridSide - 1) + c][k] = normals[c][k];
}

void Ocean::BuildGrid() {
  for (int r = 0; r < VertexSide; ++r) {
    for (int c = 0; c < VertexSide; ++c) {
      const int n = GridSide * (r % GridSide) + c % GridSide;
      // Row and column 32 reuse index 0 moved by a full patch, so the edge coincides with the
      // first row or column of the neighbour placed 128 further on.
      grid[r][c][0] = displaced[n][0] + (r == GridSide ? PatchSize : 0.0);
      grid[r][c][1] = displaced[n][1] + (c == GridSide ? PatchSize : 0.0);
      grid[r][c][2] = ht.re[n];
      for (int k = 0; k < 3; ++k) gridNormals[r][c][k] = normals[n][k];
    }
  }
}

// A exp(-|k|) exp(-1 / (k^2 L^2)) / k^4 (k . w)^2 / (k^2 w^2), L = w^2 / g.
double Ocean::Phillips(double a, const double k[2], const double w[2]) {
  const double k2 = k[0] * k[0] + k[1] * k[1];
  if (k2 == 0) return 0;
  const double w2 = w[0] * w[0] + w[1] * w[1];
  // For wind (0, 7), w2 is 49 and l about 4.53. One step along the wind then gives exp(-20.2), so
  // the longest waves nearly vanish. The wind must not be zero, as w2 is also a divisor.
  const double l = w2 * InverseGravity;
  const double along = k[0] * w[0] + k[1] * w[1];
  return a * std::exp(-std::sqrt(k2)) * std::exp(-1.0 / (k2 * l * l)) / (k2 * k2) * (along * along) /
         (k2 * w2);
}

void Ocean::GaussianPair(double* first, double* second) {
  double x1 = 0, x2 = 0, s = 0;
  do {
    x1 = CrtRand() * 2.0 / 32767.0 - 1.0;
    x2 = CrtRand() * 2.0 / 32767.0 - 1.0;
    s = x1 * x1 + x2 * x2;
  } while (s >= 1.0);
  // s cannot be 0 here: x1 = 0 would need a draw of 16383.5, and draws are integers.
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  *first = x1 * f;
  *second = x2 * f;
}

double Ocean::RandomUnit() { return CrtRand() / 32767.0; }

double Ocean::MinusOnePower(int n) { return n % 2 == 0 ? 1.0 : -1.0; }

// Copying h0, omega and time together lets the copy continue the same sea without new random
// draws. The FFT plans and scratch grid are left out, as Fft2D makes or refills them itself.
void Ocean::CopySimulation(const Ocean& source) {
  memcpy(waves, source.waves, sizeof waves);
  h0 = source.h0;
  ht = source.ht;
  dx = source.dx;
  dz = source.dz;
  memcpy(displaced, source.displaced, sizeof displaced);
  memcpy(normals, source.normals, sizeof normals);
  memcpy(grid, source.grid, sizeof grid);
  memcpy(gridNormals, source.gridNormals, sizeof gridNormals);
  memcpy(wind, source.wind, sizeof wind);
  amplitude = source.amplitude;
  time = source.time;
  memcpy(omega, source.omega, sizeof omega);
}
