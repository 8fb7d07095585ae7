// Builds DDS files in memory for the tests: a header from a few fields and
// the texel or block bytes that follow it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {

struct DdsPixelFormat {
  uint32_t flags, fourCc, bits, r, g, b, a;
};

const uint32_t kDdsAlpha = 0x1;
const uint32_t kDdsFourCc = 0x4;
const uint32_t kDdsRgb = 0x40;
const uint32_t kDdsLuminance = 0x20000;
const uint32_t kDdsCube = 0xFE00;
const uint32_t kDdsVolume = 0x200000;

const DdsPixelFormat kDdsArgb = {kDdsRgb | kDdsAlpha, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
const DdsPixelFormat kDdsXrgb = {kDdsRgb, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0};
const DdsPixelFormat kDdsR5G6B5 = {kDdsRgb, 0, 16, 0xF800, 0x7E0, 0x1F, 0};
const DdsPixelFormat kDdsA1R5G5B5 = {kDdsRgb | kDdsAlpha, 0, 16, 0x7C00, 0x3E0, 0x1F, 0x8000};
const DdsPixelFormat kDdsL8 = {kDdsLuminance, 0, 8, 0xFF, 0, 0, 0};
const DdsPixelFormat kDdsL16 = {kDdsLuminance, 0, 16, 0xFFFF, 0, 0, 0};
DdsPixelFormat DdsFourCc(char last);

struct DdsHeader {
  uint32_t width, height, levels;
  DdsPixelFormat format;
  uint32_t caps2 = 0;
  uint32_t depth = 0;
};

// "DDS ", the 124-byte header, then `data`.
std::vector<uint8_t> BuildDds(const DdsHeader& header, const std::vector<uint8_t>& data);
// A little-endian value of `bytes` bytes, repeated `count` times.
std::vector<uint8_t> Repeat(uint32_t value, int bytes, size_t count);

}  // namespace test
