// The shipped skin picture read back from the staged Data folder, so pixel
// tests can compare what the GUI drew with the texels of each sprite.
#pragma once

#include <stb_image.h>

#include <cstdint>
#include <cstdlib>

#include "gui/SkinSprite.h"

namespace test {

class SkinSheet {
 public:
  SkinSheet() = default;
  ~SkinSheet() { stbi_image_free(pixels_); }
  SkinSheet(const SkinSheet&) = delete;
  SkinSheet& operator=(const SkinSheet&) = delete;

  // From the working folder, the staged loose Data folder's parent.
  bool Load() {
    if (!pixels_) pixels_ = stbi_load("Data/GUI/Skin.png", &width_, &height_, &channels_, 4);
    return pixels_ != nullptr;
  }

  // Texel (x, y) of the sprite as red, green, blue and alpha.
  const unsigned char* Texel(const SkinSprite& sprite, int x, int y) const {
    int tx = static_cast<int>(sprite.u1 * 512) + x, ty = static_cast<int>(sprite.v1 * 512) + y;
    return pixels_ + (ty * width_ + tx) * 4;
  }

  // The texel blended over the background as the GUI blends, as XRGB.
  uint32_t Blended(const SkinSprite& sprite, int x, int y, uint32_t background) const {
    const unsigned char* texel = Texel(sprite, x, y);
    uint32_t out = 0xFF000000;
    for (int c = 0; c < 3; ++c) {
      int dst = (background >> (16 - 8 * c)) & 0xFF;
      int blended = (texel[c] * texel[3] + dst * (255 - texel[3]) + 127) / 255;
      out |= static_cast<uint32_t>(blended) << (16 - 8 * c);
    }
    return out;
  }

 private:
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// Each colour channel within the tolerance.
inline bool NearColour(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  }
  return true;
}

}  // namespace test
