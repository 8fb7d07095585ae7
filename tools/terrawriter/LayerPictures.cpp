/*
 * Makes the terrain's ground, grass and decal pictures from noise and simple shapes and saves them
 * under the given folder. Write creates the folders, then draws and saves one picture after
 * another. The grounds share DrawGround and differ only in their palettes, while the tuft, stone
 * ring and trodden patch each have their own function with fixed seeds.
 */
#include "tools/terrawriter/LayerPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/hudtextures/Canvas.h"
#include "tools/terrawriter/ValueNoise.h"

namespace {

const int kSize = 256;
const int kBlackSize = 8;

// The two end colours of a ground, blended channel by channel by the noise, with the settings of
// that noise.
struct Palette {
  Rgba dark, light;
  // Lattice period of the coarse noise, and how much the fine grain adds.
  int period;
  float grain;
  unsigned int seed;
};

// Blends from `dark` at 0 to `light` at 1: 150 and 214 at 0.5 give 182. The clamp is needed
// because added grain can push `t` outside that range, and the result must fit a byte.
unsigned char Channel(unsigned char dark, unsigned char light, float t) {
  return static_cast<unsigned char>(std::lround(dark + (light - dark) * std::clamp(t, 0.0f, 1.0f)));
}

// Coarse patches and fine grain, both repeating over the picture.
Canvas DrawGround(const Palette& palette) {
  const std::vector<ValueNoise> patches = ValueNoise::Octaves(palette.period, 4, palette.seed);
  // A seed of its own keeps the grain from following the coarse patches.
  const ValueNoise grain(64, palette.seed + 1u);
  Canvas canvas(kSize, kSize);
  // The picture's width spans exactly one period, so opposite edges meet: with period 8, a pixel
  // is 1/32 of a lattice step.
  const float toPatches = static_cast<float>(palette.period) / kSize;
  const float toGrain = 64.0f / kSize;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The grain moves one lattice step per pixel, 0.25 times 4, and so repeats a whole four
      // times across the picture. Subtracting 0.5 lets it darken as well as lighten.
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

// Blades fanning up from the bottom centre, dark at the root.
Canvas DrawTuft() {
  const int size = 128;
  Canvas canvas(size, size);
  // Each property of a blade reads this noise at its own row and spacing, so root, tip and colour
  // do not vary in step.
  const ValueNoise lean(16, 71u);
  for (int blade = 0; blade < 14; ++blade) {
    const float root = size * (0.3f + 0.4f * lean.At(blade * 1.7f, 0.5f));
    const float tipX = size * (0.08f + 0.84f * lean.At(blade * 2.3f, 3.5f));
    const float tipY = size * (0.05f + 0.35f * lean.At(blade * 1.1f, 7.5f));
    const unsigned char green = static_cast<unsigned char>(120 + 80 * lean.At(blade * 3.1f, 9.5f));
    // The blade is two strokes meeting halfway between root and tip, the lower one thicker and
    // darker.
    canvas.Stroke(root, size - 2.0f, (root + tipX) / 2, (size + tipY) / 2, 5.0f, Rgba{40, 90, 20, 255});
    canvas.Stroke((root + tipX) / 2, (size + tipY) / 2, tipX, tipY, 3.0f, Rgba{70, green, 40, 255});
  }
  return canvas;
}

// Grey stones around a circle, nothing outside or inside them.
Canvas DrawStoneRing() {
  const int size = 256;
  Canvas canvas(size, size);
  const ValueNoise shade(32, 83u);
  const float centre = size / 2.0f, radius = size * 0.38f;
  const int stones = 18;
  for (int i = 0; i < stones; ++i) {
    // The stones are 20 degrees apart, about 34 pixels between centres, and 28 across, so a small
    // gap stays between neighbours.
    const float angle = 6.2831853f * i / stones;
    const unsigned char grey = static_cast<unsigned char>(110 + 70 * shade.At(i * 1.9f, 2.5f));
    const float x = centre + radius * std::cos(angle), y = centre + radius * std::sin(angle);
    // The darker disc goes down first; the smaller, lighter one, shifted up and left, leaves it
    // showing as a shaded edge at the lower right.
    canvas.FillDisc(x, y, size * 0.055f,
                    Rgba{static_cast<unsigned char>(grey - 30), static_cast<unsigned char>(grey - 30),
                         static_cast<unsigned char>(grey - 35), 255});
    canvas.FillDisc(x - 2, y - 2, size * 0.045f, Rgba{grey, grey, static_cast<unsigned char>(grey - 5), 255});
  }
  return canvas;
}

// Bare earth fading out towards a transparent rim.
Canvas DrawTrodden() {
  const int size = 128;
  Canvas canvas(size, size);
  const ValueNoise grain(16, 97u);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured from pixel centres as a fraction of the width, so the patch is symmetric about
      // the middle.
      const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
      // Full up to a distance of 0.3 and zero from 0.45: at 0.375 `rim` is 0.5, which gives an
      // alpha of 100.
      const float rim = std::clamp((0.45f - std::sqrt(dx * dx + dy * dy)) / 0.15f, 0.0f, 1.0f);
      const float t = grain.At(x / 8.0f, y / 8.0f);
      canvas.Set(x, y,
                 Rgba{Channel(70, 120, t), Channel(48, 86, t), Channel(30, 56, t),
                      static_cast<unsigned char>(std::lround(rim * 200.0f))});
    }
  }
  return canvas;
}

}  // namespace

// A folder that cannot be made ends the work at once, leaving pictures already saved in place. A
// picture that fails to save only turns the result false: each save stands before `&& written`, so
// the later ones still run.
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
  const std::string grass = folder + "/Textures/Grass/", decals = folder + "/Textures/Decals/";
  if (!Canvas::MakeFolder(grass) || !Canvas::MakeFolder(decals)) return false;
  written = DrawTuft().SaveTga(grass + "Tuft.tga") && written;
  written = DrawStoneRing().SaveTga(decals + "StoneRing.tga") && written;
  return DrawTrodden().SaveTga(decals + "Trodden.tga") && written;
}
