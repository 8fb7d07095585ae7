/*
 * Sums a fixed table of sine waves in WaveAt and turns the result into pictures: Frame colours it
 * at one moment of the loop, and Bump stores its height at time 0 as grey. FresnelRamp is
 * independent of the waves, and FrameList names the frames for the animation.
 */
#include "tools/envtextures/WaterPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const float kTwoPi = 6.28318531f;

// Waves with whole numbers of crests across the picture and of cycles over
// the loop: the picture tiles and the animation loops.
struct Wave {
  // These three must stay whole numbers, or a seam shows at the picture's edge or a jump at the
  // loop's end.
  int kx, ky, cycles;
  float amplitude, phase;
};
const Wave kWaves[] = {{1, 2, 1, 0.34f, 0.3f}, {3, -1, 1, 0.24f, 1.7f}, {-2, 3, 2, 0.18f, 4.0f},
                       {5, 4, 1, 0.11f, 2.2f}, {-6, 5, 2, 0.08f, 5.1f}, {7, -8, 3, 0.05f, 0.9f}};

unsigned char Byte(float value) {
  return static_cast<unsigned char>(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255.0f));
}

// The waves' height (-1 .. 1) and crest light at a pixel of a picture that
// tiles every `size` pixels, at a point `time` (0 .. 1) of the loop.
void WaveAt(int x, int y, int size, float time, float* height, float* crest) {
  float total = 0.0f;
  *height = *crest = 0.0f;
  for (const Wave& wave : kWaves) {
    // Moving x by `size` adds kx whole turns, and moving time by 1 adds `cycles` whole turns, so
    // the sine comes back to the same value.
    const float angle = kTwoPi * (float(wave.kx * x + wave.ky * y) / size + wave.cycles * time) + wave.phase;
    *height += wave.amplitude * std::sin(angle);
    *crest += wave.amplitude * std::cos(2.0f * angle);
    // Dividing by the sum of amplitudes keeps both results within -1 to 1 even if the table
    // changes.
    total += wave.amplitude;
  }
  *height /= total;
  *crest /= total;
}

}  // namespace

Canvas WaterPainter::Frame(int frame, int size) {
  Canvas canvas(size, size);
  // Frame 7 is at 7/8, not 1, since time 1 would repeat frame 0.
  const float time = float(frame) / FrameCount;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float height = 0.0f, crest = 0.0f;
      WaveAt(x, y, size, time, &height, &crest);
      const float level = 0.5f + 0.5f * height;
      // Cubing keeps glints to the strongest spots: 0.5 falls to 0.125. Negative values are cut
      // first, as their cube would darken the water.
      const float glint = std::pow(std::max(0.0f, crest), 3.0f);
      canvas.Set(x, y,
                 Rgba{Byte(0.05f + 0.22f * level + 0.6f * glint), Byte(0.27f + 0.30f * level + 0.6f * glint),
                      Byte(0.40f + 0.30f * level + 0.55f * glint), 255});
    }
  }
  return canvas;
}

std::string WaterPainter::FrameName(int frame) { return "water" + std::to_string(frame) + ".jpg"; }

std::string WaterPainter::FrameList() {
  std::string list;
  char seconds[32];
  // Two decimals, giving lines such as "water0.jpg 0.12"; a finer FrameSeconds would be rounded
  // here.
  snprintf(seconds, sizeof seconds, "%.2f", FrameSeconds);
  for (int frame = 0; frame < FrameCount; ++frame) list += FrameName(frame) + " " + seconds + "\r\n";
  return list;
}

Canvas WaterPainter::FresnelRamp(int width, int height) {
  Canvas canvas(width, height);
  for (int x = 0; x < width; ++x) {
    // The last column reaches exactly 1; the max avoids dividing by zero for a width of 1.
    const float grazing = float(x) / float(std::max(1, width - 1));
    // Schlick's approximation with 2% reflectance head-on: the left column is 5, the right one
    // 255.
    const unsigned char value = Byte(0.02f + 0.98f * std::pow(grazing, 5.0f));
    for (int y = 0; y < height; ++y) canvas.Set(x, y, Rgba{value, value, value, 255});
  }
  return canvas;
}

Canvas WaterPainter::Bump(int size) {
  Canvas canvas(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float height = 0.0f, crest = 0.0f;
      WaveAt(x, y, size, 0.0f, &height, &crest);
      // Still water is 128, the lowest possible trough 0 and the highest crest 255.
      const unsigned char grey = Byte(0.5f + 0.5f * height);
      canvas.Set(x, y, Rgba{grey, grey, grey, 255});
    }
  }
  return canvas;
}
