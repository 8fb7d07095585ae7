// The GL programs of one effect pass: its vertex and pixel shaders linked
// (made at the pass's first use when the user's program cache keeps it:
// its sources compiled and linked before, so creation has no error to
// report); made at its first draw under user clip planes, the same with a
// vertex stage that writes the clip distances; and, made at its first
// pre-transformed draw, its pixel shader linked with the generated
// screen-space vertex stage. Each program knows where the effect's
// parameters sit and which of their versions it last received.
// Needs the device's context current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/ProgramCache.h"
#include "platform/d3d9/ProgramHook.h"
#include "platform/d3dx9/EffectDescription.h"
#include "platform/d3dx9/EffectShaderCache.h"
#include "platform/d3dx9/EffectValues.h"

class EffectPassProgram {
 public:
  EffectPassProgram(const EffectDescription& effect, const EffectTechnique& technique,
                    const EffectPass& pass);
  ~EffectPassProgram();
  EffectPassProgram(const EffectPassProgram&) = delete;
  EffectPassProgram& operator=(const EffectPassProgram&) = delete;

  // Compiles and links the pass, or reads its program from the user's
  // program cache; false with messages appended to *errors.
  bool Build(EffectShaderCache* shaders, std::string* errors);
  // Gives the programs made so far the values that changed since their last
  // upload; makes the pass's program first when the cache's binary waits.
  void Upload(const EffectValues& values);
  // The program for a draw, its viewport and clip-plane uniforms current; 0
  // when the screen-space program cannot be made (logged once).
  unsigned ProgramFor(bool pretransformed, const D3DVIEWPORT9& viewport, const ClipPlaneSet& clipPlanes,
                      const EffectValues& values);

 private:
  struct Program {
    unsigned name = 0;
    std::vector<int> locations;  // per parameter; -1 when the program does not use it
    std::vector<uint64_t> versions;
    uint64_t changes = 0;
    int viewport = -1, depthRange = -1, pixelOffset = -1, clipPlanes = -1;
    D3DVIEWPORT9 lastViewport = {};
    float lastClipPlanes[D3DMAXUSERCLIPPLANES][4] = {};
    bool failed = false;  // made at a draw, and could not be
  };
  std::string VertexSource(bool clipPlanes) const;
  std::string PixelSource() const;
  unsigned LinkMainProgram(const std::string& vertexSource, const std::string& pixelSource, bool clipPlanes,
                           std::string* errors);
  void MakeKeptProgram();
  void Prepare(Program* program);
  void Upload(const EffectValues& values, Program* program);
  Program* DrawProgram(Program* program, const EffectValues& values);
  bool BuildDrawProgram(Program* program);
  unsigned LinkScreenProgram(const std::string& vertexSource, std::string* errors);
  void SetViewport(Program* program, const D3DVIEWPORT9& viewport);
  static void SetClipPlanes(Program* program, const ClipPlaneSet& clipPlanes);

  const EffectDescription& effect_;
  const EffectTechnique& technique_;
  const EffectPass& pass_;
  EffectShaderCache* shaders_ = nullptr;  // the effect's, alive as long as this
  ProgramCache::Binary kept_;             // the pass's program until made
  Program main_, clipped_, screen_;
};
