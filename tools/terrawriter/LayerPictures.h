// The terrain's pictures: the ground layers drawn from seeded noise (the
// black base layer and four tileable layers: sand, grass, rock, earth), a
// grass tuft with alpha, and decals with transparent borders (a stone ring,
// a trodden patch).
#pragma once

#include <string>

namespace LayerPictures {

// Writes Textures/Terra/, Textures/Grass/ and Textures/Decals/ under the
// folder; false when a file cannot be written.
bool Write(const std::string& folder);

}  // namespace LayerPictures
