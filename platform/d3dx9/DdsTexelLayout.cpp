#include "platform/d3dx9/DdsTexelLayout.h"

namespace {

const DWORD kAlphaPixels = 0x1;

// Layouts with an alpha mask come before their twins without one, so that a
// file whose alpha flag or mask does not match reads as the opaque twin.
const DdsTexelLayout kLayouts[] = {
    {D3DFMT_R8G8B8, DdsTexelLayout::Rgb, 24, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_A8R8G8B8, DdsTexelLayout::Rgb, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
    {D3DFMT_X8R8G8B8, DdsTexelLayout::Rgb, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_A8B8G8R8, DdsTexelLayout::Rgb, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u},
    {D3DFMT_X8B8G8R8, DdsTexelLayout::Rgb, 32, 0xFF, 0xFF00, 0xFF0000, 0},
    {D3DFMT_A2B10G10R10, DdsTexelLayout::Rgb, 32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000u},
    {D3DFMT_A2R10G10B10, DdsTexelLayout::Rgb, 32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000u},
    {D3DFMT_G16R16, DdsTexelLayout::Rgb, 32, 0xFFFF, 0xFFFF0000u, 0, 0},
    {D3DFMT_R5G6B5, DdsTexelLayout::Rgb, 16, 0xF800, 0x7E0, 0x1F, 0},
    {D3DFMT_A1R5G5B5, DdsTexelLayout::Rgb, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {D3DFMT_X1R5G5B5, DdsTexelLayout::Rgb, 16, 0x7C00, 0x3E0, 0x1F, 0},
    {D3DFMT_A4R4G4B4, DdsTexelLayout::Rgb, 16, 0xF00, 0xF0, 0xF, 0xF000},
    {D3DFMT_X4R4G4B4, DdsTexelLayout::Rgb, 16, 0xF00, 0xF0, 0xF, 0},
    {D3DFMT_A8R3G3B2, DdsTexelLayout::Rgb, 16, 0xE0, 0x1C, 0x3, 0xFF00},
    {D3DFMT_R3G3B2, DdsTexelLayout::Rgb, 8, 0xE0, 0x1C, 0x3, 0},
    {D3DFMT_A8L8, DdsTexelLayout::Luminance, 16, 0xFF, 0, 0, 0xFF00},
    {D3DFMT_L16, DdsTexelLayout::Luminance, 16, 0xFFFF, 0, 0, 0},
    {D3DFMT_A4L4, DdsTexelLayout::Luminance, 8, 0xF, 0, 0, 0xF0},
    {D3DFMT_L8, DdsTexelLayout::Luminance, 8, 0xFF, 0, 0, 0},
    {D3DFMT_A8, DdsTexelLayout::AlphaOnly, 8, 0, 0, 0, 0xFF},
};

// A layout's alpha must be named by the flag and the mask alike; an alpha
// only layout has nothing else. Writers differ in the colour masks they put
// beside luminance, so only its own mask counts.
bool Matches(const DdsTexelLayout& layout, DWORD flags, DWORD bits, DWORD red, DWORD green, DWORD blue,
             DWORD alpha) {
  if (!(flags & layout.kind) || bits != layout.bits) return false;
  bool alphaNamed = layout.kind == DdsTexelLayout::AlphaOnly || (flags & kAlphaPixels);
  if (layout.alpha && (!alphaNamed || alpha != layout.alpha)) return false;
  if (layout.kind == DdsTexelLayout::Luminance) return red == layout.red;
  return red == layout.red && green == layout.green && blue == layout.blue;
}

unsigned CountBits(DWORD mask) {
  unsigned count = 0;
  for (; mask; mask &= mask - 1) ++count;
  return count;
}

// The channel under `mask` widened (by repeating its bits) or narrowed to 8 bits.
unsigned Channel(DWORD texel, DWORD mask) {
  if (!mask) return 0;
  unsigned shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  unsigned width = CountBits(mask);
  unsigned value = (texel & mask) >> shift;
  if (width >= 8) return value >> (width - 8);
  unsigned wide = 0;
  for (int at = 8 - int(width); at > -int(width); at -= int(width)) {
    wide |= at >= 0 ? value << at : value >> -at;
  }
  return wide & 0xFF;
}

}  // namespace

const DdsTexelLayout* DdsTexelLayout::Find(DWORD flags, DWORD bits, DWORD red, DWORD green, DWORD blue,
                                           DWORD alpha) {
  for (const DdsTexelLayout& layout : kLayouts) {
    if (Matches(layout, flags, bits, red, green, blue, alpha)) return &layout;
  }
  return nullptr;
}

uint32_t DdsTexelLayout::Decode(const uint8_t* p) const {
  DWORD texel = 0;
  for (UINT i = 0; i < Bytes(); ++i) texel |= DWORD(p[i]) << (8 * i);
  unsigned a = alpha ? Channel(texel, alpha) : 0xFF;
  if (kind == Luminance) {
    unsigned l = Channel(texel, red);
    return D3DCOLOR_ARGB(a, l, l, l);
  }
  return D3DCOLOR_ARGB(a, Channel(texel, red), Channel(texel, green), Channel(texel, blue));
}
