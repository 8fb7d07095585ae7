// The colour picker's colour model: hue (one turn = 1), saturation and
// lightness, each 0..1, against red, green and blue. The palette picture the
// skin tool draws uses the same conversion, so the colour under the
// picker's pointer is the colour it picks.
#pragma once

#include <algorithm>

struct HslColour {
  float hue, saturation, lightness;
};

struct RgbColour {
  float red, green, blue;
};

// The pure hue by sextant, moved towards grey by the saturation, then
// towards black or white by the lightness.
inline RgbColour HslToRgb(const HslColour& hsl) {
  const float h = hsl.hue;
  float c[3];
  if (h <= 1.0f / 6.0f) {
    c[0] = 1.0f, c[1] = 6.0f * h, c[2] = 0.0f;
  } else if (h <= 2.0f / 6.0f) {
    c[0] = 1.0f - 6.0f * (h - 1.0f / 6.0f), c[1] = 1.0f, c[2] = 0.0f;
  } else if (h <= 0.5f) {
    c[0] = 0.0f, c[1] = 1.0f, c[2] = 6.0f * (h - 2.0f / 6.0f);
  } else if (h <= 4.0f / 6.0f) {
    c[0] = 0.0f, c[1] = 1.0f - 6.0f * (h - 0.5f), c[2] = 1.0f;
  } else if (h <= 5.0f / 6.0f) {
    c[0] = 6.0f * (h - 4.0f / 6.0f), c[1] = 0.0f, c[2] = 1.0f;
  } else {
    c[0] = 1.0f, c[1] = 0.0f, c[2] = 1.0f - 6.0f * (h - 5.0f / 6.0f);
  }
  const float l = hsl.lightness;
  for (float& component : c) {
    component = (component - 0.5f) * hsl.saturation + 0.5f;
    component = l < 0.5f ? component * 2.0f * l : component + (2.0f * l - 1.0f) * (1.0f - component);
  }
  return RgbColour{c[0], c[1], c[2]};
}

// A grey has hue 0.5 and saturation 0.
inline HslColour RgbToHsl(const RgbColour& rgb) {
  const float most = std::max({rgb.red, rgb.green, rgb.blue});
  const float least = std::min({rgb.red, rgb.green, rgb.blue});
  HslColour hsl{0.5f, 0.0f, (most + least) / 2.0f};
  if (most == least) return hsl;
  const float d = most - least;
  if (rgb.red == most) {
    hsl.hue = (rgb.green - rgb.blue) / (6.0f * d);
    if (rgb.green < rgb.blue) hsl.hue += 1.0f;
  } else {
    hsl.hue = rgb.green == most ? (rgb.blue - rgb.red) / (6.0f * d) + 1.0f / 3.0f
                                : (rgb.red - rgb.green) / (6.0f * d) + 2.0f / 3.0f;
    if (hsl.hue > 1.0f) hsl.hue -= 1.0f;
  }
  hsl.saturation = hsl.lightness < 0.5f ? d / (2.0f * hsl.lightness) : d / (2.0f - 2.0f * hsl.lightness);
  return hsl;
}
