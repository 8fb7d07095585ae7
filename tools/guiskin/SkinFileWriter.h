// Skin.xml from the skin table and the places of its pieces in the picture:
// the font of the glyph sheet (size 16, "Data/GUI/FontWidth.txt"), the
// picture "Skin.png", pixel metrics, then every widget class in table order.
#pragma once

#include <string>
#include <vector>

#include "tools/guiskin/SkinAtlas.h"
#include "tools/guiskin/SkinTable.h"

class SkinFileWriter {
 public:
  static constexpr float FontSize = 16.0f;

  static bool Write(const std::string& path, const std::vector<SkinWidgetRow>& widgets,
                    const SkinAtlas& atlas);
};
