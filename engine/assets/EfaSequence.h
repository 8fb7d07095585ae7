// A vertex sequence read from an EFA image: per mesh part, in the mesh's part
// order, per point, position keys each followed by its normals.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/AnimSequence.h"

class EfaSequence : public AnimSequence {
 public:
  struct PointKey {
    int time;
    D3DXVECTOR3 position;
  };
  struct PointTrack {
    std::vector<PointKey> keys;
    int normalCount = 0;
    // keys.size() x normalCount normals, key by key.
    std::vector<D3DXVECTOR3> normals;
  };
  struct PartTrack {
    std::string name;
    std::vector<PointTrack> points;
  };

  static const uint16_t kVersion = 0x0306;

  void SamplePoint(D3DXVECTOR3* out, int timeMs, int partIndex, int pointIndex) override;
  void SampleNormal(D3DXVECTOR3* out, int timeMs, int partIndex, int pointIndex, int normalIndex) override;
  int FindPart(const char* name) override;
  bool Load(const char* name, const char* folder, const unsigned char* bytes, size_t size) override;

 private:
  const PointTrack* FindPoint(int partIndex, int pointIndex) const;

  std::vector<PartTrack> tracks;
};
