// Vertex input and draws: the layout from the last of SetFVF and
// SetVertexDeclaration, the fixed-function program for the current state,
// its uniforms, textures and vertex streams, then the OpenGL draw.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/IndexBuffer.h"
#include "platform/d3d9/TextureStorage.h"
#include "platform/d3d9/VertexBuffer.h"
#include "platform/d3d9/VertexDeclaration.h"

namespace {

// What one OpenGL draw needs from a Direct3D primitive type and count: the mode, and the number of
// vertices or indices to read.
struct Primitive {
  GLenum mode;
  UINT vertices;
};

// False for an unknown type, or for a count whose vertices pass what one
// OpenGL draw takes.
bool PrimitiveOf(D3DPRIMITIVETYPE type, UINT count, Primitive* out) {
  GLenum mode = GL_POINTS;
  // The count is widened first so that the multiplications below cannot wrap. A list of 1431655766
  // triangles needs 4294967298 vertices, which 32 bits would turn into 2 and let past the limit
  // check.
  uint64_t vertices = count;
  switch (type) {
    case D3DPT_POINTLIST:
      break;
    case D3DPT_LINELIST:
      mode = GL_LINES;
      vertices *= 2;
      break;
    case D3DPT_LINESTRIP:
      mode = GL_LINE_STRIP;
      vertices += 1;
      break;
    case D3DPT_TRIANGLELIST:
      mode = GL_TRIANGLES;
      vertices *= 3;
      break;
    case D3DPT_TRIANGLESTRIP:
      mode = GL_TRIANGLE_STRIP;
      // A strip of 4 triangles reads 6 vertices. A count of 0 still gives 2 here, so the draws
      // test primitiveCount itself for an empty draw, not the vertex total.
      vertices += 2;
      break;
    case D3DPT_TRIANGLEFAN:
      mode = GL_TRIANGLE_FAN;
      vertices += 2;
      break;
    default:
      return false;
  }
  // OpenGL takes the count as a signed 32-bit GLsizei. On failure out stays unwritten, so callers
  // must not read it after false.
  if (vertices > uint64_t(INT32_MAX)) return false;
  *out = {mode, UINT(vertices)};
  return true;
}

// The size, type and normalized arguments of glVertexArrayAttribFormat. Size is a component count
// from 1 to 4, or GL_BGRA for packed colors.
struct AttributeFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
};

AttributeFormat FormatOf(uint8_t type) {
  switch (type) {
    case D3DDECLTYPE_D3DCOLOR:
      // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA in place of a size makes
      // OpenGL swap red and blue on fetch, and it is accepted only with normalized set.
      return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_UBYTE4:
      return {4, GL_UNSIGNED_BYTE, GL_FALSE};
    case D3DDECLTYPE_UBYTE4N:
      return {4, GL_UNSIGNED_BYTE, GL_TRUE};
    case D3DDECLTYPE_SHORT2:
      return {2, GL_SHORT, GL_FALSE};
    case D3DDECLTYPE_SHORT4:
      return {4, GL_SHORT, GL_FALSE};
    default:
      // The types not listed above are read as floats, with the component count taken from the
      // layout code.
      return {GLint(VertexLayout::TypeComponents(type)), GL_FLOAT, GL_FALSE};
  }
}

// Row-vector product: a point goes through a first and then b, so world times view gives
// world-view. The result is built in a local, so it may be assigned over either input.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      r.m[i][j] =
          a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
  }
  return r;
}

// Normals take the inverse transpose of the upper 3x3 (row-vector form).
void NormalMatrix(const D3DMATRIX& m, float out[9]) {
  float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
  // The cofactor matrix divided by the determinant is the inverse transpose, so no separate
  // transpose is needed. A scale of 2 along x gives cofactors 1, 2, 2 on the diagonal and a
  // determinant of 2, hence 0.5, 1, 1: normals shrink along the stretched axis.
  float cofactors[9] = {e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
                        b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
  float determinant = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
  // A matrix that flattens space has no inverse. Its normals become zero instead of infinities or
  // NaN.
  float scale = std::fabs(determinant) > 1e-30f ? 1.0f / determinant : 0.0f;
  for (int k = 0; k < 9; ++k) out[k] = cofactors[k] * scale;
}

// Unpacks alpha, red, green, blue from the high byte down into the red, green, blue, alpha order
// of a vec4. 0x80FF4000 gives about 1.0, 0.251, 0.0, 0.502.
void ColorOf(D3DCOLOR color, float out[4]) {
  out[0] = float((color >> 16) & 0xFF) / 255.0f;
  out[1] = float((color >> 8) & 0xFF) / 255.0f;
  out[2] = float(color & 0xFF) / 255.0f;
  out[3] = float((color >> 24) & 0xFF) / 255.0f;
}

// Row-vector transform of a point (w = 1) or a direction (w = 0, which drops the translation row).
// The fourth output is 1 in both cases and does not carry w.
void Transform(const D3DVECTOR& v, float w, const D3DMATRIX& m, float out[4]) {
  for (int j = 0; j < 3; ++j) out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + w * m.m[3][j];
  out[3] = 1.0f;
}

// Picks where a material color comes from. A vertex color counts only if D3DRS_COLORVERTEX is on
// and the layout really holds it; otherwise the material is used, so the program does not depend
// on an attribute that is absent. COLOR1 is the vertex diffuse, COLOR2 the specular.
uint8_t MaterialSource(DWORD source, bool colorVertex, bool hasDiffuse, bool hasSpecular) {
  if (!colorVertex) return D3DMCS_MATERIAL;
  if (source == D3DMCS_COLOR1 && hasDiffuse) return D3DMCS_COLOR1;
  if (source == D3DMCS_COLOR2 && hasSpecular) return D3DMCS_COLOR2;
  return D3DMCS_MATERIAL;
}

// The kind of sampler the program must declare for a stage. A stage without storage counts as 2D;
// BindTextures gives such a stage the white texture.
TextureStorage::Kind SamplerKind(IDirect3DBaseTexture9* texture) {
  TextureStorage* storage = TextureStorage::Of(texture);
  return storage ? storage->GetKind() : TextureStorage::k2D;
}

}  // namespace

