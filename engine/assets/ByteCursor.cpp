/*
 * Reads fields in order while keeping offset_ at or below size_, and lets the first failed read
 * make the later ones fail too.
 */
#include "engine/assets/ByteCursor.h"

#include <cstdio>
#include <cstring>

bool ByteCursor::ReadBytes(void* out, size_t count) {
  // Comparing with the bytes left cannot overflow, as offset_ + count could.
  if (failed_ || count > size_ - offset_) {
    failed_ = true;
    return false;
  }
  memcpy(out, data_ + offset_, count);
  offset_ += count;
  return true;
}

bool ByteCursor::ReadCString(std::string* out) {
  if (failed_) return false;
  const void* end = memchr(data_ + offset_, '\0', size_ - offset_);
  if (!end) {
    failed_ = true;
    return false;
  }
  size_t length = static_cast<const unsigned char*>(end) - (data_ + offset_);
  out->assign(reinterpret_cast<const char*>(data_ + offset_), length);
  offset_ += length + 1;
  return true;
}

bool ByteCursor::Skip(size_t count) {
  if (failed_ || count > size_ - offset_) {
    failed_ = true;
    return false;
  }
  offset_ += count;
  return true;
}

bool ByteCursor::CanHold(int32_t count, size_t recordSize) const {
  // Divides rather than multiplies, so a huge count cannot wrap; recordSize must not be 0. With 20
  // bytes left, two 8-byte records fit.
  return !failed_ && count >= 0 && static_cast<size_t>(count) <= (size_ - offset_) / recordSize;
}
