// A skeletal sequence read from an ESA image: per bone, in skeleton order,
// position keys and rotation keys.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/AnimSequence.h"

class EsaSequence : public AnimSequence {
 public:
  struct PositionKey {
    int time;
    D3DXVECTOR3 position;
  };
  struct RotationKey {
    int time;
    D3DXQUATERNION rotation;
  };
  struct BoneTrack {
    std::string name;
    int parent = -1;
    std::vector<PositionKey> positions;
    std::vector<RotationKey> rotations;
  };

  static const uint16_t kVersion = 0x0303;

  void SampleBone(D3DXMATRIX* out, int timeMs, int boneIndex) override;
  bool Load(const char* name, const char* folder, const unsigned char* bytes, size_t size) override;
  void AppendSuffix(char* technique, size_t capacity) override;

  const std::vector<BoneTrack>& GetTracks() const { return tracks; }

  // Reads an ESA image's header and bone tracks; with `withKeys` false the
  // keys are skipped (a skeleton only needs names and parents).
  static bool ReadImage(const unsigned char* bytes, size_t size, bool withKeys, int* length, int* frameTime,
                        std::vector<BoneTrack>* tracks);

 private:
  std::vector<BoneTrack> tracks;
};
