// For the drawing layer: the picture of the X screen, read through Xlib on a
// connection of its own, so it works before SDL or any window of ours starts.
#pragma once

#include <cstdint>
#include <vector>

// The root window's pixels from its top-left corner, at most maxWidth x
// maxHeight (0: no limit), as 0x00RRGGBB rows top to bottom. False without
// an X display, on a screen that is not true colour, or when the image
// cannot be read.
bool ReadRootWindowPixels(int maxWidth, int maxHeight, int* width, int* height,
                          std::vector<uint32_t>* pixels);
