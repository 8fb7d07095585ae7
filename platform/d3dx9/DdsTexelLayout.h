// The uncompressed texel layouts a DDS file can hold: the Direct3D 9 formats
// with plain channel masks, known by their pixel-format kind, bit count and
// masks as D3DX knows them. Every layout decodes to A8R8G8B8; a layout
// without alpha is opaque, luminance is copied into red, green and blue, and
// alpha-only texels are black.
#pragma once

#include <cstdint>

#include "platform/d3d9/D3DTypes.h"

struct DdsTexelLayout {
  // The pixel-format flag that names the kind of texel.
  enum Kind : DWORD { Rgb = 0x40, Luminance = 0x20000, AlphaOnly = 0x2 };

  D3DFORMAT format;
  Kind kind;
  DWORD bits;
  DWORD red, green, blue, alpha;  // luminance in red

  // The layout of a pixel format's flags, bit count and masks; null when it
  // is none of the set.
  static const DdsTexelLayout* Find(DWORD flags, DWORD bits, DWORD red, DWORD green, DWORD blue, DWORD alpha);

  UINT Bytes() const { return bits / 8; }
  // One texel at `p`.
  uint32_t Decode(const uint8_t* p) const;
};
