// The CPU half of the water normal map: 256 tiles of smoothed noise made once
// from the 15-bit generator, and per frame the octave blends and the 128 x 128
// fixed-point height field they sum to, which tiles seamlessly. Needs no
// device; NormalMapGen uploads the field and turns it into the normal map.
//
// Outside values (a scene's "Octaves", "Falloff", "bump_speed") never reach
// memory beyond the arrays: at most four groups of four octaves are summed,
// octaves not computed this frame read as zero, a count below 1 or weights
// whose sum is 0 or not finite give a flat field, and sums too large for 32
// bits saturate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class NormalMapHeights {
 public:
  static constexpr int TileCount = 256;
  static constexpr int TileSide = 16;
  static constexpr int TileValues = TileSide * TileSide;
  static constexpr int MaxOctaves = 32;
  static constexpr int FieldSide = 128;
  static constexpr int FieldValues = FieldSide * FieldSide;
  static constexpr int BlockCount = 4;
  static constexpr float FixedOne = 16384.0f;

  // The three tiles an octave blends at its clock value x, and the blend's
  // fixed-point factors for an octave of weight w.
  struct Blend {
    int firstTile;
    int32_t factors[3];
  };

  // The noise tiles from 65536 draws of the layer's generator, in draw order.
  NormalMapHeights();

  // time := time + dt x speed.
  void Advance(double dt);
  // Weights, octave tiles and the height field for the current time.
  void Build();

  // One tile smoothed from its 256 noise values (element (x, y) at 16y + x,
  // neighbours wrapping within the tile).
  static void SmoothTile(const float* values, int32_t* tile);
  // Tiles G, G + 1, G + 2 (modulo 256) and their factors at clock value x.
  static Blend BlendAt(double x, float weight);
  // The 16-bit texel of a height: its low 16 bits after subtracting 0x8000.
  static uint16_t Texel(int32_t height);

  // ---- The steps of Build ------------------------------------------------
  // False (weights all zero) when the field is flat.
  bool ComputeWeights();
  void BlendOctaves();
  void SumField();

  // The first height block: the one uploaded.
  const int32_t* Field() const { return heightBlocks.data(); }
  int32_t* Field() { return heightBlocks.data(); }
  const int32_t* NoiseTile(int t) const { return &noiseTiles[size_t(t) * TileValues]; }
  const int32_t* OctaveTile(int i) const { return &octaveTiles[size_t(i) * TileValues]; }

  std::vector<int32_t> noiseTiles;    // TileCount x TileValues
  std::vector<int32_t> octaveTiles;   // MaxOctaves x TileValues
  std::vector<int32_t> heightBlocks;  // BlockCount x FieldValues
  int octavesInUse = 0;
  float weights[MaxOctaves] = {};
  double time = 0.0;
  float speed = 1.4f;
  float falloff = 0.607f;
  float octaveSpeed = 1.27f;
  int octaves = 8;

 private:
  // Octave tile k, or null when octave k is not computed this frame.
  const int32_t* OctaveOrNull(int k) const;
  // Adds the bilinear samples of a tile along field row y, cells 2^shift wide.
  static void AddSampledRow(const int32_t* tile, int y, int shift, int64_t* sums);
};
