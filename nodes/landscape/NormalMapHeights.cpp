/*
 * Makes a moving, seamlessly repeating height field in fixed point. The constructor smooths random
 * values into noise tiles once; each Build then weighs the octaves, blends three neighbouring
 * tiles into one tile per octave at the current clock, and sums those at different scales. The
 * steps share octavesInUse and the weights, so they must run in that order.
 */
#include "nodes/landscape/NormalMapHeights.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/system/FloatToInteger.h"
#include "platform/system/System.h"

namespace {

// The smoothing kernel counts the centre six times and its eight neighbours once, 14 in all, so a
// constant tile keeps its value.
const float kSmoothing = 0.071428575f;  // 1/14 in single precision
const double kThirdPi = 1.0471976f;     // pi/3 in single precision
const double kTwoThirds = 2.0 / 3.0;

int32_t Saturate(int64_t value) {
  return int32_t(std::min<int64_t>(INT32_MAX, std::max<int64_t>(INT32_MIN, value)));
}

double SineSquared(double angle) {
  double s = std::sin(angle);
  return s * s;
}

}  // namespace

NormalMapHeights::NormalMapHeights()
    : noiseTiles(size_t(TileCount) * TileValues),
      octaveTiles(size_t(MaxOctaves) * TileValues),
      heightBlocks(size_t(BlockCount) * FieldValues) {
  std::vector<float> values(size_t(TileCount) * TileValues);
  // A draw of 0 becomes -2 and one of 32767 becomes 2.
  for (float& value : values) value = (float(CrtRand()) * (1.0f / 32767.0f) - 0.5f) * 4.0f;
  for (int t = 0; t < TileCount; ++t)
    SmoothTile(&values[size_t(t) * TileValues], &noiseTiles[size_t(t) * TileValues]);
}

void NormalMapHeights::Advance(double dt) { time += dt * speed; }

void NormalMapHeights::Build() {
  if (!ComputeWeights()) {
    std::fill(heightBlocks.begin(), heightBlocks.begin() + FieldValues, 0);
    return;
  }
  BlendOctaves();
  SumField();
}

void NormalMapHeights::SmoothTile(const float* values, int32_t* tile) {
  for (int y = 0; y < TileSide; ++y) {
    for (int x = 0; x < TileSide; ++x) {
      // The mask wraps negative indices too: -1 & 15 is 15, so opposite edges of the tile meet
      // without a seam.
      auto v = [&](int dx, int dy) { return values[((y + dy) & 15) * TileSide + ((x + dx) & 15)]; };
      float sum =
          6 * v(0, 0) + v(0, 1) + v(0, -1) + v(-1, 1) + v(-1, -1) + v(1, 1) + v(1, -1) + v(-1, 0) + v(1, 0);
      tile[y * TileSide + x] = int32_t(std::trunc(sum * kSmoothing * FixedOne));
    }
  }
}

// The clock's whole part chooses the tiles (modulo 256), its fraction moves
// the blend smoothly from tiles G, G + 1 to G + 1, G + 2. A clock that is not
// finite blends nothing.
NormalMapHeights::Blend NormalMapHeights::BlendAt(double x, float weight) {
  Blend blend = {0, {0, 0, 0}};
  if (!std::isfinite(x)) return blend;
  double whole = std::floor(x);
  double f = x - whole;
  // fmod keeps the sign, so a clock of -0.25 has whole part -1 and fraction 0.75, and tile -1
  // becomes 255.
  int tile = int(std::fmod(whole, double(TileCount)));
  blend.firstTile = tile < 0 ? tile + TileCount : tile;
  // The three shares add up to 1. At f = 0 they are 0.5, 0.5 and 0; as f nears 1 they approach 0,
  // 0.5 and 0.5, which is the next whole step's start with the tiles shifted by one, so there is
  // no jump.
  const double shares[3] = {kTwoThirds * SineSquared((f + 2) * kThirdPi),
                            kTwoThirds * SineSquared((f + 1) * kThirdPi),
                            kTwoThirds * SineSquared(f * kThirdPi)};
  for (int k = 0; k < 3; ++k) blend.factors[k] = TruncateToInteger<int32_t>(shares[k] * weight * FixedOne);
  return blend;
}

// Height 0 maps to 0x8000, -32768 to 0 and 32767 to 0xFFFF; a height outside that range wraps
// around.
uint16_t NormalMapHeights::Texel(int32_t height) { return uint16_t(uint32_t(height) - 0x8000u); }

