/*
 * Draws into one row-by-row buffer of straight-alpha pixels and encodes that buffer into several
 * file formats. Fills, gradients and Set replace pixels outright, while strokes, discs, rings and
 * triangles go through Cover, which asks a distance function for the coverage at each pixel centre
 * and passes it to Blend. The shapes measure distance in pixels and add 0.5, so an edge fades over
 * one pixel. Savers return false on failure, and those for BMP and JPEG take their bytes from Rgb,
 * without alpha.
 */
#include "tools/hudtextures/Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace {

const float kPi = 3.14159265f;

float Clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

// Projects the point onto the line and clamps to the ends, which rounds the stroke's ends. For (0,
// 0) to (10, 0) and the point (13, 4), t is clamped from 1.3 to 1 and the distance is 5. A segment
// of no length counts as a point.
float DistanceToSegment(float px, float py, float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  float lengthSquared = dx * dx + dy * dy;
  float t = lengthSquared > 0 ? Clamp01(((px - x0) * dx + (py - y0) * dy) / lengthSquared) : 0.0f;
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

// The difference is taken as int, so a falling channel works: 250 to 206 at 0.25 gives 239. t has
// to be within 0 to 1 for the result to fit a byte.
unsigned char Mix(unsigned char a, unsigned char b, float t) {
  return static_cast<unsigned char>(std::lround(a + (b - a) * t));
}

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(width * height, Rgba{0, 0, 0, 0}) {}

// Does not check the position; Cover clips before calling. Dividing by the resulting alpha keeps
// the colour straight: white at coverage 0.5 gives grey 128 over opaque black, but pure white with
// alpha 128 over a clear pixel.
void Canvas::Blend(int x, int y, Rgba colour, float coverage) {
  Rgba& pixel = pixels_[y * width_ + x];
  float source = colour.a / 255.0f * coverage;
  float destination = pixel.a / 255.0f;
  float out = source + destination * (1 - source);
  // Both alphas are zero here, and the division below would be by zero.
  if (out <= 0) return;
  auto channel = [&](unsigned char s, unsigned char d) {
    return static_cast<unsigned char>(std::lround((s * source + d * destination * (1 - source)) / out));
  };
  pixel = Rgba{channel(colour.r, pixel.r), channel(colour.g, pixel.g), channel(colour.b, pixel.b),
               static_cast<unsigned char>(std::lround(out * 255))};
}

// The box only limits the work and is clipped to the picture; the coverage decides what is drawn.
// Callers widen it by a pixel so that the soft edge is not cut off.
template <class Coverage>
void Canvas::Cover(float left, float top, float right, float bottom, Rgba colour, Coverage coverage) {
  int x0 = std::max(0, static_cast<int>(std::floor(left))),
      x1 = std::min(width_ - 1, static_cast<int>(right));
  int y0 = std::max(0, static_cast<int>(std::floor(top))),
      y1 = std::min(height_ - 1, static_cast<int>(bottom));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      float amount = Clamp01(coverage(x + 0.5f, y + 0.5f));
      if (amount > 0) Blend(x, y, colour, amount);
    }
  }
}

// With width 2.2 the coverage is full up to 0.6 from the line, one half at 1.1 and gone at 1.6.
void Canvas::Stroke(float x0, float y0, float x1, float y1, float width, Rgba colour) {
  float half = width / 2 + 1;
  Cover(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half,
        colour,
        [&](float px, float py) { return width / 2 - DistanceToSegment(px, py, x0, y0, x1, y1) + 0.5f; });
}

void Canvas::RadialStroke(float cx, float cy, float degrees, float inner, float outer, float width,
                          Rgba colour) {
  // Rows grow downwards, so straight up is minus y: 0 degrees gives (0, -1) and 90 gives (1, 0).
  float dx = std::sin(degrees * kPi / 180), dy = -std::cos(degrees * kPi / 180);
  Stroke(cx + dx * inner, cy + dy * inner, cx + dx * outer, cy + dy * outer, width, colour);
}

void Canvas::FillDisc(float cx, float cy, float radius, Rgba colour) {
  Cover(cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1, colour,
        [&](float px, float py) { return radius - std::hypot(px - cx, py - cy) + 0.5f; });
}

void Canvas::FillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba colour) {
  const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
  // The sign of the cross product makes the inside positive for either order of the corners. Left
  // and right arrows of the skin arrive in opposite orders.
  float winding = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0) > 0 ? 1.0f : -1.0f;
  // The distance inside the nearest edge, positive within the triangle.
  auto inside = [&](float px, float py) {
    float nearest = 1e9f;
    for (int i = 0; i < 3; ++i) {
      float ex = xs[(i + 1) % 3] - xs[i], ey = ys[(i + 1) % 3] - ys[i];
      float length = std::hypot(ex, ey);
      // A repeated corner makes an edge without direction, which would divide by zero.
      if (length <= 0) continue;
      nearest = std::min(nearest, winding * (ex * (py - ys[i]) - ey * (px - xs[i])) / length);
    }
    return nearest + 0.5f;
  };
  Cover(std::min({x0, x1, x2}) - 1, std::min({y0, y1, y2}) - 1, std::max({x0, x1, x2}) + 1,
        std::max({y0, y1, y2}) + 1, colour, inside);
}

