// The water height field without a device: smoothing by hand, the octave
// weights and blends, the field's wrap, the texel values and the flat field
// for counts and weights that make no sense.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "nodes/landscape/NormalMapHeights.h"
#include "platform/system/System.h"

namespace {

using Heights = NormalMapHeights;

// 6/14 and 1/14 of one noise unit in fixed point, truncated.
const int32_t kCentre = 7021;
// The nine truncated shares add up to 7021 + 8 * 1170 = 16381, three short of a full unit of
// 16384. The all-ones tile below must still give 16384, so the smoothing has to add first and
// truncate once at the end.
const int32_t kNeighbour = 1170;

TEST(NormalMapHeightsTest, SmoothingByHand) {
  std::vector<float> ones(Heights::TileValues, 1.0f);
  std::vector<int32_t> tile(Heights::TileValues);
  Heights::SmoothTile(ones.data(), tile.data());
  for (int32_t value : tile) ASSERT_EQ(16384, value) << "all ones stay one";

  struct Case {
    int x, y;
  };
  // One spike lies inside the tile and two lie in corners, where the neighbours wrap to the
  // opposite edges: the spike at 0,0 also reaches column 15 and row 15.
  const Case spikes[] = {{7, 9}, {0, 0}, {15, 15}};
  for (const Case& spike : spikes) {
    std::vector<float> values(Heights::TileValues, 0.0f);
    values[spike.y * 16 + spike.x] = 1.0f;
    Heights::SmoothTile(values.data(), tile.data());
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // The wrapped distance from the spike, from -8 to 7. For a spike at 0 and x = 15 it is (15
        // + 16 + 8) % 16 - 8 = -1, a neighbour across the edge. The added 16 keeps the dividend
        // positive, since % takes the sign of its left operand.
        const int dx = ((x - spike.x) % 16 + 16 + 8) % 16 - 8, dy = ((y - spike.y) % 16 + 16 + 8) % 16 - 8;
        const int32_t expected = dx == 0 && dy == 0                       ? kCentre
                                 : std::abs(dx) <= 1 && std::abs(dy) <= 1 ? kNeighbour
                                                                          : 0;
        EXPECT_EQ(expected, tile[y * 16 + x])
            << "spike at " << spike.x << "," << spike.y << ": " << x << "," << y;
      }
    }
  }
}

TEST(NormalMapHeightsTest, NoiseTilesStayWithinTheirRange) {
  CrtSrand(1);
  Heights heights;
  for (int32_t value : heights.noiseTiles) {
    ASSERT_GE(value, -32768);
    ASSERT_LE(value, 32768);
  }
}

TEST(NormalMapHeightsTest, WeightsFallOffAndSumToOne) {
  struct Case {
    int octaves;
    float falloff;
    std::vector<float> expected;
  };
  // The closed form of 1 + 0.607 + ... + 0.607^7, about 2.498, so the first of the eight weights
  // is about 0.400.
  const float sum8 = (1.0f - std::pow(0.607f, 8.0f)) / (1.0f - 0.607f);
  std::vector<float> eight;
  for (int i = 0; i < 8; ++i) eight.push_back(std::pow(0.607f, float(i)) / sum8);
  const Case cases[] = {
      {1, 0.607f, {1.0f}}, {2, 0.607f, {1.0f / 1.607f, 0.607f / 1.607f}}, {8, 0.607f, eight}};
  CrtSrand(1);
  Heights heights;
  for (const Case& c : cases) {
    heights.octaves = c.octaves;
    heights.falloff = c.falloff;
    ASSERT_TRUE(heights.ComputeWeights()) << c.octaves;
    EXPECT_EQ(c.octaves, heights.octavesInUse);
    for (int i = 0; i < c.octaves; ++i)
      EXPECT_NEAR(c.expected[i], heights.weights[i], 1e-6) << c.octaves << ": " << i;
  }
}

