/*
 * Turns the bytes of a DDS file into A8R8G8B8 levels, or just into a description of them. ReadInfo
 * and Read both go through ParseHeader, which fills a Header and proves that the data is as long
 * as the sizes, mip count and face count call for. The decoding relies on that proof and checks no
 * bounds of its own: one pointer runs through the data face by face, level by level and slice by
 * slice, so SliceBytes must agree with what the decoders consume.
 */
#include "platform/d3dx9/DdsReader.h"

#include "platform/d3dx9/DdsTexelLayout.h"

namespace {

const size_t kHeaderBytes = 128;
const DWORD kFlagMipCount = 0x20000;
const DWORD kPixelFourCc = 0x4;
const DWORD kCapsCubeMap = 0x200;
const DWORD kCapsAllFaces = 0xFC00;
const DWORD kCapsVolume = 0x200000;

struct Header {
  UINT width, height, depth, levels, faces;
  D3DFORMAT format;
  const DdsTexelLayout* layout;  // null for compressed blocks
  D3DRESOURCETYPE type;
};

DWORD Read32(const uint8_t* p) {
  return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
}

// Length of a full mip chain, halving until all three sizes are 1: 8x2x1 goes through 4x1x1 and
// 2x1x1 to 1x1x1, which makes 4 levels.
UINT ChainLength(UINT width, UINT height, UINT depth) {
  UINT levels = 1;
  while (width > 1 || height > 1 || depth > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    depth = depth > 1 ? depth / 2 : 1;
    ++levels;
  }
  return levels;
}

// The format of the pixel-format block; compressed formats have no layout.
D3DFORMAT PixelFormat(const uint8_t* pf, const DdsTexelLayout** layout) {
  *layout = nullptr;
  if (Read32(pf) != 32) return D3DFMT_UNKNOWN;
  DWORD flags = Read32(pf + 4), fourCc = Read32(pf + 8);
  if (flags & kPixelFourCc) {
    // The Direct3D values of these formats are their four-character codes, so the file's code
    // converts by a cast.
    bool known = fourCc == D3DFMT_DXT1 || fourCc == D3DFMT_DXT3 || fourCc == D3DFMT_DXT5;
    return known ? static_cast<D3DFORMAT>(fourCc) : D3DFMT_UNKNOWN;
  }
  *layout = DdsTexelLayout::Find(flags, Read32(pf + 12), Read32(pf + 16), Read32(pf + 20), Read32(pf + 24),
                                 Read32(pf + 28));
  return *layout ? (*layout)->format : D3DFMT_UNKNOWN;
}

UINT BlockBytes(D3DFORMAT format) {
  if (format == D3DFMT_DXT1) return 8;
  return format == D3DFMT_DXT3 || format == D3DFMT_DXT5 ? 16 : 0;
}

// Bytes of one slice of a level.
uint64_t SliceBytes(const Header& h, UINT width, UINT height) {
  if (h.layout) return uint64_t(width) * height * h.layout->Bytes();
  // Blocks cover 4x4 texels and partial ones are stored whole: a 5x5 DXT1 slice takes 2 x 2 blocks
  // of 8 bytes, 32 in all.
  return uint64_t((width + 3) / 4) * ((height + 3) / 4) * BlockBytes(h.format);
}

// Needs the sizes and level count ParseHeader has already checked. With sizes up to 4096 a chain
// has at most 13 levels, so the shifts stay below 32 and the total fits 64 bits.
uint64_t DataBytes(const Header& h) {
  uint64_t total = 0;
  for (UINT i = 0; i < h.levels; ++i) {
    UINT w = h.width >> i ? h.width >> i : 1, hh = h.height >> i ? h.height >> i : 1;
    UINT d = h.depth >> i ? h.depth >> i : 1;
    total += SliceBytes(h, w, hh) * d;
  }
  return total * h.faces;
}

bool SizeFits(UINT value) { return value >= 1 && value <= DdsReader::kMaxSize; }

bool ParseHeader(const uint8_t* data, size_t size, Header* h) {
  // The size test must precede the reads at fixed offsets, and it also keeps size - kHeaderBytes
  // from wrapping at the end.
  if (!DdsReader::IsDds(data, size) || size < kHeaderBytes || Read32(data + 4) != 124) return false;
  DWORD flags = Read32(data + 8), caps2 = Read32(data + 112);
  h->height = Read32(data + 12);
  h->width = Read32(data + 16);
  h->format = PixelFormat(data + 76, &h->layout);
  bool volume = (caps2 & kCapsVolume) != 0, cube = (caps2 & kCapsCubeMap) != 0;
  if (volume && cube) return false;
  h->depth = volume ? Read32(data + 24) : 1;
  h->faces = cube ? 6 : 1;
  h->type = volume ? D3DRTYPE_VOLUMETEXTURE : cube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
  if (!SizeFits(h->width) || !SizeFits(h->height) || !SizeFits(h->depth) || h->format == D3DFMT_UNKNOWN) {
    return false;
  }
  // The data is read as six equal chains, so a cube file that leaves out a face or is not square
  // is refused.
  if (cube && ((caps2 & kCapsAllFaces) != kCapsAllFaces || h->width != h->height)) return false;
  DWORD count = Read32(data + 28);
  // Without the flag the count field is ignored, and a count of 0 also means the top level alone.
  h->levels = (flags & kFlagMipCount) && count > 0 ? UINT(count) : 1;
  if (h->levels > ChainLength(h->width, h->height, h->depth)) return false;
  return DataBytes(*h) <= size - kHeaderBytes;
}

uint32_t Expand565(unsigned c) {
  // Each channel is widened by repeating its high bits at the bottom, so full stays full: a red of
  // 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
  unsigned r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
  return D3DCOLOR_XRGB((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

uint32_t Mix(uint32_t a, uint32_t b, unsigned wa, unsigned wb) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= ((ca * wa + cb * wb) / (wa + wb)) << shift;
  }
  return out;
}

// The 16 colours of a colour block; `threeColour` allows DXT1's transparent mode.
void ColourBlock(const uint8_t* p, bool threeColour, uint32_t* out) {
  unsigned c0 = p[0] | p[1] << 8, c1 = p[2] | p[3] << 8;
  uint32_t palette[4] = {Expand565(c0), Expand565(c1), 0, 0};
  // The order of the two colours selects the mode. With c0 <= c1 in DXT1, index 2 is the midpoint
  // and index 3 stays 0, transparent black. DXT3 and DXT5 use four colours in either order.
  if (c0 > c1 || !threeColour) {
    palette[2] = Mix(palette[0], palette[1], 2, 1);
    palette[3] = Mix(palette[0], palette[1], 1, 2);
  } else {
    palette[2] = Mix(palette[0], palette[1], 1, 1);
  }
  DWORD indices = Read32(p + 4);
  for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

void ExplicitAlpha(const uint8_t* p, uint32_t* out) {
  for (int i = 0; i < 16; ++i) {
    // Two texels share a byte, low half first. Multiplying by 17 spreads 0..15 over 0..255, so 8
    // becomes 136.
    unsigned a = (p[i / 2] >> (4 * (i % 2))) & 0xF;
    out[i] = (out[i] & 0xFFFFFFu) | uint32_t(a * 17) << 24;
  }
}

void InterpolatedAlpha(const uint8_t* p, uint32_t* out) {
  unsigned a[8] = {p[0], p[1]};
  // The order of the end values selects either six steps between them, or four steps plus plain 0
  // and 255. With ends 255 and 0, k = 2 gives 6 * 255 / 7 = 218.
  if (a[0] > a[1]) {
    for (unsigned k = 2; k < 8; ++k) a[k] = ((8 - k) * a[0] + (k - 1) * a[1]) / 7;
  } else {
    for (unsigned k = 2; k < 6; ++k) a[k] = ((6 - k) * a[0] + (k - 1) * a[1]) / 5;
    a[6] = 0;
    a[7] = 255;
  }
  // Some of the sixteen 3-bit indices straddle two bytes, so all 48 bits are gathered into one
  // number first.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(p[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0xFFFFFFu) | uint32_t(a[(bits >> (3 * i)) & 7]) << 24;
}

void DecodeBlocks(const uint8_t* p, D3DFORMAT format, DecodedImage::Level* level) {
  UINT blockBytes = BlockBytes(format);
  for (UINT by = 0; by < level->height; by += 4) {
    for (UINT bx = 0; bx < level->width; bx += 4, p += blockBytes) {
      uint32_t block[16];
      if (format == D3DFMT_DXT1) {
        ColourBlock(p, true, block);
      } else {
        // The alpha half lies first in the block, but the colours are decoded first because the
        // alpha functions replace just the top byte of texels already there.
        ColourBlock(p + 8, false, block);
        if (format == D3DFMT_DXT3)
          ExplicitAlpha(p, block);
        else
          InterpolatedAlpha(p, block);
      }
      // Clips a block that overhangs the right or bottom edge; a 2x2 level still consumes a whole
      // block.
      for (UINT y = by; y < by + 4 && y < level->height; ++y) {
        for (UINT x = bx; x < bx + 4 && x < level->width; ++x) {
          level->texels[size_t(y) * level->width + x] = block[(y - by) * 4 + (x - bx)];
        }
      }
    }
  }
}

void DecodeSlice(const uint8_t* p, const Header& h, DecodedImage::Level* level) {
  level->texels.assign(size_t(level->width) * level->height, 0);
  if (!h.layout) {
    DecodeBlocks(p, h.format, level);
    return;
  }
  UINT bytes = h.layout->Bytes();
  for (size_t i = 0; i < level->texels.size(); ++i) level->texels[i] = h.layout->Decode(p + i * bytes);
}

// One level with all its slices; `p` moves past it.
DecodedImage::Level DecodeLevel(const Header& h, UINT index, const uint8_t** p) {
  DecodedImage::Level level{
      h.width >> index ? h.width >> index : 1, h.height >> index ? h.height >> index : 1, {}};
  level.depth = h.depth >> index ? h.depth >> index : 1;
  for (UINT z = 0; z < level.depth; ++z) {
    DecodedImage::Level slice{level.width, level.height, {}};
    DecodeSlice(*p, h, &slice);
    *p += SliceBytes(h, level.width, level.height);
    level.texels.insert(level.texels.end(), slice.texels.begin(), slice.texels.end());
  }
  return level;
}

}  // namespace

bool DdsReader::IsDds(const uint8_t* data, size_t size) {
  return size >= 4 && data[0] == 'D' && data[1] == 'D' && data[2] == 'S' && data[3] == ' ';
}

bool DdsReader::ReadInfo(const uint8_t* data, size_t size, D3DXIMAGE_INFO* info) {
  Header h;
  if (!ParseHeader(data, size, &h)) return false;
  *info = {h.width, h.height, h.depth, h.levels, h.format, h.type, D3DXIFF_DDS};
  return true;
}

bool DdsReader::Read(const uint8_t* data, size_t size, DecodedImage* image) {
  Header h;
  if (!ParseHeader(data, size, &h)) return false;
  image->info = {h.width, h.height, h.depth, h.levels, h.format, h.type, D3DXIFF_DDS};
  image->levels.clear();
  // For anything but a cube this is 0 entries, which also drops faces left from an earlier read.
  image->otherFaces.assign(h.faces - 1, {});
  const uint8_t* p = data + kHeaderBytes;
  for (UINT face = 0; face < h.faces; ++face) {
    std::vector<DecodedImage::Level>& levels = face == 0 ? image->levels : image->otherFaces[face - 1];
    for (UINT i = 0; i < h.levels; ++i) levels.push_back(DecodeLevel(h, i, &p));
  }
  return true;
}