// `radius` runs to the middle of the line: radius 50 and width 4 cover 48 to 52.
void Canvas::Ring(float cx, float cy, float radius, float width, Rgba colour) {
  float outer = radius + width / 2 + 1;
  Cover(cx - outer, cy - outer, cx + outer, cy + outer, colour, [&](float px, float py) {
    return width / 2 - std::fabs(std::hypot(px - cx, py - cy) - radius) + 0.5f;
  });
}

void Canvas::RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float t = Clamp01(std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius);
      pixels_[y * width_ + x] = Rgba{Mix(inner.r, outer.r, t), Mix(inner.g, outer.g, t),
                                     Mix(inner.b, outer.b, t), Mix(inner.a, outer.a, t)};
    }
  }
}

// Replaces alpha as well, so filling with a clear colour erases.
void Canvas::FillRect(int left, int top, int right, int bottom, Rgba colour) {
  VerticalGradient(left, top, right, bottom, colour, colour);
}

void Canvas::VerticalGradient(int left, int top, int right, int bottom, Rgba topColour, Rgba bottomColour) {
  int rows = bottom - top;
  for (int y = std::max(0, top); y < std::min(height_, bottom); ++y) {
    // Counted from the unclipped top, so a rectangle partly outside keeps its shading. Dividing by
    // rows - 1 lets the last row reach the bottom colour exactly; a single row takes the top
    // colour.
    float t = rows > 1 ? static_cast<float>(y - top) / static_cast<float>(rows - 1) : 0.0f;
    Rgba colour{Mix(topColour.r, bottomColour.r, t), Mix(topColour.g, bottomColour.g, t),
                Mix(topColour.b, bottomColour.b, t), Mix(topColour.a, bottomColour.a, t)};
    for (int x = std::max(0, left); x < std::min(width_, right); ++x) pixels_[y * width_ + x] = colour;
  }
}

Rgba Canvas::At(int x, int y) const {
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return Rgba{0, 0, 0, 0};
  return pixels_[y * width_ + x];
}

// Type 2 (uncompressed true colour), 32 bits, rows from the top.
bool Canvas::SaveTga(const std::string& path) const {
  unsigned char header[18] = {0, 0, 2};
  header[12] = static_cast<unsigned char>(width_ & 0xFF);
  header[13] = static_cast<unsigned char>(width_ >> 8);
  header[14] = static_cast<unsigned char>(height_ & 0xFF);
  header[15] = static_cast<unsigned char>(height_ >> 8);
  header[16] = 32;
  // The low four bits state 8 alpha bits, and 0x20 puts the first row at the top, matching the
  // buffer.
  header[17] = 0x28;
  std::vector<unsigned char> bytes(header, header + sizeof header);
  // TGA stores blue first.
  for (const Rgba& pixel : pixels_) bytes.insert(bytes.end(), {pixel.b, pixel.g, pixel.r, pixel.a});
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The file is closed even after a short write, and closing can itself fail when buffered bytes
  // are flushed.
  return fclose(file) == 0 && written;
}

void Canvas::Set(int x, int y, Rgba colour) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = colour;
}

// Alpha is dropped without blending, so a clear pixel shows its stored colour: white for a clear
// white, black for an untouched pixel.
std::vector<unsigned char> Canvas::Rgb() const {
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels_.size() * 3);
  for (const Rgba& pixel : pixels_) rgb.insert(rgb.end(), {pixel.r, pixel.g, pixel.b});
  return rgb;
}

bool Canvas::SaveJpeg(const std::string& path) const {
  return stbi_write_jpg(path.c_str(), width_, height_, 3, Rgb().data(), 92) != 0;
}

bool Canvas::SaveBmp(const std::string& path) const {
  return stbi_write_bmp(path.c_str(), width_, height_, 3, Rgb().data()) != 0;
}

// Rgba is four bytes without padding, so the buffer passes directly as rows of width * 4 bytes.
bool Canvas::SavePng(const std::string& path) const {
  return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

// One PNG image in the icon container: header, directory entry, image.
bool Canvas::SaveIco(const std::string& path) const {
  std::vector<unsigned char> png;
  // The encoder hands over its output through this callback, which appends to `png`; the directory
  // entry needs the final size first.
  auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    bytes->insert(bytes->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
  };
  if (width_ > 256 || height_ > 256 ||
      !stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4)) {
    return false;
  }
  auto little = [](uint32_t value, int count) {
    std::vector<unsigned char> bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return bytes;
  };
  std::vector<unsigned char> bytes = {0, 0, 1, 0, 1, 0};
  // The size fields are one byte each, and 256 wraps to 0, which is how the format writes 256.
  bytes.push_back(static_cast<unsigned char>(width_ & 0xFF));
  bytes.push_back(static_cast<unsigned char>(height_ & 0xFF));
  bytes.insert(bytes.end(), {0, 0, 1, 0, 32, 0});
  // The image's length, then its offset: 6 bytes of header and 16 of directory entry make 22.
  for (uint32_t value : {static_cast<uint32_t>(png.size()), 22u}) {
    std::vector<unsigned char> field = little(value, 4);
    bytes.insert(bytes.end(), field.begin(), field.end());
  }
  bytes.insert(bytes.end(), png.begin(), png.end());
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return false;
  bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return fclose(file) == 0 && written;
}

bool Canvas::MakeFolder(const std::string& path) {
  std::error_code error;
  // The error code keeps this from throwing. Its result is not used because an existing folder
  // also returns false; the check below gives the answer.
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}
