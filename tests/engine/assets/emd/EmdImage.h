// Builds small EMD images for the mesh tests.
#pragma once

#include <vector>

#include "tests/engine/assets/anim/AnimImages.h"

namespace emd_test {

// One point as Part writes it. Influences are pairs of bone index and weight. Normals is a count:
// Part makes up the vectors as (0, 1, n), so that each differs from the others.
struct Point {
  float x, y, z;
  std::vector<std::pair<int, float>> influences;
  int normals;
  std::vector<int> uvCounts;  // coordinates per channel, u = v = index
};

// Faces as flat index lists, three entries per face. Normals and UVs index the lists of the point
// at the same corner, and must be as long as points, which alone gives the face count.
struct Group {
  int material;
  std::vector<int> points, normals;
  std::vector<std::vector<int>> uvs;
};

// Appends to the image as its methods are called, so they must be called in file order: Materials,
// Bones, Locators for 0x0306 only, Parts, then one Part for each announced. Nothing is checked,
// which lets tests write wrong counts and indices on purpose.
class EmdImage {
 public:
  explicit EmdImage(uint16_t version) : version_(version) { w_.Bytes("emd", 4).Short(version); }
  EmdImage& Materials(const std::vector<std::vector<const char*>>& materials) {
    w_.Short(static_cast<uint16_t>(materials.size())).Short(0);
    for (const auto& textures : materials) {
      // Older versions have exactly two names per material, with missing ones written empty and
      // further ones dropped. From 0x0305 on a count comes before the names.
      if (version_ < 0x0305) {
        for (int i = 0; i < 10; ++i) w_.Float(0);
        w_.Int(0)
            .Int(1)
            .Text(textures.size() > 0 ? textures[0] : "")
            .Text(textures.size() > 1 ? textures[1] : "");
      } else {
        w_.Int(0).Int(1).Int(static_cast<int32_t>(textures.size()));
        for (const char* t : textures) w_.Text(t);
      }
    }
    return *this;
  }
  // Bones with identity rotation at x = 1, 2, ...
  EmdImage& Bones(int count) {
    w_.Int(count);
    for (int i = 0; i < count; ++i) {
      // The parent is the bone before, so the bones form a chain whose root has parent -1.
      w_.Text(("Bone" + std::to_string(i)).c_str()).Int(i - 1);
      if (version_ >= 0x0303) w_.Float(0).Float(0).Float(0).Float(1).Float(i + 1.0f).Float(0).Float(0);
    }
    return *this;
  }
  EmdImage& Locators(const std::vector<std::pair<const char*, int>>& locators) {
    w_.Int(static_cast<int32_t>(locators.size()));
    for (const auto& l : locators)
      w_.Text(l.first).Int(l.second).Float(0).Float(0).Float(0).Float(1).Float(0).Float(5).Float(0);
    return *this;
  }
  // Writes the count alone, so it may promise parts that never follow.
  EmdImage& Parts(int count) {
    w_.Int(count);
    return *this;
  }
  EmdImage& Part(const char* name, const std::vector<Point>& points, const std::vector<Group>& groups) {
    // An influence takes 20 bytes before 0x0303 and 8 after. Index and weight fill 8, and the loop
    // below pads the other 12 with zeros.
    size_t pair = version_ < 0x0303 ? 20 : 8;
    w_.Text(name).Int(static_cast<int32_t>(points.size()));
    for (const Point& p : points) {
      w_.Float(p.x).Float(p.y).Float(p.z).Int(static_cast<int32_t>(p.influences.size()));
      for (const auto& inf : p.influences) {
        w_.Int(inf.first).Float(inf.second);
        for (size_t i = 8; i < pair; ++i) w_.Bytes("", 1);
      }
      w_.Int(p.normals);
      for (int n = 0; n < p.normals; ++n) {
        w_.Float(0).Float(1).Float(static_cast<float>(n));
        // Each normal is followed by as many zero bytes as the point's influences take: with one
        // influence in 0x0303 a normal is 12 + 8 = 20 bytes.
        for (size_t i = 0; i < p.influences.size() * pair; ++i) w_.Bytes("", 1);
      }
      w_.Int(static_cast<int32_t>(p.uvCounts.size()));
      for (int count : p.uvCounts) {
        w_.Int(count);
        for (int c = 0; c < count; ++c) w_.Float(static_cast<float>(c)).Float(static_cast<float>(c));
      }
    }
    w_.Int(static_cast<int32_t>(groups.size()));
    for (const Group& g : groups) {
      int faces = static_cast<int>(g.points.size() / 3);
      w_.Int(g.material).Int(faces);
      for (int i : g.points) w_.Int(i);
      for (int i : g.normals) w_.Int(i);
      w_.Int(static_cast<int32_t>(g.uvs.size()));
      for (const auto& channel : g.uvs) {
        for (int i : channel) w_.Int(i);
      }
    }
    return *this;
  }
  // The reference lives only as long as the image, so callers using a temporary must copy the
  // bytes in the same statement.
  const std::vector<unsigned char>& Bytes() const { return w_.bytes; }

 private:
  uint16_t version_;
  anim_test::ImageWriter w_;
};

// A unit quad of four points in one group of two faces.
inline EmdImage QuadImage(uint16_t version) {
  EmdImage image(version);
  image.Materials({{"Stone.bmp", "Detail.bmp"}}).Bones(2);
  // In other versions these bytes would be read as the count of parts.
  if (version == 0x0306) image.Locators({{"Hand", 1}});
  std::vector<Point> points = {{0, 0, 0, {{0, 1.0f}}, 1, {4}},
                               {1, 0, 0, {{0, 1.0f}}, 1, {4}},
                               {1, 1, 0, {{1, 1.0f}}, 1, {4}},
                               {0, 1, 0, {{1, 1.0f}}, 1, {4}}};
  image.Parts(1).Part("Quad", points, {{0, {0, 1, 2, 0, 2, 3}, {0, 0, 0, 0, 0, 0}, {{0, 1, 2, 0, 2, 3}}}});
  return image;
}

}  // namespace emd_test
