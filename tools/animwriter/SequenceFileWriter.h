// Writes animation sequence images as the engine reads them: ESA (skeletal,
// version 0x0303: per bone, position keys then rotation keys) and EFA
// (vertex, version 0x0306: per part and point, keys each followed by the
// point's normals).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/EfaSequence.h"
#include "engine/assets/EsaSequence.h"

class SequenceFileWriter {
 public:
  static std::string WriteEsa(int length, int frameTime, const std::vector<EsaSequence::BoneTrack>& tracks);
  static std::string WriteEfa(int length, int frameTime, const std::vector<EfaSequence::PartTrack>& tracks);
};