// ---- Vertex input --------------------------------------------------------------

HRESULT Device::SetFVF(DWORD fvf) {
  // The same FVF set again keeps the program key, unless a declaration was in force, since the
  // layout then changes even though fvf_ does not.
  if (fvf_ != fvf || useDeclaration_) keyDirty_ = true;
  fvf_ = fvf;
  useDeclaration_ = false;
  return D3D_OK;
}

// Gives 0 while a declaration is in force, though fvf_ keeps its old value. The getters below
// likewise report what is current.
HRESULT Device::GetFVF(DWORD* fvf) {
  if (!fvf) return D3DERR_INVALIDCALL;
  *fvf = useDeclaration_ ? 0 : fvf_;
  return D3D_OK;
}

HRESULT Device::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) {
  VertexDeclaration* ours = static_cast<VertexDeclaration*>(declaration);
  // The new object gains its reference before the old one loses its own. Setting the object that
  // is already set would otherwise free it if the device held the last reference. SetStreamSource
  // and SetIndices keep the same order.
  if (ours) ours->AddRef();
  if (declaration_) declaration_->Release();
  declaration_ = ours;
  // Null ends the use of declarations and brings back the last FVF, which fvf_ still holds.
  useDeclaration_ = ours != nullptr;
  keyDirty_ = true;
  return D3D_OK;
}

HRESULT Device::GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) {
  if (!declaration) return D3DERR_INVALIDCALL;
  *declaration = useDeclaration_ ? declaration_ : nullptr;
  // The caller receives a reference of its own and must release it, as with the other getters that
  // return objects.
  if (*declaration) (*declaration)->AddRef();
  return D3D_OK;
}

// Records the binding and makes no OpenGL call; BindStreams compares it with the applied values at
// the next draw. The program key does not depend on buffers, so it stays valid.
HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) {
  if (stream >= kStreams) return D3DERR_INVALIDCALL;
  VertexBuffer* ours = static_cast<VertexBuffer*>(buffer);
  if (ours) ours->AddRef();
  if (streams_[stream]) streams_[stream]->Release();
  streams_[stream] = ours;
  streamOffsets_[stream] = offset;
  streamStrides_[stream] = stride;
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) {
  if (stream >= kStreams || !buffer || !offset || !stride) return D3DERR_INVALIDCALL;
  *buffer = streams_[stream];
  if (*buffer) (*buffer)->AddRef();
  *offset = streamOffsets_[stream];
  *stride = streamStrides_[stream];
  return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indices) {
  IndexBuffer* ours = static_cast<IndexBuffer*>(indices);
  if (ours) ours->AddRef();
  if (indices_) indices_->Release();
  indices_ = ours;
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** indices) {
  if (!indices) return D3DERR_INVALIDCALL;
  *indices = indices_;
  if (*indices) (*indices)->AddRef();
  return D3D_OK;
}

// The layout that the next draw uses, or null when there is none to draw with. FVF layouts are
// parsed once and kept in fvfLayouts_, so one FVF yields the same address each time, and
// SelectProgram and ApplyLayout can compare addresses instead of contents.
const VertexLayout* Device::CurrentLayout() {
  if (useDeclaration_) return &declaration_->Layout();
  if (fvf_ == 0) return nullptr;
  auto found = fvfLayouts_.find(fvf_);
  if (found == fvfLayouts_.end()) found = fvfLayouts_.emplace(fvf_, VertexLayout::FromFvf(fvf_)).first;
  // An FVF without a position cannot be drawn. Its layout stays cached, so the parse is not
  // repeated at the next failing draw.
  return found->second.Has(VertexLayout::kPosition) ? &found->second : nullptr;
}

// ---- Program selection -----------------------------------------------------------

