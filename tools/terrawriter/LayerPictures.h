// The terrain's ground pictures, drawn from seeded noise: the black base
// layer and four tileable layers (sand, grass, rock, earth).
#pragma once

#include <string>

namespace LayerPictures {

// Writes Textures/Terra/ under the folder; false when a file cannot be written.
bool Write(const std::string& folder);

}  // namespace LayerPictures
