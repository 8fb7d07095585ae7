/*
 * Gives one effect pass up to three GL programs and keeps their uniforms in step with the effect's
 * values. Build links the main program or leaves a cached binary in kept_, which the next public
 * Upload turns into a program; until then ProgramFor answers 0 for ordinary draws. ProgramFor
 * picks main_, clipped_ or screen_, makes the last two when first needed and refreshes viewport
 * and clip planes. A new program goes through Prepare, which fills the tables Upload compares
 * against. Build also sets shaders_, which later compiling depends on, so it has to come first.
 */
#include "platform/d3dx9/EffectPassProgram.h"

#include <cstdio>
#include <cstring>

#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/ProgramCache.h"
#include "platform/d3dx9/EffectGlsl.h"

EffectPassProgram::EffectPassProgram(const EffectDescription& effect, const EffectTechnique& technique,
                                     const EffectPass& pass)
    : effect_(effect), technique_(technique), pass_(pass) {}

EffectPassProgram::~EffectPassProgram() {
  glDeleteProgram(main_.name);
  glDeleteProgram(screen_.name);
}

// True does not mean that a GL program exists: after a cache hit main_.name is still 0. If that
// binary then fails, MakeKeptProgram reports it on stderr, as *errors is long gone.
bool EffectPassProgram::Build(EffectShaderCache* shaders, std::string* errors) {
  shaders_ = shaders;
  std::string vertexSource = VertexSource(false), pixelSource = PixelSource();
  if (ProgramCache::ForUser().Read(vertexSource, pixelSource, EffectGlsl::AttributeBindings(), &kept_))
    return true;
  // An empty kept_.file is how Upload knows that no binary waits.
  kept_ = {};
  main_.name = LinkMainProgram(vertexSource, pixelSource, false, errors);
  if (!main_.name) return false;
  Prepare(&main_);
  return true;
}

std::string EffectPassProgram::VertexSource(bool clipPlanes) const {
  return EffectGlsl::ShaderSource(effect_, pass_, effect_.shaders[pass_.vertexShader], clipPlanes);
}

std::string EffectPassProgram::PixelSource() const {
  return EffectGlsl::ShaderSource(effect_, pass_, effect_.shaders[pass_.pixelShader], false);
}

// Compiled through the effect's shader cache; kept in the program cache.
unsigned EffectPassProgram::LinkMainProgram(const std::string& vertexSource, const std::string& pixelSource,
                                            bool clipPlanes, std::string* errors) {
  // Both stages are compiled before either result is tested, so one attempt reports the errors of
  // both. The shader objects belong to the cache and are not deleted here.
  unsigned vertex = shaders_->Shader(effect_, technique_, pass_, pass_.vertexShader, clipPlanes, errors);
  unsigned pixel = shaders_->Shader(effect_, technique_, pass_, pass_.pixelShader, false, errors);
  if (!vertex || !pixel) return 0;
  unsigned program = EffectGlsl::Link(vertex, pixel, effect_.sourceName, pass_.line,
                                      EffectGlsl::PassContext(technique_, pass_), errors);
  if (program)
    ProgramCache::ForUser().Store(vertexSource, pixelSource, EffectGlsl::AttributeBindings(), program);
  return program;
}

// A binary the driver refuses after all is compiled and linked anew.
void EffectPassProgram::MakeKeptProgram() {
  // kept_ is emptied whatever Make returns, so a failure is not tried again at the next Upload;
  // main_.name then stays 0 and ordinary draws get no program.
  main_.name = ProgramCache::Make(kept_);
  kept_ = {};
  std::string errors;
  if (!main_.name) main_.name = LinkMainProgram(VertexSource(false), PixelSource(), false, &errors);
  if (!main_.name) {
    fprintf(stderr, "d3dx9: %s", errors.c_str());
    return;
  }
  Prepare(&main_);
}

