// What the object panels share: the slider position that shows a value, and
// the texture chooser of the billboard and point-light flare panels.
#pragma once

#include <cstddef>

// The position of a slider that shows `steps`: truncated, with a thousandth
// of a step to spare, so a value the slider set (v x 0.05 + 0.1 and the
// like) shows the position it came from despite float round-off.
int SliderPosition(float steps);

// Brings the first buffer to the front, then asks for a file below the
// working folder's "Data/Textures/" under the title "SelectTexture". On
// success `name` holds the chosen file's name, cut to its `size` (a cut
// name is logged), and the working folder is as it was; false on cancel,
// `name` untouched.
bool ChooseTexture(char* name, size_t size);