TEST(NormalMapHeightsTest, AtTimeZeroEveryOctaveBlendsTheFirstTilesByHalves) {
  // Halves of 16384, within the rounding of pi/3 in single precision.
  const Heights::Blend blend = Heights::BlendAt(0.0, 1.0f);
  EXPECT_EQ(0, blend.firstTile);
  EXPECT_NEAR(8192, blend.factors[0], 1);
  EXPECT_NEAR(8192, blend.factors[1], 1);
  EXPECT_EQ(0, blend.factors[2]);
  // The first tile is the time rounded down, modulo 256: -0.25 gives -1 and so 255, where cutting
  // off the fraction would give 0, and 300.5 gives 300 - 256 = 44.
  EXPECT_EQ(255, Heights::BlendAt(-0.25, 1.0f).firstTile) << "a clock before 0 wraps to the last tile";
  EXPECT_EQ(44, Heights::BlendAt(300.5, 1.0f).firstTile);

  CrtSrand(1);
  Heights heights;
  // A single octave gets the whole weight of 1, the same as was passed to BlendAt above, so Build
  // works with the factors the expected sum uses.
  heights.octaves = 1;
  heights.Build();
  const int32_t* t0 = heights.NoiseTile(0);
  const int32_t* t1 = heights.NoiseTile(1);
  for (int e = 0; e < Heights::TileValues; ++e) {
    // Each product is shifted on its own before the sum, and the order shows: two values of 2 give
    // 0 + 0, while shifting their sum of 32768 would give 1. The third tile is left out because
    // its factor is 0.
    ASSERT_EQ((t0[e] * blend.factors[0] >> 15) + (t1[e] * blend.factors[1] >> 15), heights.OctaveTile(0)[e])
        << e;
  }
}

TEST(NormalMapHeightsTest, TheFieldWrapsSmoothly) {
  CrtSrand(7);
  Heights heights;
  heights.time = 3.7;
  heights.Build();
  const int32_t* field = heights.Field();
  auto at = [field](int x, int y) { return field[(y & 127) * 128 + (x & 127)]; };
  int32_t steepest = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x + 1 < 128; ++x) steepest = std::max(steepest, std::abs(at(x + 1, y) - at(x, y)));
  }
  for (int i = 0; i < 128; ++i) {
    EXPECT_LE(std::abs(at(0, i) - at(127, i)), steepest) << "row " << i << " across the seam";
    // The limit was measured along x only, so a step along y gets twice the room.
    EXPECT_LE(std::abs(at(i, 0) - at(i, 127)), steepest * 2) << "column " << i << " across the seam";
  }
}

// Each height is octave 3 at its pixel plus octaves 0, 1 and 2 sampled
// bilinearly in cells of 8, 4 and 2 pixels, every sum in integers.
TEST(NormalMapHeightsTest, HeightsAreTheFinestOctavePlusBilinearSamples) {
  CrtSrand(5);
  Heights heights;
  heights.octaves = 4;
  heights.time = 2.25;
  heights.Build();
  auto sample = [&](int octave, int x, int y, int s) {
    const int32_t* tile = heights.OctaveTile(octave);
    // Splits a pixel into cell and remainder: with s = 3, x = 13 lies in cell 1 with fx = 5, so
    // columns 1 and 2 weigh 3 and 5 of 8. The weights of both axes multiply up to e * e, which the
    // one shift by 2 * s divides out at the end.
    const int64_t e = 1 << s, X = (x >> s) & 15, Y = (y >> s) & 15, fx = x % e, fy = y % e;
    auto t = [tile](int64_t column, int64_t row) { return int64_t(tile[(row & 15) * 16 + (column & 15)]); };
    return ((e - fy) * ((e - fx) * t(X, Y) + fx * t(X + 1, Y)) +
            fy * ((e - fx) * t(X, Y + 1) + fx * t(X + 1, Y + 1))) >>
           (2 * s);
  };
  const int pixels[][2] = {{0, 0}, {7, 3}, {127, 127}, {64, 9}, {13, 126}, {100, 55}};
  for (const auto& p : pixels) {
    const int x = p[0], y = p[1];
    const int64_t expected = heights.OctaveTile(3)[(y & 15) * 16 + (x & 15)] + sample(0, x, y, 3) +
                             sample(1, x, y, 2) + sample(2, x, y, 1);
    EXPECT_EQ(expected, heights.Field()[y * 128 + x]) << x << "," << y;
  }
}

