// The GLSL of an effect's passes. Each shader body gets the GLSL version, the
// pass's defines and the effect's parameters and samplers as uniforms in
// front, with #line marks so that messages count the effect file's lines.
// Vertex stages are wrapped to follow Direct3D 9's pixel centres, as the
// fixed-function path does, and for draws under user clip planes to write
// the clip distances from their clip position; pre-transformed draws get a generated
// screen-space vertex stage that feeds the pixel shader's input at
// layout(location = n) from texture coordinate set n (0 to 7), location 8 from
// the diffuse and 9 from the specular colour, and other inputs with zero. Driver messages become
// "<file>(<line>): error: <message> (technique <t>, pass <p>)" lines.
#pragma once

#include <string>

#include "platform/d3dx9/EffectDescription.h"

class EffectGlsl {
 public:
  // Names the pass in messages: "technique <t>, pass <p>".
  static std::string PassContext(const EffectTechnique& technique, const EffectPass& pass);
  // `clipPlanes`: a vertex stage writes the six user clip distances.
  static std::string ShaderSource(const EffectDescription& effect, const EffectPass& pass,
                                  const EffectShader& shader, bool clipPlanes);
  static std::string ScreenVertexSource(const EffectShader& pixelShader);

  // A compiled shader object, or 0 with messages appended to *errors.
  static unsigned Compile(const std::string& source, bool vertex, const std::string& sourceName,
                          const std::string& context, std::string* errors);
  // A program linked from two shader objects (kept) with the vertex inputs
  // bound to the device's attribute locations, its binary retrievable for
  // the program cache, or 0 with messages appended.
  static unsigned Link(unsigned vertex, unsigned pixel, const std::string& sourceName, int line,
                       const std::string& context, std::string* errors);
  // The bindings Link makes, as text ("position=0 blendweight=1 ..."), for
  // the program cache's key.
  static std::string AttributeBindings();
  // Translates a driver's info log into effect messages.
  static std::string Messages(const std::string& log, const std::string& sourceName, int fallbackLine,
                              const std::string& context);
};
