/*
 * Looks up how a Direct3D format is laid out in OpenGL: its storage, the layout of uploaded texels
 * and the swizzle that restores the Direct3D channels on sampling.
 */
#include "platform/d3d9/TextureFormat.h"

#include "platform/d3d9/GlHeaders.h"

namespace {

struct Entry {
  D3DFORMAT d3dFormat;
  TextureFormat format;
};

// Packed formats with BGRA and a _REV type put blue in the lowest bits: the A4R4G4B4 texel 0xF800
// is alpha 15, red 8, green 0, blue 0. A8L8 keeps luminance in red and alpha in green, so it
// samples as (L, L, L, A). Formats without alpha read it as one.
const Entry kFormats[] = {
    {D3DFMT_A8R8G8B8, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {D3DFMT_X8R8G8B8, {GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}}},
    {D3DFMT_R5G6B5, {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}}},
    {D3DFMT_X1R5G5B5, {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}}},
    {D3DFMT_A1R5G5B5,
     {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {D3DFMT_A4R4G4B4,
     {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
    {D3DFMT_A8, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}}},
    {D3DFMT_L8, {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}}},
    {D3DFMT_A8L8, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}}},
    {D3DFMT_L16, {GL_R16, GL_RED, GL_UNSIGNED_SHORT, {GL_RED, GL_RED, GL_RED, GL_ONE}}},
    {D3DFMT_A16B16G16R16, {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}}},
};

}  // namespace

// A miss leaves `out` untouched, so callers must check the result before using it.
bool TextureFormat::Of(D3DFORMAT d3dFormat, TextureFormat* out) {
  for (const Entry& entry : kFormats) {
    if (entry.d3dFormat == d3dFormat) {
      *out = entry.format;
      return true;
    }
  }
  return false;
}