bool NormalMapHeights::ComputeWeights() {
  std::fill(weights, weights + MaxOctaves, 0.0f);
  octavesInUse = std::max(0, std::min(octaves, MaxOctaves));
  float sum = 0.0f;
  for (int i = 0; i < octavesInUse; ++i) {
    weights[i] = std::pow(falloff, float(i));
    sum += weights[i];
  }
  if (octavesInUse == 0 || sum == 0.0f || !std::isfinite(sum)) {
    std::fill(weights, weights + MaxOctaves, 0.0f);
    octavesInUse = 0;
    return false;
  }
  // Dividing by the sum makes the weights total 1: two octaves at falloff 0.607 get about 0.622
  // and 0.378.
  for (int i = 0; i < octavesInUse; ++i) weights[i] /= sum;
  return true;
}

void NormalMapHeights::BlendOctaves() {
  float phase = 1.0f;
  for (int i = 0; i < octavesInUse; ++i, phase *= octaveSpeed) {
    Blend blend = BlendAt(double(phase) * time, weights[i]);
    const int32_t* tiles[3] = {NoiseTile(blend.firstTile), NoiseTile((blend.firstTile + 1) % TileCount),
                               NoiseTile((blend.firstTile + 2) % TileCount)};
    int32_t* out = &octaveTiles[size_t(i) * TileValues];
    for (int e = 0; e < TileValues; ++e) {
      int64_t value = 0;
      // Tile values and factors both carry 14 fraction bits, so shifting by 15 leaves half the
      // height at the tiles' scale: 16384 times 8192 gives 4096.
      for (int k = 0; k < 3; ++k) value += (int64_t(tiles[k][e]) * blend.factors[k]) >> 15;
      out[e] = Saturate(value);
    }
  }
}

// Each group of four octaves fills one block: octave g repeats every 128
// pixels, g + 1 every 64, g + 2 every 32 and g + 3 every 16.
void NormalMapHeights::SumField() {
  for (int g = 0, block = 0; g < octavesInUse && block < BlockCount; g += 4, ++block) {
    const int32_t* sampled[3] = {OctaveOrNull(g), OctaveOrNull(g + 1), OctaveOrNull(g + 2)};
    const int32_t* finest = OctaveOrNull(g + 3);
    int32_t* field = &heightBlocks[size_t(block) * FieldValues];
    for (int y = 0; y < FieldSide; ++y) {
      int64_t sums[FieldSide] = {};
      for (int k = 0; k < 3; ++k)
        if (sampled[k]) AddSampledRow(sampled[k], y, 3 - k, sums);
      for (int x = 0; x < FieldSide; ++x) {
        const int64_t height = (finest ? finest[(y & 15) * TileSide + (x & 15)] : 0) + sums[x];
        field[y * FieldSide + x] = Saturate(height);
      }
    }
  }
}

// octaveTiles keeps the values of earlier frames, so a tile past octavesInUse must not be read.
const int32_t* NormalMapHeights::OctaveOrNull(int k) const {
  return k < octavesInUse ? OctaveTile(k) : nullptr;
}

// The bilinear sample in integer arithmetic, cells of e = 2^shift pixels:
// ((e - fy)((e - fx) T[Y][X] + fx T[Y][X+1]) + fy((e - fx) T[Y+1][X] + fx T[Y+1][X+1])) >> 2 shift,
// taken as the rows blended first (the same integers), for a whole row y.
void NormalMapHeights::AddSampledRow(const int32_t* tile, int y, int shift, int64_t* sums) {
  const int cell = 1 << shift;
  // Row 125 with 8-pixel cells gives Y = 15, Y1 = 0 and fy = 5: the last cell blends back into the
  // first row.
  const int Y = (y >> shift) & 15, Y1 = (Y + 1) & 15;
  const int64_t fy = y & (cell - 1);
  int64_t blended[TileSide];
  for (int X = 0; X < TileSide; ++X)
    blended[X] = (cell - fy) * tile[Y * TileSide + X] + fy * tile[Y1 * TileSide + X];
  for (int cellX = 0; cellX < FieldSide >> shift; ++cellX) {
    const int64_t left = blended[cellX & 15], right = blended[(cellX + 1) & 15];
    int64_t* out = sums + (cellX << shift);
    // Both blends multiplied by the cell width, so the shift divides by its square, 64 for 8-pixel
    // cells.
    for (int64_t fx = 0; fx < cell; ++fx) out[fx] += ((cell - fx) * left + fx * right) >> (2 * shift);
  }
}
