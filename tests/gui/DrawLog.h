// A skin that notes what widgets draw instead of drawing it: each element by
// its id with its target, colour and depth, each text with its place and
// colour, and each image region's texture range. It reads the shipped skin
// file for its sizes; no device is needed.
#pragma once

#include <string>
#include <vector>

#include "gui/GuiSkin.h"

namespace test {

struct Drawn {
  std::string what;  // an element id, "text:" + the text, or "image"
  GuiRect target;
  D3DCOLOR colour = 0;
  float z = 0.0f;
  float v1 = 0.0f, v2 = 0.0f;
};

class DrawLog : public GuiSkin {
 public:
  void DrawElement(const SkinElement* element, const GuiRect& clip, const GuiRect& target, D3DCOLOR colour,
                   float z) override {
    if (element) drawn.push_back(Drawn{element->id, target, colour, z});
  }
  void DrawText(const char* text, const GuiRect& clip, float x, float y, float size, D3DCOLOR colour,
                bool justify, float z) override {
    drawn.push_back(Drawn{std::string("text:") + text, GuiRect{x, y, 0, size}, colour, z});
  }
  void DrawTextCentered(const char* text, const GuiRect& clip, const GuiRect& box, float size,
                        D3DCOLOR colour, float z) override {
    drawn.push_back(Drawn{std::string("centred:") + text, box, colour, z});
  }
  void DrawImage(const GuiRect& clip, const GuiRect& target, D3DCOLOR colour, TextureHandle texture,
                 float z) override {
    drawn.push_back(Drawn{"image", target, colour, z});
  }
  void DrawImageRegion(const GuiRect& clip, const GuiRect& target, D3DCOLOR topLeft, D3DCOLOR topRight,
                       D3DCOLOR bottomLeft, D3DCOLOR bottomRight, TextureHandle texture, float u1, float v1,
                       float u2, float v2, float z) override {
    drawn.push_back(Drawn{"region", target, topLeft, z, v1, v2});
  }

  // What was drawn, by name, in order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Drawn& item : drawn) names.push_back(item.what);
    return names;
  }
  const Drawn* Find(const std::string& what) const {
    for (const Drawn& item : drawn) {
      if (item.what == what) return &item;
    }
    return nullptr;
  }

  std::vector<Drawn> drawn;
};

}  // namespace test