void Device::BuildKey(const VertexLayout& layout, FixedFunctionKey* key) const {
  // Fields that do not matter for the current state must keep one fixed value. With lighting off,
  // for instance, the light count and material sources stay 0, so changes to them lead to the same
  // key and no new program.
  memset(key, 0, sizeof(*key));
  const DWORD* rs = state_.renderStates;
  key->pretransformed = layout.Pretransformed();
  key->hasNormal = layout.Has(VertexLayout::kNormal);
  key->hasDiffuse = layout.Has(VertexLayout::kDiffuse);
  key->hasSpecular = layout.Has(VertexLayout::kSpecular);
  key->pointSize = layout.Has(VertexLayout::kPointSize);
  for (unsigned set = 0; set < 8; ++set) key->texCoordSizes[set] = layout.TexCoordSize(set);
  // Pretransformed vertices arrive in screen space, so lighting is off for them whatever the
  // render state says.
  key->lighting = rs[D3DRS_LIGHTING] && !key->pretransformed;
  key->specular = rs[D3DRS_SPECULARENABLE] != 0;
  if (key->lighting) {
    key->localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    key->normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
    bool colorVertex = rs[D3DRS_COLORVERTEX] != 0;
    key->diffuseSource =
        MaterialSource(rs[D3DRS_DIFFUSEMATERIALSOURCE], colorVertex, key->hasDiffuse, key->hasSpecular);
    key->ambientSource =
        MaterialSource(rs[D3DRS_AMBIENTMATERIALSOURCE], colorVertex, key->hasDiffuse, key->hasSpecular);
    key->specularSource =
        MaterialSource(rs[D3DRS_SPECULARMATERIALSOURCE], colorVertex, key->hasDiffuse, key->hasSpecular);
    key->emissiveSource =
        MaterialSource(rs[D3DRS_EMISSIVEMATERIALSOURCE], colorVertex, key->hasDiffuse, key->hasSpecular);
    const DeviceState::LightSlot* lights[DeviceState::kMaxActiveLights];
    unsigned count;
    // UploadLights asks for the same list, so the types recorded here and the uniforms sent there
    // agree on the index of each light.
    ActiveLights(lights, &count);
    key->lightCount = uint8_t(count);
    for (unsigned i = 0; i < count; ++i) key->lightTypes[i] = uint8_t(lights[i]->light.Type);
  }
  if (rs[D3DRS_FOGENABLE]) {
    // Table fog wins over vertex fog. With neither mode set, or with vertex fog on pretransformed
    // vertices, the fog factor comes from the specular alpha.
    if (rs[D3DRS_FOGTABLEMODE] != D3DFOG_NONE) {
      key->fogSource = FixedFunctionKey::kFogTable;
      key->fogMode = uint8_t(rs[D3DRS_FOGTABLEMODE]);
    } else if (rs[D3DRS_FOGVERTEXMODE] != D3DFOG_NONE && !key->pretransformed) {
      key->fogSource = FixedFunctionKey::kFogVertex;
      key->fogMode = uint8_t(rs[D3DRS_FOGVERTEXMODE]);
      key->rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0;
    } else {
      key->fogSource = FixedFunctionKey::kFogSpecularAlpha;
    }
  }
  // A test that passes everything is stored as 0, like a disabled one, so both states share a
  // program.
  if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS)
    key->alphaFunc = uint8_t(rs[D3DRS_ALPHAFUNC]);
  // One bit for each of the six user planes. SelectProgram turns the same bits into OpenGL
  // enables.
  key->clipPlanes = key->pretransformed ? 0 : uint8_t(rs[D3DRS_CLIPPLANEENABLE] & 0x3F);
  key->flatShading = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  for (unsigned s = 0; s < DeviceState::kStages; ++s) {
    const DWORD* ts = state_.stageStates[s];
    // The first disabled stage ends the cascade. Later stages stay zero in the key even if their
    // states are set.
    if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    DWORD flags = ts[D3DTSS_TEXTURETRANSFORMFLAGS];
    // The coordinate index state holds the set in its low bits and the generation mode in its high
    // word: 0x00020001 gives set 1 and mode 2. The transform flags hold the component count in the
    // low byte and the projected flag above it: count 3 with projection gives 3 and 1.
    key->stages[s] = {uint8_t(ts[D3DTSS_COLOROP]),
                      uint8_t(ts[D3DTSS_COLORARG0]),
                      uint8_t(ts[D3DTSS_COLORARG1]),
                      uint8_t(ts[D3DTSS_COLORARG2]),
                      uint8_t(ts[D3DTSS_ALPHAOP]),
                      uint8_t(ts[D3DTSS_ALPHAARG0]),
                      uint8_t(ts[D3DTSS_ALPHAARG1]),
                      uint8_t(ts[D3DTSS_ALPHAARG2]),
                      uint8_t(ts[D3DTSS_RESULTARG]),
                      uint8_t(ts[D3DTSS_TEXCOORDINDEX] & 7),
                      uint8_t(ts[D3DTSS_TEXCOORDINDEX] >> 16),
                      uint8_t(std::min<DWORD>(flags & 0xFF, 4)),
                      uint8_t((flags & D3DTTFF_PROJECTED) ? 1 : 0),
                      uint8_t(SamplerKind(textures_[s]))};
    // Projection divides by the last transformed component, so it means nothing while the
    // transform is disabled.
    if (key->stages[s].projected && key->stages[s].transformCount == 0) key->stages[s].projected = 0;
    key->stageCount = uint8_t(s + 1);
  }
}

