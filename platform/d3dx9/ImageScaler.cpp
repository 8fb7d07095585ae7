/*
 * Makes new images of another size from 32-bit texels and leaves the source as it was. Flat images
 * are resized by nearest texel or bilinear blending, or halved by averaging 2 by 2 blocks; volumes
 * take the nearest texel only. Texels are stored row by row, and slice by slice in a volume.
 * Source sizes must be at least 1, because reads are clamped to size - 1.
 */
#include "platform/d3dx9/ImageScaler.h"

#include <algorithm>
#include <vector>

namespace {

// Places past the right or bottom edge read the last column or row, which Halve relies on for
// sizes of 1.
uint32_t At(const DecodedImage::Level& level, UINT x, UINT y) {
  return level.texels[size_t(std::min(y, level.height - 1)) * level.width + std::min(x, level.width - 1)];
}

unsigned Channel(uint32_t texel, int shift) { return (texel >> shift) & 0xFF; }

// One axis of a bilinear resize: for each output place, the two source
// places either side of its centre and the weight of the second one.
struct Taps {
  std::vector<UINT> first, second;
  std::vector<float> weight;
};

// Going from 2 to 4, the places are 0, 0.25, 0.75 and 1.25. The first three blend sources 0 and 1
// with weights 0, 0.25 and 0.75; the last has both taps on source 1, so its weight has no effect.
Taps TapsFor(UINT sourceSize, UINT size) {
  Taps taps;
  taps.first.resize(size);
  taps.second.resize(size);
  taps.weight.resize(size);
  float step = float(sourceSize) / float(size);
  for (UINT i = 0; i < size; ++i) {
    // The halves line up texel centres rather than edges. The first place can come out negative
    // when enlarging, and max brings it to 0 before the cast to unsigned.
    float place = std::max(0.0f, (float(i) + 0.5f) * step - 0.5f);
    UINT first = UINT(place);
    taps.weight[i] = place - float(first);
    taps.first[i] = std::min(first, sourceSize - 1);
    taps.second[i] = std::min(first + 1, sourceSize - 1);
  }
  return taps;
}

// Four channels (blue, green, red, alpha) at once; each lane computes just
// what one float of the channel would.
typedef float Lanes __attribute__((vector_size(16)));
typedef int WholeLanes __attribute__((vector_size(16)));

// The lane order must match the shifts in Pack.
Lanes Unpack(uint32_t texel) {
  return Lanes{float(texel & 0xFF), float((texel >> 8) & 0xFF), float((texel >> 16) & 0xFF),
               float(texel >> 24)};
}

// std::lround for the non-negative values blending gives: the fraction is
// exact, so a half rounds up as lround rounds it away from zero.
uint32_t Pack(Lanes value) {
  // The conversion cuts toward zero: 127.5 gives 127 with 0.5 left over, so the comparison yields
  // -1 and subtracting it gives 128.
  WholeLanes whole = __builtin_convertvector(value, WholeLanes);
  WholeLanes up = (value - __builtin_convertvector(whole, Lanes)) >= 0.5f;
  whole -= up;  // a true comparison is -1
  return uint32_t(whole[0]) | uint32_t(whole[1]) << 8 | uint32_t(whole[2]) << 16 | uint32_t(whole[3]) << 24;
}

// One source row blended between its columns at every output column.
void BlendRow(const uint32_t* row, const Taps& columns, std::vector<Lanes>* out) {
  for (size_t x = 0; x < columns.first.size(); ++x) {
    float ax = columns.weight[x];
    (*out)[x] = Unpack(row[columns.first[x]]) * (1 - ax) + Unpack(row[columns.second[x]]) * ax;
  }
}

DecodedImage::Level Bilinear(const DecodedImage::Level& source, UINT width, UINT height) {
  DecodedImage::Level out{width, height, std::vector<uint32_t>(size_t(width) * height)};
  Taps columns = TapsFor(source.width, width), rows = TapsFor(source.height, height);
  // Two source rows blended between columns, kept by row: neighbouring
  // output rows share them.
  std::vector<Lanes> blended[2] = {std::vector<Lanes>(width), std::vector<Lanes>(width)};
  // No real row has this number, so the first lookups miss and fill the slots.
  UINT blendedRow[2] = {UINT(-1), UINT(-1)};
  // Returns the slot that holds sourceRow, blending it into the spare slot only when neither has
  // it. Going from 2 rows to 4 blends just two rows in total.
  auto slotOf = [&](UINT sourceRow, int spare) {
    for (int i = 0; i < 2; ++i) {
      if (blendedRow[i] == sourceRow) return i;
    }
    BlendRow(&source.texels[size_t(sourceRow) * source.width], columns, &blended[spare]);
    blendedRow[spare] = sourceRow;
    return spare;
  };
  for (UINT y = 0; y < height; ++y) {
    // The spare for the upper row is slot 0 when slot 1 already holds the lower row, so that row
    // is not overwritten.
    int upper = slotOf(rows.first[y], blendedRow[1] == rows.second[y] ? 0 : 1);
    // The lower row may only replace the other slot, which keeps the upper one intact. At the
    // bottom edge both rows can be the same, and then both lookups return one slot.
    int lower = slotOf(rows.second[y], 1 - upper);
    float ay = rows.weight[y];
    uint32_t* row = &out.texels[size_t(y) * width];
    const std::vector<Lanes>&top = blended[upper], &bottom = blended[lower];
    for (UINT x = 0; x < width; ++x) row[x] = Pack(top[x] * (1 - ay) + bottom[x] * ay);
  }
  return out;
}

}  // namespace

