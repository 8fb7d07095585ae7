/*
 * Builds a DDS file in one string: a 128-byte header, then the bytes of each level in the order
 * given. One table decides both which formats CanWrite accepts and which flags, bit count and
 * masks the header carries.
 */
#include "platform/d3dx9/DdsWriter.h"

namespace {

struct PixelFormat {
  D3DFORMAT format;
  DWORD flags, bits, r, g, b, a;
};

const DWORD kRgb = 0x40, kAlpha = 0x1, kLuminance = 0x20000;

const PixelFormat kFormats[] = {
    {D3DFMT_A8R8G8B8, kRgb | kAlpha, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u},
    {D3DFMT_X8R8G8B8, kRgb, 32, 0xFF0000, 0xFF00, 0xFF, 0},
    {D3DFMT_R5G6B5, kRgb, 16, 0xF800, 0x7E0, 0x1F, 0},
    {D3DFMT_A1R5G5B5, kRgb | kAlpha, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
    {D3DFMT_X1R5G5B5, kRgb, 16, 0x7C00, 0x3E0, 0x1F, 0},
    {D3DFMT_L8, kLuminance, 8, 0xFF, 0, 0, 0},
    {D3DFMT_L16, kLuminance, 16, 0xFFFF, 0, 0, 0},
};

const PixelFormat* Find(D3DFORMAT format) {
  for (const PixelFormat& entry : kFormats) {
    if (entry.format == format) return &entry;
  }
  return nullptr;
}

// Low byte first, which is how Read32 in the reader puts a word together.
void Put(std::string* out, DWORD value) {
  for (int i = 0; i < 4; ++i) out->push_back(char(uint8_t(value >> (8 * i))));
}

}  // namespace

bool DdsWriter::CanWrite(D3DFORMAT format) { return Find(format) != nullptr; }

std::string DdsWriter::Write(D3DFORMAT format, const std::vector<Level>& levels, Kind kind) {
  const PixelFormat* pf = Find(format);
  size_t chain = kind == kCube ? levels.size() / 6 : levels.size();
  // For a cube, chain counts the levels of one face, so 12 levels are 2 per face and 13 are
  // refused.
  if (!pf || chain == 0 || (kind == kCube && levels.size() % 6 != 0)) return std::string();
  const DWORD kCaps = 0x1007, kPitch = 0x8, kMipCount = 0x20000, kDepth = 0x800000;
  const DWORD kTexture = 0x1000, kComplex = 0x8, kMipMap = 0x400000;
  const DWORD kCapsCubeFaces = 0xFE00, kCapsVolume = 0x200000;
  bool mips = chain > 1;
  std::string out = "DDS ";
  Put(&out, 124);
  Put(&out, kCaps | kPitch | (mips ? kMipCount : 0) | (kind == kVolume ? kDepth : 0));
  Put(&out, levels[0].height);
  Put(&out, levels[0].width);
  Put(&out, levels[0].width * (pf->bits / 8));
  Put(&out, kind == kVolume ? levels[0].depth : 0);
  Put(&out, DWORD(chain));
  // The string grows from 4 + 7 * 4 = 32 bytes to 76, the offset where DdsReader looks for the
  // pixel format. The 12 zeros further down take it from 116 to 128, where the texels start.
  out.append(44, '\0');
  for (DWORD value : {DWORD(32), pf->flags, DWORD(0), pf->bits, pf->r, pf->g, pf->b, pf->a}) Put(&out, value);
  Put(&out, kTexture | (mips ? kComplex | kMipMap : 0) | (kind != k2D ? kComplex : 0));
  Put(&out, kind == kCube ? kCapsCubeFaces : kind == kVolume ? kCapsVolume : 0);
  out.append(12, '\0');
  for (const Level& level : levels) out.append(level.bytes.begin(), level.bytes.end());
  return out;
}
