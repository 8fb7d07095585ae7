// A test hook: with TESSARY_TEST_CAPTURE=<folder>:<ms>[,<ms>...] set, the
// first frame presented at or after each time (milliseconds since the main
// loop started) is written as "<folder>/frame-<ms>.bmp". Without the variable
// nothing is ever read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

class FrameCapture {
 public:
  // False (and nothing captured) for a missing or malformed value.
  bool Configure(const char* value);
  void Start(uint64_t now) { start_ = now; }
  // Called after each present.
  void AfterPresent(IDirect3DDevice9* device, UINT width, UINT height, uint64_t now);
  bool Active() const { return next_ < times_.size(); }

 private:
  bool WriteFrame(IDirect3DDevice9* device, UINT width, UINT height, uint64_t time) const;

  std::string folder_;
  std::vector<uint64_t> times_;
  size_t next_ = 0;
  uint64_t start_ = 0;
};
