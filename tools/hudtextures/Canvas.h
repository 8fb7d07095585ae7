// A picture drawn in software: straight-alpha RGBA pixels, anti-aliased
// strokes, discs and rings composited "over" what is there, and saving as
// an uncompressed 32-bit TGA (alpha kept), a PNG (alpha kept), a JPEG, a
// 24-bit BMP or an icon file (one PNG image, at most 256 x 256).
#pragma once

#include <string>
#include <vector>

struct Rgba {
  unsigned char r, g, b, a;
};

class Canvas {
 public:
  Canvas(int width, int height);

  // A line from (x0, y0) to (x1, y1) with round ends.
  void Stroke(float x0, float y0, float x1, float y1, float width, Rgba colour);
  // A stroke along the direction `degrees` clockwise from straight up,
  // from `inner` to `outer` away from the centre.
  void RadialStroke(float cx, float cy, float degrees, float inner, float outer, float width, Rgba colour);
  void FillDisc(float cx, float cy, float radius, Rgba colour);
  void FillTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Rgba colour);
  void Ring(float cx, float cy, float radius, float width, Rgba colour);
  // Replaces every pixel: `inner` at the centre to `outer` at the radius and beyond.
  void RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer);
  // Replaces the pixels of [left, right) x [top, bottom): one colour, or
  // `top` in the first row to `bottom` in the last.
  void FillRect(int left, int top, int right, int bottom, Rgba colour);
  void VerticalGradient(int left, int top, int right, int bottom, Rgba topColour, Rgba bottomColour);

  // Replaces one pixel; nothing outside the picture.
  void Set(int x, int y, Rgba colour);
  // One pixel; transparent black outside the picture.
  Rgba At(int x, int y) const;
  int Width() const { return width_; }
  int Height() const { return height_; }

  bool SaveTga(const std::string& path) const;
  // 24-bit, alpha dropped.
  bool SaveBmp(const std::string& path) const;
  bool SaveJpeg(const std::string& path) const;
  bool SavePng(const std::string& path) const;
  bool SaveIco(const std::string& path) const;
  static bool MakeFolder(const std::string& path);

 private:
  std::vector<unsigned char> Rgb() const;
  // Composites the colour over the pixel with `coverage` (0..1) of its alpha.
  void Blend(int x, int y, Rgba colour, float coverage);
  // Calls the coverage function for every pixel centre in the box.
  template <class Coverage>
  void Cover(float left, float top, float right, float bottom, Rgba colour, Coverage coverage);

  int width_, height_;
  std::vector<Rgba> pixels_;
};
