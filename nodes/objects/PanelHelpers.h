// What the object panels share: the texture chooser of the billboard and
// point-light flare panels (slider positions: scene/NodePanel.h).
#pragma once

#include <cstddef>

// Brings the first buffer to the front, then asks for a file below the
// working folder's "Data/Textures/" under the title "SelectTexture". On
// success `name` holds the chosen file's name, cut to its `size` (a cut
// name is logged), and the working folder is as it was; false on cancel,
// `name` untouched.
bool ChooseTexture(char* name, size_t size);