// Makes program_ fit the layout and state, in steps of rising cost: nothing changed, a rebuilt key
// equal to the old one, a cached program, and last a build. It leaves program_ null if the build
// fails, which PrepareState checks.
void Device::SelectProgram(const VertexLayout& layout) {
  if (!keyDirty_ && keyLayout_ == &layout && program_) return;
  FixedFunctionKey key;
  BuildKey(layout, &key);
  keyDirty_ = false;
  keyLayout_ = &layout;
  // A state can change and change back between draws. The equal key then keeps the current program
  // and skips the lookup.
  if (program_ && key == key_) return;
  key_ = key;
  auto found = programs_.find(key);
  // A failed build is stored as a null entry, so the same key does not start another build at each
  // draw.
  if (found == programs_.end()) {
    found =
        programs_.emplace(key, std::unique_ptr<FixedFunctionProgram>(FixedFunctionProgram::Build(key))).first;
  }
  program_ = found->second.get();
  UseProgram(program_ ? program_->Name() : 0);
  for (unsigned i = 0; i < D3DMAXUSERCLIPPLANES; ++i) {
    bool on = (key.clipPlanes >> i) & 1u;
    // Only planes whose bit differs from the applied mask cause a call. Going from 0b0011 to
    // 0b0110 disables plane 0, enables plane 2 and leaves plane 1 alone.
    if (on != bool((appliedClipPlanes_ >> i) & 1u))
      on ? glEnable(GL_CLIP_DISTANCE0 + i) : glDisable(GL_CLIP_DISTANCE0 + i);
  }
  appliedClipPlanes_ = key.clipPlanes;
}

// Skips the OpenGL call when the program is already bound. This holds only as long as
// boundProgram_ matches the real binding, so other binds must go through here or update it.
void Device::UseProgram(unsigned program) {
  if (boundProgram_ == program) return;
  glUseProgram(program);
  boundProgram_ = program;
}

// ---- Uniforms ----------------------------------------------------------------------

void Device::UploadTransforms(FixedFunctionProgram* program) {
  uint64_t version = versions_[FixedFunctionProgram::kTransforms];
  // The products belong to the device and serve all programs, so they have a version of their own.
  // They are brought up to date before the test of whether this program has them.
  if (derivedVersion_ != version) {
    worldView_ = Multiply(state_.world, state_.view);
    worldViewProjection_ = Multiply(worldView_, state_.projection);
    derivedVersion_ = version;
  }
  if (!program->Stale(FixedFunctionProgram::kTransforms, version)) return;
  GLuint name = program->Name();
  const FixedFunctionProgram::Locations& at = program->Uniforms();
  // Unlit programs read only the combined matrix: the others stay behind.
  if (at.worldViewProjection >= 0)
    glProgramUniformMatrix4fv(name, at.worldViewProjection, 1, GL_FALSE, &worldViewProjection_.m[0][0]);
  if (at.worldView >= 0) glProgramUniformMatrix4fv(name, at.worldView, 1, GL_FALSE, &worldView_.m[0][0]);
  if (at.world >= 0) glProgramUniformMatrix4fv(name, at.world, 1, GL_FALSE, &state_.world.m[0][0]);
  if (at.normalMatrix >= 0) {
    // The inverse is computed only when a program that reads normals needs it, at most once for
    // each version of the transforms.
    if (normalVersion_ != version) {
      NormalMatrix(worldView_, normalMatrix_);
      normalVersion_ = version;
    }
    // The matrices are in row order for row vectors. Sent untransposed, they are read by OpenGL as
    // columns, which is the transpose that column vectors in GLSL need.
    glProgramUniformMatrix3fv(name, at.normalMatrix, 1, GL_FALSE, normalMatrix_);
  }
}

