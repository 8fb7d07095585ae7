// The look of the GUI and its 2D drawing context: the skin file's metrics of
// every widget class (parameters and elements cut from one 512 x 512 skin
// image), the bitmap font, and the draw operations every widget's Render
// uses, each clipped to a rectangle.
//
// Rectangles and positions are GUI units: pixels in pixel mode, a virtual
// 1024 x 768 screen in virtual mode; every draw converts them to viewport
// fractions first. Colours are ARGB dwords, z the depth of the quads.
//
// A skin that does not load (no file, no "Skin" element) keeps no metrics:
// lookups answer none, 0 or white and widgets keep their defaults. A skin or
// font picture that does not load leaves sprites untextured quads in their
// colour and texts undrawn. Loading again appends a second set of metrics
// behind the first; element references stay valid while the skin lives.
#pragma once

#include <deque>

#include "engine/render/TextureHandle.h"
#include "gui/BitmapFont.h"
#include "gui/GuiRect.h"
#include "gui/WidgetMetrics.h"
#include "platform/d3d9/D3DTypes.h"

class TiXmlElement;

class GuiSkin {
 public:
  static constexpr int PixelMetrics = 0;
  static constexpr int VirtualMetrics = 1;
  static constexpr float VirtualWidth = 1024.0f;
  static constexpr float VirtualHeight = 768.0f;
  // Sprite coordinates in the file are texels of an image this size.
  static constexpr float TextureTexels = 512.0f;

  GuiSkin();
  GuiSkin(const GuiSkin&) = delete;
  GuiSkin& operator=(const GuiSkin&) = delete;

  // ---- The slots ----------------------------------------------------------
  virtual bool Load(const char* fileName);
  // The element's sprites over the target inset by its offsets, by its draw
  // type; none or an invalid one draws nothing.
  virtual void DrawElement(const SkinElement* element, const GuiRect& clip, const GuiRect& target,
                           D3DCOLOR colour, float z);
  virtual void DrawText(const char* text, const GuiRect& clip, float x, float y, float size, D3DCOLOR colour,
                        bool justify, float z);
  virtual void DrawTextCentered(const char* text, const GuiRect& clip, const GuiRect& box, float size,
                                D3DCOLOR colour, float z);
  // A target whose size differs from the sprite's and whose whole part is
  // odd grows by one, so stretched sprites stay on whole pixels.
  virtual void DrawSprite(const GuiRect& clip, const GuiRect& target, D3DCOLOR colour, SkinSprite sprite,
                          float z);
  virtual void DrawImage(const GuiRect& clip, const GuiRect& target, D3DCOLOR colour, TextureHandle texture,
                         float z);
  virtual void DrawImageRegion(const GuiRect& clip, const GuiRect& target, D3DCOLOR topLeft,
                               D3DCOLOR topRight, D3DCOLOR bottomLeft, D3DCOLOR bottomRight,
                               TextureHandle texture, float u1, float v1, float u2, float v2, float z);
  // Moves (x, y) so the text sits in the middle of the box.
  virtual void CenterText(const char* text, float& x, float& y, float w, float h, float size);

  // ---- Lookups --------------------------------------------------------------
  // The first metrics of that type name (compared exactly), or none.
  const WidgetMetrics* FindWidgetMetrics(const char* typeName) const;
  const SkinElement* FindElement(const char* typeName, const char* elementId) const;
  // The screen's height in GUI units: 768 in virtual mode, the video height
  // in pixel mode.
  float ScreenHeight() const;
  // How wide the text stands in GUI units when DrawText draws it at `size`.
  float TextWidth(const char* text, float size) const;

  // ---- State ------------------------------------------------------------------
  std::deque<WidgetMetrics> metrics;
  // The default text height of every widget, in GUI units.
  float fontSize;
  BitmapFont font;
  TextureHandle skinTexture;
  int metricsMode;
  int quadBuffer;

 private:
  void ReadFont(const TiXmlElement* skin);
  // GUI units to viewport fractions: a rectangle, or a text size as a height.
  void ToViewport(GuiRect& rect) const;
  float SizeToViewport(float size) const;
  // The converted target cut to the converted clip, with the texture range
  // cut in proportion (each cut edge moves by its part of the target times
  // `scale`); false when nothing of it is inside.
  static bool ClipQuad(const GuiRect& clip, GuiRect& target, float& u1, float& v1, float& u2, float& v2,
                       float uScale, float vScale);
  static bool ClipAxis(float clipStart, float clipLength, float& start, float& length, float& first,
                       float& last, float scale);
  void DrawQuad(const TextureHandle& texture, const GuiRect& quad, D3DCOLOR topLeft, D3DCOLOR topRight,
                D3DCOLOR bottomLeft, D3DCOLOR bottomRight, float u1, float v1, float u2, float v2, float z);
};
