// One linked fixed-function program with its uniform locations and the
// state versions it last received, so unchanged groups are not uploaded.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3d9/FixedFunctionKey.h"

class FixedFunctionProgram {
 public:
  enum Group {
    kTransforms,
    kViewport,
    kLights,
    kMaterial,
    kTextureFactor,
    kFactors,
    kStageConstants,
    kClipPlanes,
    kTextureMatrices,
    kGroupCount
  };
  struct Locations {
    int worldViewProjection, worldView, world, normalMatrix, viewport, depthRange;
    int lightPosition, lightDirection, lightDiffuse, lightSpecular, lightAmbient, lightAttenuation, lightSpot;
    int materialDiffuse, materialAmbient, materialSpecular, materialEmissive, materialPower;
    int ambient, fog, fogColor, textureFactor, stageConstant, alphaReference, pointSize;
    int clipPlane, textureMatrix;
  };

  // Zero when the sources do not compile or link (logged once).
  static FixedFunctionProgram* Build(const FixedFunctionKey& key);
  ~FixedFunctionProgram();

  unsigned Name() const { return program_; }
  const Locations& Uniforms() const { return locations_; }
  // True when the group's version differs from the one last uploaded, and
  // records the new one.
  bool Stale(Group group, uint64_t version) {
    if (seen_[group] == version) return false;
    seen_[group] = version;
    return true;
  }

 private:
  explicit FixedFunctionProgram(unsigned program);
  unsigned program_;
  Locations locations_;
  uint64_t seen_[kGroupCount];
};
