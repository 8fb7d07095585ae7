/*
 * Turns characters into strokes on a canvas. DrawText cuts its box into equal places and hands
 * each character to DrawGlyph, which finds it in kShapes and draws first the lettered segments,
 * then the extra strokes. Shape coordinates are fractions of the glyph's box, so one table serves
 * glyphs of different sizes and proportions.
 */
#include "tools/hudtextures/StrokeFont.h"

#include <cstring>

namespace {

struct Segment {
  float u0, v0, u1, v1;
};

// The seven segments a to g, in a unit box with y down.
const Segment kSegments[7] = {
    {0, 0, 1, 0},    {1, 0, 1, 0.5f}, {1, 0.5f, 1, 1},    {0, 1, 1, 1},
    {0, 0.5f, 0, 1}, {0, 0, 0, 0.5f}, {0, 0.5f, 1, 0.5f},
};

struct GlyphShape {
  char glyph;
  const char* segments;  // letters a to g
  Segment extra[4];
  // Must equal the number of filled entries in `extra`, at most 4, since DrawGlyph draws exactly
  // this many.
  int extraCount;
};

const GlyphShape kShapes[] = {
    {'0', "abcdef", {}, 0},
    {'1', "bc", {}, 0},
    {'2', "abged", {}, 0},
    {'3', "abgcd", {}, 0},
    {'4', "fgbc", {}, 0},
    {'5', "afgcd", {}, 0},
    {'6', "afgedc", {}, 0},
    {'7', "abc", {}, 0},
    {'8', "abcdefg", {}, 0},
    {'9', "abcdfg", {}, 0},
    {':', "", {{0.5f, 0.3f, 0.5f, 0.3f}, {0.5f, 0.7f, 0.5f, 0.7f}}, 2},
    {'.', "", {{0.5f, 0.95f, 0.5f, 0.95f}}, 1},
    {'A', "abcefg", {}, 0},
    {'M', "bcef", {{0, 0, 0.5f, 0.55f}, {0.5f, 0.55f, 1, 0}}, 2},
    {'P', "abefg", {}, 0},
    {'T', "a", {{0.5f, 0, 0.5f, 1}}, 1},
    {'E', "adefg", {}, 0},
    {'S', "afgcd", {}, 0},
    {'R', "abefg", {{0.5f, 0.5f, 1, 1}}, 1},
    {'Y', "", {{0, 0, 0.5f, 0.5f}, {1, 0, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 1}}, 3},
    {'L', "def", {}, 0},
    {'X', "", {{0, 0, 1, 1}, {1, 0, 0, 1}}, 2},
    {'D', "ef", {{0, 0, 0.65f, 0}, {0.65f, 0, 1, 0.5f}, {1, 0.5f, 0.65f, 1}, {0.65f, 1, 0, 1}}, 4},
};

}  // namespace

void StrokeFont::DrawGlyph(Canvas& canvas, char glyph, float x, float y, float width, float height,
                           float stroke, Rgba colour) {
  auto draw = [&](const Segment& s) {
    canvas.Stroke(x + s.u0 * width, y + s.v0 * height, x + s.u1 * width, y + s.v1 * height, stroke, colour);
  };
  for (const GlyphShape& shape : kShapes) {
    if (shape.glyph != glyph) continue;
    // Letter 'a' gives index 0 and 'g' index 6; another letter in the table would read outside
    // kSegments.
    for (const char* letter = shape.segments; *letter; ++letter) draw(kSegments[*letter - 'a']);
    for (int i = 0; i < shape.extraCount; ++i) draw(shape.extra[i]);
    return;
  }
}

void StrokeFont::DrawText(Canvas& canvas, const char* text, float x, float y, float width, float height,
                          float stroke, Rgba colour) {
  size_t count = strlen(text);
  if (count == 0) return;
  // Four characters in a width of 72 get places of 18: each glyph is 13.5 wide, with 2.25 free on
  // either side.
  float place = width / count;
  for (size_t i = 0; i < count; ++i) {
    DrawGlyph(canvas, text[i], x + i * place + place * 0.125f, y, place * 0.75f, height, stroke, colour);
  }
}
