// A bounds-checked little-endian reader over a byte image: every read past
// the end fails and leaves the cursor failed, so a truncated or lying file
// is refused instead of read outside its bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteCursor {
 public:
  ByteCursor(const unsigned char* data, size_t size) : data_(data), size_(size) {}

  bool ReadBytes(void* out, size_t count);
  bool ReadInt32(int32_t* out) { return ReadBytes(out, sizeof *out); }
  bool ReadUInt16(uint16_t* out) { return ReadBytes(out, sizeof *out); }
  bool ReadFloat(float* out) { return ReadBytes(out, sizeof *out); }
  // A NUL-terminated string without padding.
  bool ReadCString(std::string* out);
  bool Skip(size_t count);
  // True when `count` records of `recordSize` bytes can still follow.
  bool CanHold(int32_t count, size_t recordSize) const;

  size_t Remaining() const { return failed_ ? 0 : size_ - offset_; }
  bool Failed() const { return failed_; }

 private:
  const unsigned char* data_;
  size_t size_;
  size_t offset_ = 0;
  bool failed_ = false;
};