// Samplers read the unit of their stage; parameters are looked up once.
void EffectPassProgram::Prepare(Program* program) {
  // Run this once per program: locations grows by push_back and is indexed by parameter number, so
  // a second run would leave stale entries in front.
  unsigned name = program->name;
  for (const EffectSampler& sampler : effect_.samplers) {
    GLint location = glGetUniformLocation(name, sampler.name.c_str());
    if (location >= 0) glProgramUniform1i(name, location, GLint(sampler.stage));
  }
  for (const EffectParameter& parameter : effect_.parameters) {
    // Textures still take an entry, -1, so that the indices of the parameters after them match
    // those of EffectValues.
    bool uniform = parameter.type != EffectParameterType::Texture;
    program->locations.push_back(uniform ? glGetUniformLocation(name, parameter.name.c_str()) : -1);
  }
  // Version 0 stands for nothing received, which matches the zeros GL gives uniforms at link time.
  program->versions.assign(effect_.parameters.size(), 0);
  program->viewport = glGetUniformLocation(name, "tessary_viewport");
  program->depthRange = glGetUniformLocation(name, "tessary_depthRange");
  program->pixelOffset = glGetUniformLocation(name, "tessary_pixelOffset");
  program->clipPlanes = glGetUniformLocation(name, "tessary_clipPlane");
}

void EffectPassProgram::Upload(const EffectValues& values) {
  if (!kept_.file.empty()) MakeKeptProgram();
  // Programs not made yet have name 0 and are passed over; DrawProgram gives them their values
  // when they are made.
  for (Program* program : {&main_, &clipped_, &screen_}) {
    if (program->name) Upload(values, program);
  }
}

// Matrices are stored row by row as the engine sets them; the shaders read
// them as row vectors (position * matrix), so they go up transposed.
void EffectPassProgram::Upload(const EffectValues& values, Program* program) {
  // The overall counter spares the walk over the parameters when nothing was set since this
  // program's last upload.
  if (program->changes == values.Changes()) return;
  unsigned name = program->name;
  for (size_t i = 0; i < program->locations.size(); ++i) {
    GLint location = program->locations[i];
    unsigned index = unsigned(i);
    // With received versions {3, 4} and current versions {3, 5}, only the second parameter is
    // sent.
    if (location < 0 || program->versions[i] == values.Version(index)) continue;
    program->versions[i] = values.Version(index);
    GLsizei count = GLsizei(values.Elements(index));
    if (!values.IsFloat(index)) {
      glProgramUniform1iv(name, location, count, values.Ints(index));
      continue;
    }
    const float* floats = values.Floats(index);
    switch (values.Components(index)) {
      case 1:
        glProgramUniform1fv(name, location, count, floats);
        break;
      case 2:
        glProgramUniform2fv(name, location, count, floats);
        break;
      case 3:
        glProgramUniform3fv(name, location, count, floats);
        break;
      case 4:
        glProgramUniform4fv(name, location, count, floats);
        break;
      // Any other component count is sent as 4x4 matrices, so each element must supply 16 floats.
      default:
        glProgramUniformMatrix4fv(name, location, count, GL_TRUE, floats);
        break;
    }
  }
  program->changes = values.Changes();
}

unsigned EffectPassProgram::ProgramFor(bool pretransformed, const D3DVIEWPORT9& viewport,
                                       const ClipPlaneSet& clipPlanes, const EffectValues& values) {
  // Pre-transformed vertices take precedence over clip planes: such a draw uses screen_ even with
  // planes enabled. It also does not need main_, so only ordinary draws stop when main_ is
  // missing.
  Program* program = &main_;
  if (!pretransformed && !main_.name) return 0;
  if (pretransformed) {
    program = DrawProgram(&screen_, values);
  } else if (clipPlanes.enabled) {
    program = DrawProgram(&clipped_, values);
  }
  if (!program) return 0;
  SetViewport(program, viewport);
  SetClipPlanes(program, clipPlanes);
  return program->name;
}

// The enabled planes; a disabled one is all zero, which keeps every vertex.
// Uploaded only when they differ from the last upload.
void EffectPassProgram::SetClipPlanes(Program* program, const ClipPlaneSet& clipPlanes) {
  // The location is -1 in a program without the clip-plane uniform, so there is nothing to send.
  if (program->clipPlanes < 0) return;
  float planes[D3DMAXUSERCLIPPLANES][4] = {};
  for (unsigned i = 0; i < D3DMAXUSERCLIPPLANES; ++i) {
    // With enabled = 5 (binary 101), planes 0 and 2 are copied and the others stay zero.
    if ((clipPlanes.enabled >> i) & 1u) memcpy(planes[i], clipPlanes.planes[i], sizeof(planes[i]));
  }
  // lastClipPlanes starts as zeros, like the uniform itself, so the comparison holds for the first
  // call too.
  if (memcmp(planes, program->lastClipPlanes, sizeof(planes)) == 0) return;
  memcpy(program->lastClipPlanes, planes, sizeof(planes));
  glProgramUniform4fv(program->name, program->clipPlanes, D3DMAXUSERCLIPPLANES, &planes[0][0]);
}