// Lights go to view space with the view at the draw, as Direct3D does.
void Device::UploadLights(FixedFunctionProgram* program) {
  // The values below depend on the view matrix as well as on the lights, so a change of the view
  // must also advance the kLights version.
  if (!program->Stale(FixedFunctionProgram::kLights, versions_[FixedFunctionProgram::kLights])) return;
  const DeviceState::LightSlot* lights[DeviceState::kMaxActiveLights];
  unsigned count;
  ActiveLights(lights, &count);
  // Entries past the active count stay zero, so the full arrays can be sent without leaving values
  // of earlier lights in the program.
  float position[8][4] = {}, direction[8][4] = {}, diffuse[8][4] = {}, specular[8][4] = {},
        ambient[8][4] = {};
  float attenuation[8][4] = {}, spot[8][4] = {};
  for (unsigned i = 0; i < count; ++i) {
    const D3DLIGHT9& light = lights[i]->light;
    Transform(light.Position, 1.0f, state_.view, position[i]);
    Transform(light.Direction, 0.0f, state_.view, direction[i]);
    float length = std::sqrt(direction[i][0] * direction[i][0] + direction[i][1] * direction[i][1] +
                             direction[i][2] * direction[i][2]);
    // The view may scale, so the direction is normalized after the transform. A zero direction is
    // left at zero to avoid a division by zero.
    for (int k = 0; k < 3 && length > 0.0f; ++k) direction[i][k] /= length;
    memcpy(diffuse[i], &light.Diffuse, sizeof(diffuse[i]));
    memcpy(specular[i], &light.Specular, sizeof(specular[i]));
    memcpy(ambient[i], &light.Ambient, sizeof(ambient[i]));
    float attenuations[4] = {light.Attenuation0, light.Attenuation1, light.Attenuation2, light.Range};
    memcpy(attenuation[i], attenuations, sizeof(attenuations));
    // The cone angles are full angles, and the cosine of half of each can be compared directly
    // with a dot product. A Theta of 90 degrees gives cos 45, about 0.707.
    float cone[4] = {std::cos(light.Theta * 0.5f), std::cos(light.Phi * 0.5f), light.Falloff, 0.0f};
    memcpy(spot[i], cone, sizeof(cone));
  }
  GLuint name = program->Name();
  const FixedFunctionProgram::Locations& at = program->Uniforms();
  // OpenGL ignores a location of -1, so uniforms that the linker dropped need no test here.
  glProgramUniform4fv(name, at.lightPosition, 8, &position[0][0]);
  glProgramUniform4fv(name, at.lightDirection, 8, &direction[0][0]);
  glProgramUniform4fv(name, at.lightDiffuse, 8, &diffuse[0][0]);
  glProgramUniform4fv(name, at.lightSpecular, 8, &specular[0][0]);
  glProgramUniform4fv(name, at.lightAmbient, 8, &ambient[0][0]);
  glProgramUniform4fv(name, at.lightAttenuation, 8, &attenuation[0][0]);
  glProgramUniform4fv(name, at.lightSpot, 8, &spot[0][0]);
}

// Each group of factors goes up only when it changed: a texture factor per
// draw is common and must stay cheap.
void Device::UploadFactors(FixedFunctionProgram* program) {
  const DWORD* rs = state_.renderStates;
  GLuint name = program->Name();
  const FixedFunctionProgram::Locations& at = program->Uniforms();
  float color[4];
  if (program->Stale(FixedFunctionProgram::kTextureFactor, versions_[FixedFunctionProgram::kTextureFactor])) {
    ColorOf(D3DCOLOR(rs[D3DRS_TEXTUREFACTOR]), color);
    glProgramUniform4fv(name, at.textureFactor, 1, color);
  }
  if (program->Stale(FixedFunctionProgram::kFactors, versions_[FixedFunctionProgram::kFactors])) {
    ColorOf(D3DCOLOR(rs[D3DRS_AMBIENT]), color);
    glProgramUniform4fv(name, at.ambient, 1, color);
    ColorOf(D3DCOLOR(rs[D3DRS_FOGCOLOR]), color);
    glProgramUniform4fv(name, at.fogColor, 1, color);
    // Direct3D passes float render states as the bits of a DWORD, so these go through StateFloat,
    // not a numeric cast.
    glProgramUniform4f(name, at.fog, StateFloat(rs[D3DRS_FOGSTART]), StateFloat(rs[D3DRS_FOGEND]),
                       StateFloat(rs[D3DRS_FOGDENSITY]), 0.0f);
    // The reference goes up in the range 0 to 255, unlike the colors, which are divided by 255.
    glProgramUniform1f(name, at.alphaReference, float(rs[D3DRS_ALPHAREF] & 0xFF));
    glProgramUniform1f(name, at.pointSize, StateFloat(rs[D3DRS_POINTSIZE]));
  }
  if (at.stageConstant >= 0 && program->Stale(FixedFunctionProgram::kStageConstants,
                                              versions_[FixedFunctionProgram::kStageConstants])) {
    float constants[8][4];
    for (unsigned s = 0; s < DeviceState::kStages; ++s) {
      ColorOf(D3DCOLOR(state_.stageStates[s][D3DTSS_CONSTANT]), constants[s]);
    }
    glProgramUniform4fv(name, at.stageConstant, 8, &constants[0][0]);
  }
}

