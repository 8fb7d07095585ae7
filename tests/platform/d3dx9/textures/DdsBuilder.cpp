/*
 * Lays out a DDS file by writing little-endian fields at fixed offsets into a zeroed 128-byte
 * block and appending the data. Nothing checks that the data fits the header, so tests can build
 * mismatched files.
 */
#include "DdsBuilder.h"

#include <algorithm>

namespace test {

namespace {

void Put(std::vector<uint8_t>* out, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*out)[offset + i] = uint8_t(value >> (8 * i));
}

}  // namespace

DdsPixelFormat DdsFourCc(char last) {
  // The first letter is the lowest byte, so '1' gives 0x31545844.
  uint32_t code = uint32_t('D') | uint32_t('X') << 8 | uint32_t('T') << 16 | uint32_t(uint8_t(last)) << 24;
  return {kDdsFourCc, code, 0, 0, 0, 0, 0};
}

std::vector<uint8_t> BuildDds(const DdsHeader& header, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out(128, 0);
  out[0] = 'D', out[1] = 'D', out[2] = 'S', out[3] = ' ';
  Put(&out, 4, 124);
  // The mip count and depth flags follow the header's values: one level or depth 0 leaves them
  // unset.
  Put(&out, 8, 0x1007 | (header.levels > 1 ? 0x20000 : 0) | (header.depth ? 0x800000 : 0));
  Put(&out, 12, header.height);
  Put(&out, 16, header.width);
  Put(&out, 24, header.depth);
  Put(&out, 28, header.levels);
  const DdsPixelFormat& f = header.format;
  Put(&out, 76, 32);
  Put(&out, 80, f.flags);
  Put(&out, 84, f.fourCc);
  Put(&out, 88, f.bits);
  Put(&out, 92, f.r);
  Put(&out, 96, f.g);
  Put(&out, 100, f.b);
  Put(&out, 104, f.a);
  Put(&out, 108, 0x1000);
  Put(&out, 112, header.caps2);
  out.resize(128 + data.size());
  std::copy(data.begin(), data.end(), out.begin() + 128);
  return out;
}

std::vector<uint8_t> Repeat(uint32_t value, int bytes, size_t count) {
  std::vector<uint8_t> out;
  for (size_t n = 0; n < count; ++n) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
  }
  return out;
}

}  // namespace test