// A program made at its first draw (the clipped or the screen-space one),
// given the values set so far; null when it cannot be made.
EffectPassProgram::Program* EffectPassProgram::DrawProgram(Program* program, const EffectValues& values) {
  // failed stops a program that could not be built from being compiled and logged again at every
  // draw.
  if (!program->name && (program->failed || !BuildDrawProgram(program))) return nullptr;
  // changes is still 0 when this program has received no values; later changes reach it through
  // the public Upload.
  if (program->changes == 0) Upload(values, program);
  return program;
}

bool EffectPassProgram::BuildDrawProgram(Program* program) {
  // Which member the pointer refers to decides the kind of program, so only &clipped_ or &screen_
  // may be passed.
  bool screen = program == &screen_;
  std::string vertexSource =
      screen ? EffectGlsl::ScreenVertexSource(effect_.shaders[pass_.pixelShader]) : VertexSource(true);
  std::string pixelSource = PixelSource();
  ProgramCache cache = ProgramCache::ForUser();
  std::string bindings = EffectGlsl::AttributeBindings();
  program->name = cache.Load(vertexSource, pixelSource, bindings);
  if (!program->name) {
    std::string errors;
    // The clipped program goes to the program cache as the pass's own does.
    program->name = screen ? LinkScreenProgram(vertexSource, &errors)
                           : LinkMainProgram(vertexSource, pixelSource, true, &errors);
    if (!program->name) {
      fprintf(stderr, "d3dx9: %s", errors.c_str());
      program->failed = true;
      return false;
    }
    // LinkMainProgram has already stored the clipped program; the screen-space one is stored here.
    if (screen) cache.Store(vertexSource, pixelSource, bindings, program->name);
  }
  Prepare(program);
  return true;
}

// The pass's pixel shader object comes from the effect's cache: made now
// when the pass's own program came from the program cache.
unsigned EffectPassProgram::LinkScreenProgram(const std::string& vertexSource, std::string* errors) {
  std::string context = EffectGlsl::PassContext(technique_, pass_) + ", pre-transformed vertices";
  unsigned pixel = shaders_->Shader(effect_, technique_, pass_, pass_.pixelShader, false, errors);
  unsigned vertex = EffectGlsl::Compile(vertexSource, true, effect_.sourceName, context, errors);
  unsigned program = 0;
  if (pixel && vertex)
    program = EffectGlsl::Link(vertex, pixel, effect_.sourceName, pass_.line, context, errors);
  // The vertex shader was compiled for this link alone, so it is released here, whether or not
  // linking worked; GL ignores the name 0. The pixel shader stays with the effect's cache.
  glDeleteShader(vertex);
  return program;
}

void EffectPassProgram::SetViewport(Program* program, const D3DVIEWPORT9& viewport) {
  // lastViewport starts as zeros, so a zero-width viewport could pass for one already sent. The
  // Width test makes that case upload.
  if (memcmp(&program->lastViewport, &viewport, sizeof(viewport)) == 0 && program->lastViewport.Width) return;
  program->lastViewport = viewport;
  // A zero size counts as 1, which keeps the divisions below finite.
  float width = float(viewport.Width ? viewport.Width : 1),
        height = float(viewport.Height ? viewport.Height : 1);
  unsigned name = program->name;
  if (program->viewport >= 0)
    glProgramUniform4f(name, program->viewport, float(viewport.X), float(viewport.Y), width, height);
  if (program->depthRange >= 0) glProgramUniform2f(name, program->depthRange, viewport.MinZ, viewport.MaxZ);
  // Slightly less than half a pixel. At width 640 a pixel spans 2 / 640 = 0.003125 in clip space
  // and the x offset is 0.984375 / 640, about 0.001538. The y offset has the opposite sign.
  const float kPixelCentre = 63.0f / 128.0f;
  if (program->pixelOffset >= 0)
    glProgramUniform2f(name, program->pixelOffset, 2.0f * kPixelCentre / width,
                       -2.0f * kPixelCentre / height);
}
