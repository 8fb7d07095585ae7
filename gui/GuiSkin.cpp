// Lookups and the draw operations: GUI units to viewport fractions, the
// pieces of each draw type, and quads clipped with their texture range cut
// in proportion.
#include "gui/GuiSkin.h"

#include <cmath>
#include <cstring>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"

namespace {

// The part of an image that DrawImage shows, and how far a clipped edge
// moves into it.
const float kImageFirst = 0.0055f;
// Together with kImageFirst this leaves a thin margin of the picture undrawn on each side, even
// when nothing is clipped.
const float kImageLast = 0.9955f;
// A picture cut by half on its left starts at 0.0055 + 0.5 * 0.98 = 0.4955.
const float kImageClipScale = 0.98f;

GuiRect Piece(float x, float y, float w, float h) { return GuiRect{x, y, w, h}; }

// The odd-width nudge: a stretched size whose whole part is odd grows by one.
float Nudged(float size, float natural) {
  // With a natural size of 10, a size of 13.4 has the odd whole part 13 and becomes 14.4, while
  // 12.9 stays as it is. An unstretched size is kept even when it is odd.
  if (size != natural && std::fmod(std::trunc(size), 2.0f) != 0.0f) return size + 1.0f;
  return size;
}

}  // namespace

// Load replaces the virtual mode and the buffer index -1, so it has to run before anything is
// drawn.
GuiSkin::GuiSkin()
    : metrics(), fontSize(0.0f), font(), skinTexture(), metricsMode(VirtualMetrics), quadBuffer(-1) {}

const WidgetMetrics* GuiSkin::FindWidgetMetrics(const char* typeName) const {
  for (const WidgetMetrics& widget : metrics) {
    if (strcmp(widget.id, typeName) == 0) return &widget;
  }
  return nullptr;
}

const SkinElement* GuiSkin::FindElement(const char* typeName, const char* elementId) const {
  const WidgetMetrics* widget = FindWidgetMetrics(typeName);
  return widget ? widget->FindElement(elementId) : nullptr;
}

// ---- Conversion and clipping ---------------------------------------------------

void GuiSkin::ToViewport(GuiRect& rect) const {
  // The device converts a pair at a time, so the position goes through as one pair and the size as
  // another.
  if (metricsMode == PixelMetrics) {
    g_RenderDevice.PixelsToViewportFractions(rect.x, rect.y);
    g_RenderDevice.PixelsToViewportFractions(rect.w, rect.h);
    return;
  }
  rect.x /= VirtualWidth;
  rect.w /= VirtualWidth;
  rect.y /= VirtualHeight;
  rect.h /= VirtualHeight;
}

float GuiSkin::ScreenHeight() const {
  if (metricsMode != PixelMetrics) return VirtualHeight;
  return static_cast<float>(g_RenderDevice.videoSettings.height);
}

float GuiSkin::TextWidth(const char* text, float size) const {
  // The font takes the height as a fraction of the viewport's height and answers with a fraction
  // of its width, hence the scaling by the width in either mode.
  float fraction = font.GetTextWidth(text, SizeToViewport(size), -1);
  if (metricsMode != PixelMetrics) return fraction * VirtualWidth;
  return fraction * static_cast<float>(g_RenderDevice.videoSettings.width);
}

float GuiSkin::SizeToViewport(float size) const {
  if (metricsMode != PixelMetrics) return size / VirtualHeight;
  // Only the y half of the pair matters for a height; the x half is a placeholder. The result
  // overwrites the by-value parameter.
  float unused = 0.0f;
  g_RenderDevice.PixelsToViewportFractions(unused, size);
  return size;
}

bool GuiSkin::ClipQuad(const GuiRect& clip, GuiRect& target, float& u1, float& v1, float& u2, float& v2,
                       float uScale, float vScale) {
  // Targets beyond the right or bottom edge end here; ClipAxis finds those beyond the left or top.
  // This test must come first, as it also keeps ClipAxis from dividing by a zero length. After a
  // false result the target and the texture range may be half changed, so callers pass copies and
  // drop them.
  if (target.x > clip.x + clip.w || target.y > clip.y + clip.h) return false;
  if (!ClipAxis(clip.x, clip.w, target.x, target.w, u1, u2, uScale)) return false;
  if (!ClipAxis(clip.y, clip.h, target.y, target.h, v1, v2, vScale)) return false;
  // A piece of no or negative size (a middle narrower than nothing) shows nothing.
  return target.w > 0.0f && target.h > 0.0f;
}

