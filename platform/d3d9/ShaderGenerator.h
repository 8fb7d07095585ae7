// GLSL for Direct3D 9's fixed-function pipeline as one key describes it:
// transform (or pre-transformed screen positions with Direct3D's pixel
// centres), lighting with Direct3D's range, attenuation and material colour
// sources, texture coordinate generation and transforms, the texture-stage
// colour and alpha operations, specular add, fog and alpha test.
#pragma once

#include <string>

#include "platform/d3d9/FixedFunctionKey.h"

class ShaderGenerator {
 public:
  static std::string VertexShader(const FixedFunctionKey& key);
  static std::string FragmentShader(const FixedFunctionKey& key);
};