// Sends what the given program has not yet received. Versions belong to the device while Stale
// asks the program, so a program that returns after several draws catches up on changes made in
// between. It reads key_, so SelectProgram must have run for this draw.
void Device::UploadUniforms(FixedFunctionProgram* program) {
  UploadTransforms(program);
  GLuint name = program->Name();
  const FixedFunctionProgram::Locations& at = program->Uniforms();
  if (program->Stale(FixedFunctionProgram::kViewport, versions_[FixedFunctionProgram::kViewport])) {
    const D3DVIEWPORT9& v = state_.viewport;
    // A width or height of 0 is sent as 1, so a division by the viewport size stays finite.
    glProgramUniform4f(name, at.viewport, float(v.X), float(v.Y), float(v.Width ? v.Width : 1),
                       float(v.Height ? v.Height : 1));
    glProgramUniform2f(name, at.depthRange, v.MinZ, v.MaxZ);
  }
  if (key_.lighting) UploadLights(program);
  // Programs without lighting skip this group, and the test of key_ comes first so that Stale is
  // not asked on their behalf.
  if (key_.lighting &&
      program->Stale(FixedFunctionProgram::kMaterial, versions_[FixedFunctionProgram::kMaterial])) {
    const D3DMATERIAL9& m = state_.material;
    glProgramUniform4fv(name, at.materialDiffuse, 1, &m.Diffuse.r);
    glProgramUniform4fv(name, at.materialAmbient, 1, &m.Ambient.r);
    glProgramUniform4fv(name, at.materialSpecular, 1, &m.Specular.r);
    glProgramUniform4fv(name, at.materialEmissive, 1, &m.Emissive.r);
    glProgramUniform1f(name, at.materialPower, m.Power);
  }
  UploadFactors(program);
  if (key_.clipPlanes &&
      program->Stale(FixedFunctionProgram::kClipPlanes, versions_[FixedFunctionProgram::kClipPlanes])) {
    glProgramUniform4fv(name, at.clipPlane, D3DMAXUSERCLIPPLANES, &state_.clipPlanes[0][0]);
  }
  if (program->Stale(FixedFunctionProgram::kTextureMatrices,
                     versions_[FixedFunctionProgram::kTextureMatrices])) {
    glProgramUniformMatrix4fv(name, at.textureMatrix, 8, GL_FALSE, &state_.texture[0].m[0][0]);
  }
}

// A stage without a texture reads opaque white. An effect's samplers may
// read any stage.
void Device::BindTextures() {
  // Fixed-function programs read just the stages in their key. Stages beyond it keep their old
  // bindings and their dirty sampler flags until a draw uses them.
  unsigned stages = hook_ ? unsigned(DeviceState::kStages) : key_.stageCount;
  for (unsigned s = 0; s < stages; ++s) {
    TextureStorage* storage = TextureStorage::Of(textures_[s]);
    // Upload runs even when the texture is bound already, since it also yields the name that the
    // comparison needs.
    unsigned name = storage ? storage->Upload() : whiteTexture_;
    if (boundTextures_[s] != name) {
      glBindTextureUnit(s, name);
      boundTextures_[s] = name;
    }
    if (samplerDirty_[s]) ApplySampler(s);
  }
}

// ---- Vertex streams ------------------------------------------------------------------

void Device::ApplyLayout(const VertexLayout& layout) {
  // Tells the vertex array where each attribute lies inside a vertex. Buffers, offsets and strides
  // are separate state, set in BindStreams, so draws that share a layout skip all of this.
  if (appliedLayout_ == &layout) return;
  // All slots are turned off first, since the previous layout may have enabled some that this one
  // lacks.
  for (GLuint slot = 0; slot < VertexLayout::kSlotCount; ++slot)
    glDisableVertexArrayAttrib(vertexArray_, slot);
  for (const VertexLayout::Attribute& attribute : layout.Attributes()) {
    AttributeFormat format = FormatOf(attribute.type);
    glEnableVertexArrayAttrib(vertexArray_, attribute.slot);
    glVertexArrayAttribFormat(vertexArray_, attribute.slot, format.size, format.type, format.normalized,
                              attribute.offset);
    // The binding index equals the stream number, which BindStreams relies on when it attaches
    // buffers.
    glVertexArrayAttribBinding(vertexArray_, attribute.slot, attribute.stream);
  }
  appliedLayout_ = &layout;
}

// Attaches a buffer to each stream that the layout reads and ignores the rest. False means that a
// needed stream has no source. A user-pointer draw supplies stream 0 alone, so a layout that reads
// another stream fails there.
bool Device::BindStreams(const VertexLayout& layout, bool userPointer, UINT userStride) {
  uint32_t used = 0;
  for (const VertexLayout::Attribute& attribute : layout.Attributes()) used |= 1u << attribute.stream;
  for (unsigned stream = 0; stream < kStreams; ++stream) {
    if (!((used >> stream) & 1u)) continue;
    unsigned buffer;
    UINT offset = 0, stride = userStride;
    if (userPointer && stream == 0) {
      buffer = userVertices_;
    } else if (streams_[stream] && !userPointer) {
      // The upload comes before the comparison, because the contents may have changed while the
      // binding did not.
      buffer = streams_[stream]->Storage().Upload();
      offset = streamOffsets_[stream];
      stride = streamStrides_[stream];
    } else {
      return false;
    }
    if (appliedBuffers_[stream] == buffer && appliedOffsets_[stream] == offset &&
        appliedStrides_[stream] == stride && !(userPointer && stream == 0)) {
      continue;
    }
    glVertexArrayVertexBuffer(vertexArray_, stream, buffer, GLintptr(offset), GLsizei(stride));
    appliedBuffers_[stream] = buffer;
    appliedOffsets_[stream] = offset;
    appliedStrides_[stream] = stride;
  }
  return true;
}