// One axis of ClipQuad: the proportions are those of the whole target.
bool GuiSkin::ClipAxis(float clipStart, float clipLength, float& start, float& length, float& first,
                       float& last, float scale) {
  // The full length is kept because the first cut shortens the length. For a target of 0 to 100
  // and a clip of 25 to 75, the left cut moves the first coordinate by 0.25 * scale and leaves a
  // length of 75; the right cut then takes 0.25 * scale off the last and leaves 50.
  const float full = length, clipEnd = clipStart + clipLength;
  if (start < clipStart) {
    float cut = clipStart - start;
    // This also catches a zero or negative length before the division below.
    if (cut > full) return false;
    first += cut / full * scale;
    start = clipStart;
    length -= cut;
  }
  if (start + length > clipEnd) {
    last -= (start + length - clipEnd) / full * scale;
    length = clipEnd - start;
  }
  return true;
}

void GuiSkin::DrawQuad(const TextureHandle& texture, const GuiRect& quad, D3DCOLOR topLeft, D3DCOLOR topRight,
                       D3DCOLOR bottomLeft, D3DCOLOR bottomRight, float u1, float v1, float u2, float v2,
                       float z) {
  // All quads share the one buffer, so each is drawn before the next overwrites it. Two triangles
  // in a strip use its four corners.
  g_TextureManager.SetTexture(0, texture);
  g_BufferManager.SetVertexBuffer(0, quadBuffer);
  g_BufferManager.WriteScreenQuadColors(quadBuffer, quad.x, quad.y, quad.w, quad.h, topLeft, topRight,
                                        bottomLeft, bottomRight, u1, v1, u2, v2, z);
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

// ---- Sprites, elements and images ----------------------------------------------

void GuiSkin::DrawSprite(const GuiRect& clip, const GuiRect& target, D3DCOLOR colour, SkinSprite sprite,
                         float z) {
  // The nudge has to come before the conversion, because the sprite's natural size and the odd
  // whole part are both meant in GUI units.
  GuiRect quad{target.x, target.y, Nudged(target.w, sprite.w), Nudged(target.h, sprite.h)};
  GuiRect cut = clip;
  ToViewport(quad);
  ToViewport(cut);
  float u1 = sprite.u1, v1 = sprite.v1, u2 = sprite.u2, v2 = sprite.v2;
  // The scale is the sprite's own texture span, so a quad that loses a quarter of its width loses
  // a quarter of the sprite.
  if (!ClipQuad(cut, quad, u1, v1, u2, v2, sprite.u2 - sprite.u1, sprite.v2 - sprite.v1)) return;
  DrawQuad(skinTexture, quad, colour, colour, colour, colour, u1, v1, u2, v2, z);
}

void GuiSkin::DrawElement(const SkinElement* element, const GuiRect& clip, const GuiRect& target,
                          D3DCOLOR colour, float z) {
  // The sprite count is checked once here, which lets the cases below index the sprites without
  // further tests.
  if (!element || element->sprites.size() < SpriteCount(element->drawType)) return;
  if (target.x > clip.x + clip.w || target.y > clip.y + clip.h) return;
  // The second offsets come off the far edges: a target 100 wide with x1 = 3 and x2 = 5 starts 3
  // further right and is 92 wide.
  const float x = target.x + element->x1, y = target.y + element->y1;
  const float w = target.w - element->x1 - element->x2, h = target.h - element->y1 - element->y2;
  const std::vector<SkinSprite>& s = element->sprites;
  auto draw = [&](const SkinSprite& sprite, GuiRect piece) { DrawSprite(clip, piece, colour, sprite, z); };
  switch (element->drawType) {
    case kDrawSingle:
      draw(s[0], Piece(x, y, w, h));
      break;
    // The ends keep their own widths and the middle takes the rest: with w = 100 and ends of 8 and
    // 12, it is 80 wide and starts at x + 8. If the ends need more than w, the middle turns
    // negative and ClipQuad drops it. The resize type also stretches all three to the full height.
    case kDrawLineH:
    case kDrawLineResizeH: {
      bool resize = element->drawType == kDrawLineResizeH;
      draw(s[0], Piece(x, y, s[0].w, resize ? h : s[0].h));
      draw(s[1], Piece(x + s[0].w, y, w - s[0].w - s[2].w, resize ? h : s[1].h));
      draw(s[2], Piece(x + w - s[2].w, y, s[2].w, resize ? h : s[2].h));
      break;
    }
    // The same split turned upright: heights are kept at the ends, and the resize type stretches
    // the widths.
    case kDrawLineV:
    case kDrawLineResizeV: {
      bool resize = element->drawType == kDrawLineResizeV;
      draw(s[0], Piece(x, y, resize ? w : s[0].w, s[0].h));
      draw(s[1], Piece(x, y + s[0].h, resize ? w : s[1].w, h - s[0].h - s[2].h));
      draw(s[2], Piece(x, y + h - s[2].h, resize ? w : s[2].w, s[2].h));
      break;
    }
    // The sprites must come in the order top left, top, top right, left, right, bottom left,
    // bottom, bottom right. Corners keep their size, each side fills the gap between its two
    // corners, and the middle stays undrawn.
    case kDrawBorder:
      draw(s[0], Piece(x, y, s[0].w, s[0].h));
      draw(s[1], Piece(x + s[0].w, y, w - s[0].w - s[2].w, s[1].h));
      draw(s[2], Piece(x + w - s[2].w, y, s[2].w, s[2].h));
      draw(s[3], Piece(x, y + s[0].h, s[3].w, h - s[0].h - s[5].h));
      draw(s[4], Piece(x + w - s[4].w, y + s[2].h, s[4].w, h - s[2].h - s[7].h));
      draw(s[5], Piece(x, y + h - s[5].h, s[5].w, s[5].h));
      draw(s[6], Piece(x + s[5].w, y + h - s[6].h, w - s[5].w - s[7].w, s[6].h));
      draw(s[7], Piece(x + w - s[7].w, y + h - s[7].h, s[7].w, s[7].h));
      break;
    default:
      break;
  }
}

void GuiSkin::DrawImage(const GuiRect& clip, const GuiRect& target, D3DCOLOR colour, TextureHandle texture,
                        float z) {
  GuiRect quad = target, cut = clip;
  ToViewport(quad);
  ToViewport(cut);
  float u1 = kImageFirst, v1 = kImageFirst, u2 = kImageLast, v2 = kImageLast;
  if (!ClipQuad(cut, quad, u1, v1, u2, v2, kImageClipScale, kImageClipScale)) return;
  DrawQuad(texture, quad, colour, colour, colour, colour, u1, v1, u2, v2, z);
}

void GuiSkin::DrawImageRegion(const GuiRect& clip, const GuiRect& target, D3DCOLOR topLeft, D3DCOLOR topRight,
                              D3DCOLOR bottomLeft, D3DCOLOR bottomRight, TextureHandle texture, float u1,
                              float v1, float u2, float v2, float z) {
  GuiRect quad = target, cut = clip;
  ToViewport(quad);
  ToViewport(cut);
  // A range from 0.2 to 0.7 gives a scale of 0.49, so cutting a quarter off the left moves u1 to
  // 0.3225. A mirrored range gives a negative scale, and its edges still move towards each other.
  float uScale = (u2 - u1) * kImageClipScale, vScale = (v2 - v1) * kImageClipScale;
  if (!ClipQuad(cut, quad, u1, v1, u2, v2, uScale, vScale)) return;
  DrawQuad(texture, quad, topLeft, topRight, bottomLeft, bottomRight, u1, v1, u2, v2, z);
}

// ---- Text ---------------------------------------------------------------------------

void GuiSkin::DrawText(const char* text, const GuiRect& clip, float x, float y, float size, D3DCOLOR colour,
                       bool justify, float z) {
  GuiRect cut = clip, at{x, y, 0.0f, 0.0f};
  ToViewport(cut);
  ToViewport(at);
  // Only a start beyond the right or bottom edge is rejected; text starting left of or above the
  // clip may still reach into it and is left to the font's clipping.
  if (at.x > cut.x + cut.w || at.y > cut.y + cut.h) return;
  font.DrawTextClipped(text, cut.x, cut.y, cut.w, cut.h, at.x, at.y, SizeToViewport(size), colour, justify,
                       z);
}

void GuiSkin::DrawTextCentered(const char* text, const GuiRect& clip, const GuiRect& box, float size,
                               D3DCOLOR colour, float z) {
  GuiRect cut = clip, at = box;
  ToViewport(cut);
  ToViewport(at);
  if (at.x > cut.x + cut.w || at.y > cut.y + cut.h) return;
  float textSize = SizeToViewport(size);
  // The size is converted first because CenterText does no conversion: its box, its size and the
  // font's width must all be viewport fractions here.
  CenterText(text, at.x, at.y, at.w, at.h, textSize);
  font.DrawTextClipped(text, cut.x, cut.y, cut.w, cut.h, at.x, at.y, textSize, colour, false, z);
}

void GuiSkin::CenterText(const char* text, float& x, float& y, float w, float h, float size) {
  // A box at 0.2 of width 0.4 puts a text 0.1 wide at 0.35. A text wider than its box starts left
  // of it.
  x = x + w / 2.0f - font.GetTextWidth(text, size, -1) / 2.0f;
  y = y + h / 2.0f - size / 2.0f;
}
