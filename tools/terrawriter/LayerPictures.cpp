#include "tools/terrawriter/LayerPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/hudtextures/Canvas.h"
#include "tools/terrawriter/ValueNoise.h"

namespace {

const int kSize = 256;
const int kBlackSize = 8;

struct Palette {
  Rgba dark, light;
  // Lattice period of the coarse noise, and how much the fine grain adds.
  int period;
  float grain;
  unsigned int seed;
};

unsigned char Channel(unsigned char dark, unsigned char light, float t) {
  return static_cast<unsigned char>(std::lround(dark + (light - dark) * std::clamp(t, 0.0f, 1.0f)));
}

// Coarse patches and fine grain, both repeating over the picture.
Canvas DrawGround(const Palette& palette) {
  const std::vector<ValueNoise> patches = ValueNoise::Octaves(palette.period, 4, palette.seed);
  const ValueNoise grain(64, palette.seed + 1u);
  Canvas canvas(kSize, kSize);
  const float toPatches = static_cast<float>(palette.period) / kSize;
  const float toGrain = 64.0f / kSize;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float t = ValueNoise::Fractal(patches, x * toPatches, y * toPatches) +
                      (grain.At(x * toGrain * 4.0f, y * toGrain * 4.0f) - 0.5f) * palette.grain;
      canvas.Set(
          x, y,
          Rgba{Channel(palette.dark.r, palette.light.r, t), Channel(palette.dark.g, palette.light.g, t),
               Channel(palette.dark.b, palette.light.b, t), 255});
    }
  }
  return canvas;
}

}  // namespace

bool LayerPictures::Write(const std::string& folder) {
  const std::string terra = folder + "/Textures/Terra/";
  if (!Canvas::MakeFolder(terra)) return false;
  Canvas black(kBlackSize, kBlackSize);
  for (int y = 0; y < kBlackSize; ++y)
    for (int x = 0; x < kBlackSize; ++x) black.Set(x, y, Rgba{0, 0, 0, 255});
  const struct {
    const char* name;
    Palette palette;
  } grounds[] = {
      {"Sand.jpg", {{150, 128, 88, 255}, {214, 196, 150, 255}, 8, 0.35f, 11u}},
      {"Grass.jpg", {{38, 72, 22, 255}, {96, 140, 52, 255}, 8, 0.6f, 23u}},
      {"Rock.jpg", {{70, 66, 64, 255}, {150, 146, 140, 255}, 4, 0.5f, 37u}},
      {"Earth.jpg", {{78, 52, 32, 255}, {140, 104, 70, 255}, 8, 0.45f, 51u}},
  };
  bool written = black.SaveBmp(terra + "Black.bmp");
  for (const auto& ground : grounds)
    written = DrawGround(ground.palette).SaveJpeg(terra + ground.name) && written;
  return written;
}
