/*
 * Checks a camera path held in memory in full before decoding it, assembling numbers from single
 * bytes so the host's byte order and the buffer's alignment don't matter.
 */
#include "nodes/logic/CameraPathReader.h"

#include <cstring>

namespace {

uint32_t ReadUint32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadInt32(const unsigned char* p) { return static_cast<int32_t>(ReadUint32(p)); }

float ReadFloat(const unsigned char* p) {
  uint32_t bits = ReadUint32(p);
  float value;
  // Copies the bit pattern; a cast would convert the integer's value instead.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

CameraPathKey ReadKey(const unsigned char* p) {
  CameraPathKey key;
  key.time = ReadInt32(p);
  key.fov = ReadFloat(p + 4);
  key.x = ReadFloat(p + 8);
  key.y = ReadFloat(p + 12);
  key.z = ReadFloat(p + 16);
  key.qx = ReadFloat(p + 20);
  key.qy = ReadFloat(p + 24);
  key.qz = ReadFloat(p + 28);
  key.qw = ReadFloat(p + 32);
  return key;
}

}  // namespace

bool CameraPathReader::Read(const unsigned char* data, size_t size, int& loopLength, int& headerValue,
                            std::vector<CameraPathKey>& keys) {
  keys.clear();
  if (!data || size < HeaderSize || std::memcmp(data, "ecm\0", 4) != 0) return false;
  const unsigned version = data[4] | data[5] << 8;
  if (version != Version) return false;
  const int32_t count = ReadInt32(data + 14);
  // Dividing the remaining bytes avoids an overflowing product: 90 bytes leave 72 after the
  // header, so a count of 2 passes and 3 fails.
  if (count < 0 || static_cast<size_t>(count) > (size - HeaderSize) / KeySize) return false;
  // Both numbers are written only after every check, so a failed read leaves them untouched.
  loopLength = ReadInt32(data + 6);
  headerValue = ReadInt32(data + 10);
  keys.reserve(count);
  for (int32_t i = 0; i < count; ++i) keys.push_back(ReadKey(data + HeaderSize + i * KeySize));
  return true;
}