// Zeros past the vertices keep the last vertex's attributes inside the
// buffer when the stride is shorter than the layout.
void Device::UploadUserVertices(const void* vertices, size_t size, size_t padding) {
  // With 3 vertices of stride 12 and a layout of 20 bytes, the data ends at 36 but the last vertex
  // reads from 24 to 44. The callers pass the layout size plus 16 as padding, here 36, so the
  // buffer reaches 72.
  userBytes_.resize(size + padding);
  memcpy(userBytes_.data(), vertices, size);
  memset(userBytes_.data() + size, 0, padding);
  glNamedBufferData(userVertices_, GLsizeiptr(userBytes_.size()), userBytes_.data(), GL_STREAM_DRAW);
}

bool Device::VertexRangeFits(UINT firstVertex, UINT vertexCount) const {
  VertexBuffer* stream = streams_[0];
  if (!stream || vertexCount == 0) return vertexCount == 0;
  // The sum is done in 64 bits, since a large start vertex times the stride would wrap in 32. The
  // minus one needs a count above zero, which the test before it ensures.
  uint64_t last = uint64_t(streamOffsets_[0]) + (uint64_t(firstVertex) + vertexCount - 1) * streamStrides_[0];
  return last < stream->Storage().Size();
}

HRESULT Device::PrepareDraw(UINT userStride, bool userPointer) {
  // The pending batch relies on the state applied for its first draw, so it must be drawn before
  // PrepareState replaces that state.
  FlushDraws();
  const VertexLayout* layout = nullptr;
  HRESULT result = PrepareState(&layout);
  if (FAILED(result)) return result;
  return BindStreams(*layout, userPointer, userStride) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Everything of a draw but its vertex streams.
HRESULT Device::PrepareState(const VertexLayout** used) {
  // The steps depend on their order: the context must be current before any OpenGL call, and the
  // program must be chosen before the uniforms and textures, which read program_ and key_. On
  // failure used is not written.
  window_.MakeCurrent();
  const VertexLayout* layout = CurrentLayout();
  if (!layout) return D3DERR_INVALIDCALL;
  if (hook_) {
    if (!UseHookProgram(*layout)) return D3DERR_INVALIDCALL;
  } else {
    SelectProgram(*layout);
    if (!program_) return D3DERR_INVALIDCALL;
  }
  ApplyRasterStates();
  if (!hook_) UploadUniforms(program_);
  BindTextures();
  ApplyLayout(*layout);
  *used = layout;
  return D3D_OK;
}

// ---- Batches -------------------------------------------------------------------------

// Small fixed-function draws from one stream whose vertices hold the whole
// format (a shorter stride reads into the next vertex, which a batch moves).
bool Device::Batchable(UINT stride, UINT vertices) {
  // Declarations are left out because they may read several streams, and a batch holds one. It
  // also means that a batch refers to FVF layouts, which do not go away when a declaration is
  // released.
  if (hook_ || useDeclaration_ || vertices > DrawBatch::kMaxDrawVertices) return false;
  const VertexLayout* layout = CurrentLayout();
  return layout && stride >= layout->Size();
}

// Every change of a state draws the batch first, so a draw that joins one
// finds the device as the batch's first draw left it. The vertex format
// only counts at a draw (it is set twice for one draw often): a draw of
// another one starts a batch of its own.
HRESULT Device::AddToBatch(unsigned mode, UINT stride, const void* vertices, UINT count) {
  if (!batch_.Joins(mode, stride, CurrentLayout())) FlushDraws();
  // Only the first draw of a batch applies state. Streams are not bound here, since the batch
  // brings its own buffer when it is drawn.
  if (batch_.Empty()) {
    const VertexLayout* layout = nullptr;
    HRESULT result = PrepareState(&layout);
    if (FAILED(result)) return result;
  }
  batch_.Add(mode, stride, CurrentLayout(), vertices, count);
  return D3D_OK;
}

// Lets code that holds just the interface draw the pending batch. The cast requires that the
// pointer really is a Device.
void FlushDraws(IDirect3DDevice9* device) { static_cast<Device*>(device)->FlushDraws(); }

void Device::FlushDraws() {
  if (batch_.Empty()) return;
  window_.MakeCurrent();
  batch_.Draw(vertexArray_);
  // Stream 0 is bound to the batch's buffer now.
  appliedBuffers_[0] = 0;
}

// ---- Draws ---------------------------------------------------------------------------

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  Primitive primitive;
  if (!PrimitiveOf(type, primitiveCount, &primitive)) return D3DERR_INVALIDCALL;
  // A lost device accepts draws and drops them. Bad types are refused before this, and an empty
  // draw succeeds even with no buffer set.
  if (Lost() || primitiveCount == 0) return D3D_OK;
  // Batching below depends on this check: it fails when stream 0 is empty, so the direct use of
  // streams_[0] has a buffer. Batchable refuses declarations, which skip the check.
  if (!useDeclaration_ && !VertexRangeFits(startVertex, primitive.vertices)) return D3DERR_INVALIDCALL;
  UINT stride = streamStrides_[0];
  if (Batchable(stride, primitive.vertices)) {
    // The batch takes its vertices from the buffer's memory copy, so this path needs no upload of
    // the whole buffer.
    const uint8_t* vertices = streams_[0]->Storage().Data() + streamOffsets_[0] + size_t(startVertex) * stride;
    return AddToBatch(primitive.mode, stride, vertices, primitive.vertices);
  }
  HRESULT result = PrepareDraw(0, false);
  if (FAILED(result)) return result;
  glDrawArrays(primitive.mode, GLint(startVertex), GLsizei(primitive.vertices));
  return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT, UINT, UINT startIndex,
                                     UINT primitiveCount) {
  Primitive primitive;
  if (!PrimitiveOf(type, primitiveCount, &primitive) || !indices_) return D3DERR_INVALIDCALL;
  if (Lost() || primitiveCount == 0) return D3D_OK;
  UINT indexSize = indices_->IndexSize();
  // Both sides count indices. A buffer of 600 bytes holds 300 16-bit indices, so 2 triangles may
  // start at 294 but not at 295. The 64-bit sum cannot wrap.
  if (uint64_t(startIndex) + primitive.vertices > indices_->Storage().Size() / indexSize)
    return D3DERR_INVALIDCALL;
  HRESULT result = PrepareDraw(0, false);
  if (FAILED(result)) return result;
  // Uploading and binding come after PrepareDraw, which has made the context current by then.
  unsigned elements = indices_->Storage().Upload();
  if (appliedIndexBuffer_ != elements) {
    glVertexArrayElementBuffer(vertexArray_, elements);
    appliedIndexBuffer_ = elements;
  }
  // With an element buffer bound, the pointer argument is a byte offset: start index 100 with
  // 16-bit indices gives 200. OpenGL adds baseVertex to each index after reading it.
  glDrawElementsBaseVertex(primitive.mode, GLsizei(primitive.vertices),
                           indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(uintptr_t(startIndex) * indexSize), baseVertex);
  return D3D_OK;
}

