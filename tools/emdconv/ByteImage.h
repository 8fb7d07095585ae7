// A little-endian byte image written field by field, as the content files
// of the engine store them: packed, strings NUL-terminated without padding.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

class ByteImage {
 public:
  ByteImage& Bytes(const void* data, size_t size) {
    bytes_.append(static_cast<const char*>(data), size);
    return *this;
  }
  ByteImage& Int(int32_t value) { return Bytes(&value, sizeof value); }
  ByteImage& UInt(uint32_t value) { return Bytes(&value, sizeof value); }
  ByteImage& Short(uint16_t value) { return Bytes(&value, sizeof value); }
  ByteImage& Float(float value) { return Bytes(&value, sizeof value); }
  ByteImage& Text(const std::string& text) { return Bytes(text.c_str(), text.size() + 1); }
  ByteImage& Zeros(size_t count) {
    bytes_.append(count, '\0');
    return *this;
  }
  const std::string& Data() const { return bytes_; }

 private:
  std::string bytes_;
};
