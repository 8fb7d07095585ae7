// Resampling of decoded A8R8G8B8 levels: scaling to a size, and the next
// smaller mip level (box filter, or point sampling); volumes by point sampling.
#pragma once

#include "platform/d3dx9/DecodedImage.h"

class ImageScaler {
 public:
  // Point sampled, or bilinear between the four nearest texels.
  static DecodedImage::Level Resize(const DecodedImage::Level& source, UINT width, UINT height, bool point);
  // Half the size in each direction (at least 1), each texel the mean of
  // the 2x2 texels it covers, or the top-left one of them.
  static DecodedImage::Level Halve(const DecodedImage::Level& source, bool point);
  // A volume level point sampled to another size (slices front first).
  static DecodedImage::Level ResizeVolume(const DecodedImage::Level& source, UINT width, UINT height,
                                          UINT depth);
};