DecodedImage::Level ImageScaler::Resize(const DecodedImage::Level& source, UINT width, UINT height,
                                        bool point) {
  if (!point) return Bilinear(source, width, height);
  DecodedImage::Level out{width, height, std::vector<uint32_t>(size_t(width) * height)};
  float sx = float(source.width) / float(width), sy = float(source.height) / float(height);
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      // Samples at the centre of each output texel: going from 4 to 2 columns picks columns 1 and
      // 3.
      float u = (float(x) + 0.5f) * sx, v = (float(y) + 0.5f) * sy;
      out.texels[size_t(y) * width + x] = At(source, UINT(u), UINT(v));
    }
  }
  return out;
}

DecodedImage::Level ImageScaler::Halve(const DecodedImage::Level& source, bool point) {
  // A side of 1 stays 1, so 5 by 1 becomes 2 by 1. An odd side drops its last column or row: with
  // 5 columns, only 0 to 3 are read.
  UINT width = std::max(1u, source.width / 2), height = std::max(1u, source.height / 2);
  DecodedImage::Level out{width, height, std::vector<uint32_t>(size_t(width) * height)};
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      UINT x0 = 2 * x, y0 = 2 * y;
      uint32_t t[4] = {At(source, x0, y0), At(source, x0 + 1, y0), At(source, x0, y0 + 1),
                       At(source, x0 + 1, y0 + 1)};
      // Point mode keeps the top left texel of the block.
      uint32_t texel = t[0];
      if (!point) {
        texel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          unsigned sum =
              Channel(t[0], shift) + Channel(t[1], shift) + Channel(t[2], shift) + Channel(t[3], shift);
          // Adding 2 rounds to nearest: 1, 2, 2 and 2 sum to 7 and give 2, where plain division
          // gives 1. The largest sum, 1020, gives 255, so no channel spills into the next.
          texel |= uint32_t((sum + 2) / 4) << shift;
        }
      }
      out.texels[size_t(y) * width + x] = texel;
    }
  }
  return out;
}

DecodedImage::Level ImageScaler::ResizeVolume(const DecodedImage::Level& source, UINT width, UINT height,
                                              UINT depth) {
  DecodedImage::Level out{width, height, std::vector<uint32_t>(size_t(width) * height * depth), depth};
  size_t i = 0;
  for (UINT z = 0; z < depth; ++z) {
    // Whole-number scaling rounds down and so takes the start of each step, not its centre: going
    // from 4 to 2 picks 0 and 2. As z is below depth, the result stays below source.depth; rows
    // and columns work the same way.
    size_t sz = size_t(z) * source.depth / depth;
    for (UINT y = 0; y < height; ++y) {
      size_t sy = size_t(y) * source.height / height;
      for (UINT x = 0; x < width; ++x) {
        size_t sx = size_t(x) * source.width / width;
        // Output is written in storage order, so a running index is enough; the loops must stay
        // nested z, y, x.
        out.texels[i++] = source.texels[(sz * source.height + sy) * source.width + sx];
      }
    }
  }
  return out;
}
