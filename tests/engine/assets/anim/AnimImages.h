// Builds small ESA and EFA images for the animation tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace anim_test {

class ImageWriter {
 public:
  ImageWriter& Bytes(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + size);
    return *this;
  }
  ImageWriter& Int(int32_t v) { return Bytes(&v, 4); }
  ImageWriter& Short(uint16_t v) { return Bytes(&v, 2); }
  ImageWriter& Float(float v) { return Bytes(&v, 4); }
  ImageWriter& Text(const char* s) { return Bytes(s, strlen(s) + 1); }
  std::vector<unsigned char> bytes;
};

struct BoneKeys {
  const char* name;
  int parent;
  // Position keys every `step` ms at x = key index * 10; rotation keys about
  // Y by key index * 90 degrees.
  int positionKeys;
  int rotationKeys;
};

inline std::vector<unsigned char> EsaImage(uint16_t version, int length, int frameTime,
                                           const std::vector<BoneKeys>& bones) {
  ImageWriter w;
  w.Bytes("esa", 4).Short(version).Int(length).Int(frameTime).Int(static_cast<int32_t>(bones.size()));
  for (const BoneKeys& bone : bones) {
    w.Text(bone.name).Int(bone.parent).Int(bone.positionKeys);
    for (int k = 0; k < bone.positionKeys; ++k) w.Int(k * frameTime).Float(k * 10.0f).Float(0).Float(0);
    w.Int(bone.rotationKeys);
    for (int k = 0; k < bone.rotationKeys; ++k) {
      float half = k * 3.14159265f / 4.0f;  // k x 90 degrees
      w.Int(k * frameTime).Float(0).Float(std::sin(half)).Float(0).Float(std::cos(half));
    }
  }
  return w.bytes;
}

// One part "Part" of `points` points; key k of point j at (k, j, 0), one
// normal per key.
inline std::vector<unsigned char> EfaImage(uint16_t version, int length, int frameTime, const char* part,
                                           int points, int keys) {
  ImageWriter w;
  w.Bytes("efa", 4).Short(version).Int(length).Int(frameTime).Int(1);
  w.Text(part).Int(points);
  for (int j = 0; j < points; ++j) {
    w.Int(keys).Int(1);
    for (int k = 0; k < keys; ++k)
      w.Float(static_cast<float>(k))
          .Float(static_cast<float>(j))
          .Float(0)
          .Int(k * frameTime)
          .Float(0)
          .Float(0)
          .Float(k % 2 ? -1.0f : 1.0f);
  }
  return w.bytes;
}

}  // namespace anim_test
