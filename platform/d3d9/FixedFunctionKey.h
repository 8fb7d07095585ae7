// The device state a generated fixed-function program depends on; programs
// are cached per distinct key. Plain bytes, compared and hashed as such.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FixedFunctionKey {
  struct Stage {
    uint8_t colorOp, colorArg0, colorArg1, colorArg2;
    uint8_t alphaOp, alphaArg0, alphaArg1, alphaArg2;
    uint8_t resultArg, texCoordSet, texCoordGeneration, transformCount, projected;
    // The kind of texture bound (TextureStorage::Kind): 2D, cube or volume.
    uint8_t samplerKind;
  };
  enum FogSource : uint8_t { kFogNone, kFogVertex, kFogTable, kFogSpecularAlpha };

  // Vertex input
  uint8_t pretransformed, hasNormal, hasDiffuse, hasSpecular;
  uint8_t texCoordSizes[8];
  // Lighting
  uint8_t lighting, specular, localViewer, normalizeNormals;
  uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;
  uint8_t lightCount;
  uint8_t lightTypes[8];
  // Fog, alpha test, clipping, shading
  uint8_t fogSource, fogMode, rangeFog;
  uint8_t alphaFunc;
  uint8_t clipPlanes;
  uint8_t flatShading;
  uint8_t pointSize;
  // Texture stages, up to the first disabled one
  uint8_t stageCount;
  Stage stages[8];

  bool operator==(const FixedFunctionKey& other) const { return memcmp(this, &other, sizeof(*this)) == 0; }
};

struct FixedFunctionKeyHash {
  size_t operator()(const FixedFunctionKey& key) const {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&key);
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof(key); ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    return size_t(hash);
  }
};
