// Draws the pictures of the saver's overlays and loading screen into a
// folder laid out like Data/: the digits strip, the clock dial and its three
// hands, the loading picture with its four corners, and the soft round spot
// that billboards and particles draw. Every picture is made
// here from strokes and gradients; nothing is read.
// With --icon it draws the exported screensaver's icon instead.
// Usage: hudtextures <output folder> | hudtextures --icon <icon file>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/hudtextures/Canvas.h"
#include "tools/hudtextures/StrokeFont.h"

namespace {

const int kGlyphWidth = 32, kGlyphHeight = 48;
const int kDialSize = 256;
const int kLoaderWidth = 512, kLoaderHeight = 512;
const int kCornerWidth = 128, kCornerHeight = 86;
const int kParticleSize = 64;
const int kIconSize = 64;

// The 15 glyphs side by side: 0-9, ":", ".", "A", "M", "P".
Canvas DrawDigits() {
  const char glyphs[] = "0123456789:.AMP";
  Canvas canvas(kGlyphWidth * 15, kGlyphHeight);
  for (int i = 0; i < 15; ++i) {
    StrokeFont::DrawGlyph(canvas, glyphs[i], i * kGlyphWidth + 4.0f, 4.0f, kGlyphWidth - 8.0f,
                          kGlyphHeight - 8.0f, 4.5f, Rgba{255, 255, 255, 255});
  }
  return canvas;
}

Canvas DrawDial() {
  Canvas canvas(kDialSize, kDialSize);
  float c = kDialSize / 2.0f;
  canvas.FillDisc(c, c, c - 4, Rgba{16, 24, 40, 170});
  canvas.Ring(c, c, c - 6, 3.0f, Rgba{230, 230, 240, 255});
  for (int hour = 0; hour < 12; ++hour) {
    float inner = hour % 3 == 0 ? c - 34 : c - 24;
    canvas.RadialStroke(c, c, hour * 30.0f, inner, c - 14, hour % 3 == 0 ? 4.0f : 2.5f,
                        Rgba{230, 230, 240, 255});
  }
  canvas.FillDisc(c, c, 6, Rgba{230, 230, 240, 255});
  return canvas;
}

// A hand over the whole dial square, pointing at twelve from the centre.
Canvas DrawHand(float length, float width, Rgba colour) {
  Canvas canvas(kDialSize, kDialSize);
  float c = kDialSize / 2.0f;
  canvas.RadialStroke(c, c, 180.0f, 0, 14, width, colour);
  canvas.RadialStroke(c, c, 0.0f, 0, length, width, colour);
  return canvas;
}

Canvas DrawLoader() {
  Canvas canvas(kLoaderWidth, kLoaderHeight);
  canvas.RadialGradient(kLoaderWidth / 2.0f, kLoaderHeight / 2.0f, kLoaderWidth * 0.75f,
                        Rgba{40, 70, 130, 255}, Rgba{6, 10, 24, 255});
  for (int i = 1; i <= 5; ++i) {
    canvas.Ring(kLoaderWidth / 2.0f, kLoaderHeight / 2.0f, 40.0f * i + 20, 1.5f, Rgba{120, 160, 220, 90});
  }
  StrokeFont::DrawText(canvas, "TESSARY", 76, 226, 360, 60, 5.0f, Rgba{235, 240, 255, 255});
  return canvas;
}

// A bracket in the picture's own corner: (right, bottom) say which.
Canvas DrawCorner(bool right, bool bottom) {
  Canvas canvas(kCornerWidth, kCornerHeight);
  float x = right ? kCornerWidth - 12.0f : 12.0f;
  float y = bottom ? kCornerHeight - 12.0f : 12.0f;
  Rgba colour{150, 190, 255, 220};
  canvas.Stroke(x, y, right ? x - 70 : x + 70, y, 4.0f, colour);
  canvas.Stroke(x, y, x, bottom ? y - 46 : y + 46, 4.0f, colour);
  return canvas;
}

// White at the centre fading to black at the rim, smooth at both ends.
Canvas DrawParticle() {
  Canvas canvas(kParticleSize, kParticleSize);
  float c = kParticleSize / 2.0f;
  for (int ring = 0; ring < 16; ++ring) {
    float radius = c * (1.0f - ring / 16.0f);
    unsigned char level = static_cast<unsigned char>(255.0f * (ring + 1) / 16.0f * (ring + 1) / 16.0f);
    canvas.FillDisc(c, c, radius, Rgba{level, level, level, 255});
  }
  return canvas;
}

// The column of the demo on a night-blue disc.
Canvas DrawIcon() {
  Canvas canvas(kIconSize, kIconSize);
  float c = kIconSize / 2.0f;
  canvas.FillDisc(c, c, c - 1, Rgba{20, 36, 78, 255});
  canvas.Ring(c, c, c - 3, 2.0f, Rgba{120, 160, 220, 255});
  StrokeFont::DrawGlyph(canvas, 'T', 18, 14, 28, 36, 5.0f, Rgba{235, 240, 255, 255});
  return canvas;
}

bool Save(const Canvas& canvas, const std::string& path) {
  bool saved = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0 ? canvas.SaveJpeg(path)
                                                                                : canvas.SaveTga(path);
  if (!saved) fprintf(stderr, "hudtextures: cannot write %s\n", path.c_str());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icon") {
    bool saved = DrawIcon().SaveIco(argv[2]);
    if (!saved) fprintf(stderr, "hudtextures: cannot write %s\n", argv[2]);
    return saved ? 0 : 1;
  }
  if (argc != 2) {
    fprintf(stderr, "usage: hudtextures <output folder> | hudtextures --icon <icon file>\n");
    return 2;
  }
  std::string out = argv[1];
  if (!Canvas::MakeFolder(out + "/Digits") || !Canvas::MakeFolder(out + "/Clock") ||
      !Canvas::MakeFolder(out + "/Notification") || !Canvas::MakeFolder(out + "/Textures")) {
    fprintf(stderr, "hudtextures: cannot make the folders under %s\n", out.c_str());
    return 1;
  }
  bool ok = Save(DrawDigits(), out + "/Digits/digits.tga");
  ok = Save(DrawDial(), out + "/Clock/Table.tga") && ok;
  ok = Save(DrawHand(62, 7.0f, Rgba{240, 240, 250, 255}), out + "/Clock/HourArrow.tga") && ok;
  ok = Save(DrawHand(96, 4.5f, Rgba{240, 240, 250, 255}), out + "/Clock/MinuteArrow.tga") && ok;
  ok = Save(DrawHand(104, 2.0f, Rgba{255, 90, 70, 255}), out + "/Clock/SecondArrow.tga") && ok;
  ok = Save(DrawLoader(), out + "/Notification/Loader.jpg") && ok;
  ok = Save(DrawCorner(false, false), out + "/Notification/loader_lu.tga") && ok;
  ok = Save(DrawCorner(false, true), out + "/Notification/loader_ld.tga") && ok;
  ok = Save(DrawCorner(true, false), out + "/Notification/loader_ru.tga") && ok;
  ok = Save(DrawCorner(true, true), out + "/Notification/loader_rd.tga") && ok;
  ok = Save(DrawParticle(), out + "/Textures/particle.jpg") && ok;
  return ok ? 0 : 1;
}