TEST(NormalMapHeightsTest, TexelIsTheLow16BitsOfTheHeightLessHalf) {
  struct Case {
    int32_t height;
    uint16_t texel;
  };
  // Heights beyond 16 bits wrap and are not clamped: 0x12345 - 0x8000 = 0xA345. The smallest
  // int32_t would overflow a signed 32-bit subtraction, so the result must not depend on one.
  const Case cases[] = {{0, 0x8000},
                        {-1, 0x7FFF},
                        {0x7FFF, 0xFFFF},
                        {-0x8000, 0x0000},
                        {0x8000, 0x0000},
                        {0x12345, 0xA345},
                        {std::numeric_limits<int32_t>::min(), 0x8000}};
  for (const Case& c : cases) EXPECT_EQ(c.texel, Heights::Texel(c.height)) << c.height;
}

// Many octaves sum four groups at most; few read the missing ones as zero;
// counts and weights without meaning give a flat field. Run under the
// sanitizers, a write past the blocks or a read of unset tiles shows.
TEST(NormalMapHeightsTest, OctaveCountsAndFalloffsWithinBounds) {
  struct Case {
    const char* what;
    int octaves;
    float falloff;
    bool flat;
  };
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  // With 2 octaves a falloff of -1 gives the sum 1 - 1 = 0, which cannot be divided by, while
  // -0.9999 leaves about 0.0001 and weights near 10000 and -9999, which still count as usable.
  const Case cases[] = {
      {"20 octaves", 20, 0.607f, false},     {"40 octaves", 40, 0.607f, false},
      {"2 octaves", 2, 0.607f, false},       {"no octave", 0, 0.607f, true},
      {"negative count", -5, 0.607f, true},  {"weights summing to zero", 2, -1.0f, true},
      {"infinite falloff", 3, inf, true},    {"falloff not a number", 3, nan, true},
      {"sum near zero", 2, -0.9999f, false},
  };
  CrtSrand(3);
  // One object goes through the cases in order, so a flat case fails if heights of the case before
  // it stay in the field.
  Heights heights;
  heights.time = 12.25;
  for (const Case& c : cases) {
    heights.octaves = c.octaves;
    heights.falloff = c.falloff;
    heights.Build();
    bool flat = true;
    for (int i = 0; i < Heights::FieldValues; ++i) flat = flat && heights.Field()[i] == 0;
    EXPECT_EQ(c.flat, flat) << c.what;
    EXPECT_LE(heights.octavesInUse, Heights::MaxOctaves) << c.what;
  }
  heights.octaves = 2;
  heights.falloff = 0.607f;
  heights.Build();
  std::vector<int32_t> two(heights.Field(), heights.Field() + Heights::FieldValues);
  const Heights::Blend broad = Heights::BlendAt(heights.time, heights.weights[0]);
  EXPECT_NE(0, broad.factors[0] + broad.factors[1] + broad.factors[2]);
  // Octaves 2 and 3 were not computed: only the two broad scales add up.
  heights.octaves = 4;
  heights.Build();
  EXPECT_NE(two, std::vector<int32_t>(heights.Field(), heights.Field() + Heights::FieldValues));
}

TEST(NormalMapHeightsTest, AdvanceRunsTheClockAtItsSpeed) {
  CrtSrand(1);
  Heights heights;
  // Two seconds take the clock from 0 to 2.8, a speed of 1.4.
  heights.Advance(2.0);
  EXPECT_NEAR(2.8, heights.time, 1e-6);
}

}  // namespace
