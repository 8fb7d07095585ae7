/*
 * Packs decoded 32-bit texels into the layout of a texture format, row by row at the caller's
 * pitch. Write handles the matching format by copying whole rows and sends the others through
 * PutTexel, whose returned size moves the output pointer on. CanWrite has to be asked first: Write
 * does not check, and PutTexel stores any format it does not name as 16-bit luminance. A new
 * format therefore needs a case in both switches.
 */
#include "platform/d3dx9/TexelWriter.h"

#include <cstring>

namespace {

unsigned A(uint32_t t) { return t >> 24; }
unsigned R(uint32_t t) { return (t >> 16) & 0xFF; }
unsigned G(uint32_t t) { return (t >> 8) & 0xFF; }
unsigned B(uint32_t t) { return t & 0xFF; }
// Adding 1 before dividing rounds to the nearest value: a sum of 2 gives 1, a sum of 1 gives 0.
unsigned Luminance(uint32_t t) { return (R(t) + G(t) + B(t) + 1) / 3; }

// Stores the low byte first, whatever the byte order of the host.
void Put16(uint8_t* p, unsigned v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// memcpy allows p to be at an unaligned address.
void Put32(uint8_t* p, uint32_t v) { memcpy(p, &v, 4); }

// Writes one texel; returns its size in bytes.
unsigned PutTexel(D3DFORMAT format, uint32_t t, uint8_t* p) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
      Put32(p, t);
      return 4;
    case D3DFMT_X8R8G8B8:
      Put32(p, t | 0xFF000000u);
      return 4;
    case D3DFMT_R5G6B5:
      // The low bits are cut off, not rounded; green keeps six bits, red and blue five.
      Put16(p, (R(t) >> 3) << 11 | (G(t) >> 2) << 5 | B(t) >> 3);
      return 2;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      // The top bit is set for every X1R5G5B5 texel, and for A1R5G5B5 from an alpha of 128
      // upwards.
      unsigned alpha = format == D3DFMT_X1R5G5B5 || A(t) >= 128 ? 0x8000 : 0;
      Put16(p, alpha | (R(t) >> 3) << 10 | (G(t) >> 3) << 5 | B(t) >> 3);
      return 2;
    }
    case D3DFMT_A4R4G4B4:
      Put16(p, (A(t) >> 4) << 12 | (R(t) >> 4) << 8 | (G(t) >> 4) << 4 | B(t) >> 4);
      return 2;
    case D3DFMT_A8:
      p[0] = uint8_t(A(t));
      return 1;
    case D3DFMT_L8:
      p[0] = uint8_t(Luminance(t));
      return 1;
    case D3DFMT_A8L8:
      Put16(p, A(t) << 8 | Luminance(t));
      return 2;
    default:
      // Multiplying by 257 repeats the byte in both halves, so 0xFF becomes 0xFFFF and the full
      // range is kept.
      Put16(p, Luminance(t) * 257);
      return 2;
  }
}

}  // namespace

bool TexelWriter::CanWrite(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_A8L8:
    case D3DFMT_L16:
      return true;
    default:
      return false;
  }
}

void TexelWriter::Write(D3DFORMAT format, const DecodedImage::Level& level, uint8_t* dest, INT pitch) {
  if (format == D3DFMT_A8R8G8B8) {
    // The decoded texels are already stored that way.
    for (UINT y = 0; y < level.height; ++y)
      memcpy(dest + ptrdiff_t(y) * pitch, &level.texels[size_t(y) * level.width], size_t(level.width) * 4);
    return;
  }
  for (UINT y = 0; y < level.height; ++y) {
    // The cast makes the product signed, so a negative pitch steps backwards through memory.
    // Padding between rows is left untouched.
    uint8_t* p = dest + ptrdiff_t(y) * pitch;
    for (UINT x = 0; x < level.width; ++x)
      p += PutTexel(format, level.texels[size_t(y) * level.width + x], p);
  }
}
