#include "platform/d3dx9/ImageScaler.h"

#include <algorithm>
#include <cmath>

namespace {

uint32_t At(const DecodedImage::Level& level, UINT x, UINT y) {
  return level.texels[size_t(std::min(y, level.height - 1)) * level.width + std::min(x, level.width - 1)];
}

unsigned Channel(uint32_t texel, int shift) { return (texel >> shift) & 0xFF; }

uint32_t Bilinear(const DecodedImage::Level& source, float u, float v) {
  float fx = std::max(0.0f, u), fy = std::max(0.0f, v);
  UINT x = UINT(fx), y = UINT(fy);
  float ax = fx - float(x), ay = fy - float(y);
  uint32_t t00 = At(source, x, y), t10 = At(source, x + 1, y);
  uint32_t t01 = At(source, x, y + 1), t11 = At(source, x + 1, y + 1);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float top = float(Channel(t00, shift)) * (1 - ax) + float(Channel(t10, shift)) * ax;
    float bottom = float(Channel(t01, shift)) * (1 - ax) + float(Channel(t11, shift)) * ax;
    out |= uint32_t(std::lround(top * (1 - ay) + bottom * ay)) << shift;
  }
  return out;
}

}  // namespace

DecodedImage::Level ImageScaler::Resize(const DecodedImage::Level& source, UINT width, UINT height,
                                        bool point) {
  DecodedImage::Level out{width, height, std::vector<uint32_t>(size_t(width) * height)};
  float sx = float(source.width) / float(width), sy = float(source.height) / float(height);
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      float u = (float(x) + 0.5f) * sx, v = (float(y) + 0.5f) * sy;
      out.texels[size_t(y) * width + x] =
          point ? At(source, UINT(u), UINT(v)) : Bilinear(source, u - 0.5f, v - 0.5f);
    }
  }
  return out;
}

DecodedImage::Level ImageScaler::Halve(const DecodedImage::Level& source, bool point) {
  UINT width = std::max(1u, source.width / 2), height = std::max(1u, source.height / 2);
  DecodedImage::Level out{width, height, std::vector<uint32_t>(size_t(width) * height)};
  for (UINT y = 0; y < height; ++y) {
    for (UINT x = 0; x < width; ++x) {
      UINT x0 = 2 * x, y0 = 2 * y;
      uint32_t t[4] = {At(source, x0, y0), At(source, x0 + 1, y0), At(source, x0, y0 + 1),
                       At(source, x0 + 1, y0 + 1)};
      uint32_t texel = t[0];
      if (!point) {
        texel = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          unsigned sum =
              Channel(t[0], shift) + Channel(t[1], shift) + Channel(t[2], shift) + Channel(t[3], shift);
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
    size_t sz = size_t(z) * source.depth / depth;
    for (UINT y = 0; y < height; ++y) {
      size_t sy = size_t(y) * source.height / height;
      for (UINT x = 0; x < width; ++x) {
        size_t sx = size_t(x) * source.width / width;
        out.texels[i++] = source.texels[(sz * source.height + sy) * source.width + sx];
      }
    }
  }
  return out;
}