// User-pointer draws leave stream 0 and the indices unset, as Direct3D does.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                                UINT stride) {
  // UploadUserVertices calls OpenGL before PrepareDraw runs, so the context has to be current from
  // here on.
  window_.MakeCurrent();
  Primitive primitive;
  if (!PrimitiveOf(type, primitiveCount, &primitive) || !vertices || stride == 0) return D3DERR_INVALIDCALL;
  // Done before the early returns, so a lost device or an empty draw still leaves stream 0 unset.
  // Calls with invalid arguments leave it as it was.
  SetStreamSource(0, nullptr, 0, 0);
  if (Lost() || primitiveCount == 0) return D3D_OK;
  const VertexLayout* layout = CurrentLayout();
  if (!layout) return D3DERR_INVALIDCALL;
  if (Batchable(stride, primitive.vertices)) return AddToBatch(primitive.mode, stride, vertices, primitive.vertices);
  UploadUserVertices(vertices, size_t(primitive.vertices) * stride, layout->Size() + 16);
  HRESULT result = PrepareDraw(stride, true);
  if (FAILED(result)) return result;
  glDrawArrays(primitive.mode, 0, GLsizei(primitive.vertices));
  return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount,
                                       UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                       const void* vertices, UINT stride) {
  window_.MakeCurrent();
  Primitive primitive;
  bool valid = PrimitiveOf(type, primitiveCount, &primitive) && indices && vertices && stride != 0 &&
               (indexFormat == D3DFMT_INDEX16 || indexFormat == D3DFMT_INDEX32);
  if (!valid) return D3DERR_INVALIDCALL;
  SetStreamSource(0, nullptr, 0, 0);
  SetIndices(nullptr);
  if (Lost() || primitiveCount == 0) return D3D_OK;
  const VertexLayout* layout = CurrentLayout();
  if (!layout) return D3DERR_INVALIDCALL;
  // Indices count from the start of the user's array, not from minIndex, so the copy starts at
  // vertex 0. A minIndex of 100 with 4 vertices of stride 20 copies 2080 bytes.
  UploadUserVertices(vertices, (size_t(minIndex) + vertexCount) * stride, layout->Size() + 16);
  UINT indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
  glNamedBufferData(userIndices_, GLsizeiptr(size_t(primitive.vertices) * indexSize), indices,
                    GL_STREAM_DRAW);
  HRESULT result = PrepareDraw(stride, true);
  if (FAILED(result)) return result;
  glVertexArrayElementBuffer(vertexArray_, userIndices_);
  // Recorded so that the next DrawIndexedPrimitive sees a different buffer and binds its own
  // again.
  appliedIndexBuffer_ = userIndices_;
  // The indices start at the beginning of userIndices_, so the offset is null. No base vertex is
  // needed, since vertex 0 of the copy is vertex 0 of the user's array.
  glDrawElements(primitive.mode, GLsizei(primitive.vertices),
                 indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
  return D3D_OK;
}
