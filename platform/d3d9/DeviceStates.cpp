// Render, texture-stage and sampler states, transforms, lights, material and
// clip planes: stored as set, and turned into OpenGL state at the next draw.
#include <algorithm>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/Surface.h"
#include "platform/d3d9/TextureStorage.h"

namespace {

// OpenGL's comparison functions follow Direct3D's order from GL_NEVER.
GLenum Comparison(DWORD func) {
  // Direct3D counts from 1 for NEVER, hence the subtraction: LESSEQUAL is 4 and gives GL_NEVER +
  // 3, which is GL_LEQUAL. Values outside the range let everything pass.
  return func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS ? GL_NEVER + (func - 1) : GL_ALWAYS;
}

GLenum BlendFactor(DWORD blend) {
  switch (blend) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
      return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
      return GL_ONE_MINUS_CONSTANT_COLOR;
    // Takes in D3DBLEND_ONE as well as values that aren't a known factor.
    default:
      return GL_ONE;
  }
}

// BOTHSRCALPHA and BOTHINVSRCALPHA set both factors from the source one.
void BlendPair(DWORD source, DWORD dest, GLenum* glSource, GLenum* glDest) {
  const DWORD kBothSourceAlpha = 12, kBothInverseSourceAlpha = 13;
  // The destination's own value isn't looked at in this case. The two values count just as a
  // source: given as a destination beside an ordinary source, they end up as GL_ONE.
  if (source == kBothSourceAlpha || source == kBothInverseSourceAlpha) {
    bool inverse = source == kBothInverseSourceAlpha;
    *glSource = inverse ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    *glDest = inverse ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
    return;
  }
  *glSource = BlendFactor(source);
  *glDest = BlendFactor(dest);
}

GLenum BlendEquation(DWORD op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT:
      return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
      return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
      return GL_MIN;
    case D3DBLENDOP_MAX:
      return GL_MAX;
    // D3DBLENDOP_ADD and unknown values, including zero, all add.
    default:
      return GL_FUNC_ADD;
  }
}

GLenum StencilOperation(DWORD op) {
  // Indexed by Direct3D's operation, which starts at 1, so entry 0 is padding that keeps the
  // value. Direct3D's saturating INCRSAT (4) is OpenGL's GL_INCR, and its wrapping INCR (7) is
  // GL_INCR_WRAP.
  static const GLenum kOps[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return op < sizeof(kOps) / sizeof(kOps[0]) ? kOps[op] : GL_KEEP;
}

GLenum AddressMode(DWORD mode) {
  switch (mode) {
    case D3DTADDRESS_MIRROR:
      return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
      return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
      return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
      return GL_MIRROR_CLAMP_TO_EDGE;
    // Plain wrapping and unknown modes both repeat the texture.
    default:
      return GL_REPEAT;
  }
}

// Joins two Direct3D filters in OpenGL's single one: the first word of the OpenGL name is the
// filter within a level, the last the one between levels. Linear `min` with point `mip` gives
// GL_LINEAR_MIPMAP_NEAREST. Anisotropic counts as linear here; ApplySampler sets its degree
// separately.
GLenum MinFilter(DWORD min, DWORD mip) {
  bool linear = min != D3DTEXF_POINT && min != D3DTEXF_NONE;
  if (mip == D3DTEXF_NONE) return linear ? GL_LINEAR : GL_NEAREST;
  if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

// A D3DCOLOR holds alpha in its top byte, then red, green and blue, while OpenGL wants red first.
// 0xFF804000 becomes about {0.502, 0.251, 0, 1}.
void ColorOf(D3DCOLOR color, float out[4]) {
  out[0] = float((color >> 16) & 0xFF) / 255.0f;
  out[1] = float((color >> 8) & 0xFF) / 255.0f;
  out[2] = float(color & 0xFF) / 255.0f;
  out[3] = float((color >> 24) & 0xFF) / 255.0f;
}

}  // namespace

// ---- Render states -------------------------------------------------------------

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (DWORD(state) >= DeviceState::kRenderStates) return D3DERR_INVALIDCALL;
  // Setting the same value again is common and must stay cheap: it returns before the flush, so
  // queued draws can stay together.
  if (state_.renderStates[state] == value) return D3D_OK;
  // Queued draws were made under the old value, so they have to go out before it is replaced. The
  // other setters below keep the same order.
  FlushDraws();
  state_.renderStates[state] = value;
  NoteRenderState(state);
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (DWORD(state) >= DeviceState::kRenderStates || !value) return D3DERR_INVALIDCALL;
  *value = state_.renderStates[state];
  return D3D_OK;
}

// Sorts a changed state by what has to follow. A bit in dirty_ has ApplyRasterStates set OpenGL
// state again, a raised version marks values handed to the program as changed, and keyDirty_ means
// that a different program may be needed. A state newly used in drawing needs a case here, or a
// change to it won't be noticed.
void Device::NoteRenderState(D3DRENDERSTATETYPE state) {
  switch (state) {
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP:
    case D3DRS_BLENDFACTOR:
    case D3DRS_SEPARATEALPHABLENDENABLE:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA:
    case D3DRS_BLENDOPALPHA:
      dirty_ |= kBlend;
      break;
    case D3DRS_ZENABLE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ZFUNC:
      dirty_ |= kDepth;
      break;
    case D3DRS_STENCILENABLE:
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
    case D3DRS_STENCILFUNC:
    case D3DRS_STENCILREF:
    case D3DRS_STENCILMASK:
    case D3DRS_STENCILWRITEMASK:
    case D3DRS_TWOSIDEDSTENCILMODE:
    case D3DRS_CCW_STENCILFAIL:
    case D3DRS_CCW_STENCILZFAIL:
    case D3DRS_CCW_STENCILPASS:
    case D3DRS_CCW_STENCILFUNC:
      dirty_ |= kStencil;
      break;
    case D3DRS_CULLMODE:
      dirty_ |= kCull;
      break;
    case D3DRS_COLORWRITEENABLE:
      dirty_ |= kColorMask;
      break;
    case D3DRS_FILLMODE:
      dirty_ |= kFill;
      break;
    case D3DRS_DEPTHBIAS:
    case D3DRS_SLOPESCALEDEPTHBIAS:
      dirty_ |= kDepthBias;
      break;
    case D3DRS_TEXTUREFACTOR:
      ++versions_[FixedFunctionProgram::kTextureFactor];
      break;
    // These are numbers the program reads, so changing one doesn't call for another program.
    // ALPHAREF belongs here, while the test's switch and its function are part of the key below.
    case D3DRS_AMBIENT:
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_ALPHAREF:
    case D3DRS_POINTSIZE:
      ++versions_[FixedFunctionProgram::kFactors];
      break;
    case D3DRS_LIGHTING:
    case D3DRS_SPECULARENABLE:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
    case D3DRS_FOGENABLE:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_CLIPPLANEENABLE:
    case D3DRS_SHADEMODE:
      keyDirty_ = true;
      break;
    // Other states are stored and can be read back, but a change to them marks nothing.
    default:
      break;
  }
}

// Brings OpenGL up to date with the states changed since the last call, one group for each bit in
// dirty_. Groups that aren't marked keep what OpenGL already has, so code that changes OpenGL
// state elsewhere must have the bits set again.
void Device::ApplyRasterStates() {
  if (dirty_ & kTargets) ApplyTargets();
  if (dirty_ & kViewportState) {
    // The rectangle goes in without being flipped: row 0 of the target is Direct3D's top row,
    // which is also how GetRenderTargetData reads it.
    const D3DVIEWPORT9& v = state_.viewport;
    glViewport(GLint(v.X), GLint(v.Y), GLsizei(v.Width), GLsizei(v.Height));
    glDepthRange(v.MinZ, v.MaxZ);
  }
  if (dirty_ & kBlend) ApplyBlend();
  if (dirty_ & (kDepth | kStencil)) ApplyDepthStencil();
  const DWORD* rs = state_.renderStates;
  if (dirty_ & kCull) {
    // Front faces are Direct3D's clockwise ones, as seen on the target.
    glFrontFace(GL_CW);
    // As clockwise is front, culling CW drops front faces, and the default CCW drops back faces.
    // Values other than NONE and CW are treated as CCW.
    if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
    }
  }
  if (dirty_ & kColorMask) {
    // The bits are red, green, blue and alpha from the lowest up: 0xF writes everything, 0x7
    // leaves the target's alpha alone.
    DWORD mask = rs[D3DRS_COLORWRITEENABLE];
    glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
                mask & 8 ? GL_TRUE : GL_FALSE);
  }
  if (dirty_ & kFill) {
    DWORD fill = rs[D3DRS_FILLMODE];
    glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                     : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                                 : GL_FILL);
  }
  if (dirty_ & kDepthBias) {
    float bias = StateFloat(rs[D3DRS_DEPTHBIAS]), slope = StateFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
    // Either value alone is enough to need the offset.
    bool on = bias != 0.0f || slope != 0.0f;
    // OpenGL has a switch for each polygon mode. Setting all three together means that a later
    // change of fill mode, which doesn't mark the depth bias, still finds the right one on.
    for (GLenum mode : {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT}) {
      on ? glEnable(mode) : glDisable(mode);
    }
    // Direct3D's bias is in depth units; OpenGL's in steps of a 24-bit buffer.
    glPolygonOffset(slope, bias * 16777215.0f);
  }
  // Clears all bits at once, so a new bit needs its own branch above, or its change is lost here.
  dirty_ = 0;
}

// Sets factors, equations and constant colour together, even while blending is off. One bit covers
// them all, so switching blending on later finds nothing stale.
void Device::ApplyBlend() {
  const DWORD* rs = state_.renderStates;
  rs[D3DRS_ALPHABLENDENABLE] ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  GLenum source, dest, sourceAlpha, destAlpha;
  BlendPair(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], &source, &dest);
  // Without separate alpha blending, alpha takes the colour's factors and equation, and the stored
  // alpha states are ignored until the switch is turned on.
  bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
  if (separate) {
    BlendPair(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], &sourceAlpha, &destAlpha);
  } else {
    sourceAlpha = source;
    destAlpha = dest;
  }
  glBlendFuncSeparate(source, dest, sourceAlpha, destAlpha);
  GLenum equation = BlendEquation(rs[D3DRS_BLENDOP]);
  glBlendEquationSeparate(equation, separate ? BlendEquation(rs[D3DRS_BLENDOPALPHA]) : equation);
  float factor[4];
  ColorOf(D3DCOLOR(rs[D3DRS_BLENDFACTOR]), factor);
  // The constant that D3DBLEND_BLENDFACTOR and its inverse refer to through GL_CONSTANT_COLOR.
  glBlendColor(factor[0], factor[1], factor[2], factor[3]);
}

// Depth and stencil are set in one go, so a change to either one sends both again.
void Device::ApplyDepthStencil() {
  const DWORD* rs = state_.renderStates;
  rs[D3DRS_ZENABLE] ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  glDepthFunc(Comparison(rs[D3DRS_ZFUNC]));
  rs[D3DRS_STENCILENABLE] ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
  bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != 0;
  // The stencil buffer has eight bits, so the higher bits of the reference are dropped: 0x1FF
  // becomes 0xFF.
  GLint reference = GLint(rs[D3DRS_STENCILREF] & 0xFF);
  GLuint mask = GLuint(rs[D3DRS_STENCILMASK]);
  glStencilFuncSeparate(GL_FRONT, Comparison(rs[D3DRS_STENCILFUNC]), reference, mask);
  glStencilOpSeparate(GL_FRONT, StencilOperation(rs[D3DRS_STENCILFAIL]),
                      StencilOperation(rs[D3DRS_STENCILZFAIL]), StencilOperation(rs[D3DRS_STENCILPASS]));
  // OpenGL keeps separate settings for back faces at all times. In one-sided mode they get the
  // front's values, or counter-clockwise triangles would go on using those of an earlier two-sided
  // draw. Reference and masks are shared by both sides in either mode.
  DWORD backFunc = twoSided ? rs[D3DRS_CCW_STENCILFUNC] : rs[D3DRS_STENCILFUNC];
  glStencilFuncSeparate(GL_BACK, Comparison(backFunc), reference, mask);
  glStencilOpSeparate(GL_BACK, StencilOperation(twoSided ? rs[D3DRS_CCW_STENCILFAIL] : rs[D3DRS_STENCILFAIL]),
                      StencilOperation(twoSided ? rs[D3DRS_CCW_STENCILZFAIL] : rs[D3DRS_STENCILZFAIL]),
                      StencilOperation(twoSided ? rs[D3DRS_CCW_STENCILPASS] : rs[D3DRS_STENCILPASS]));
  glStencilMask(GLuint(rs[D3DRS_STENCILWRITEMASK]));
}

// A cube face is attached as its layer of the cube texture.
void Device::Attach(unsigned framebuffer, Surface* colour) {
  // Names the framebuffer directly and leaves the bound one alone, so StretchRect can use it for
  // its own framebuffers without disturbing the one being drawn to.
  if (colour->IsCubeFace()) {
    glNamedFramebufferTextureLayer(framebuffer, GL_COLOR_ATTACHMENT0, colour->ColorTexture(),
                                   GLint(colour->ColorLevel()), GLint(colour->ColorFace()));
  } else {
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, colour->ColorTexture(),
                              GLint(colour->ColorLevel()));
  }
}

void Device::ApplyTargets() {
  Attach(framebuffer_, renderTarget_);
  unsigned depth = depthStencil_ ? depthStencil_->DepthBuffer() : 0;
  bool stencil = depthStencil_ && depthStencil_->HasStencil();
  // Both attachments are cleared first. When a depth buffer without stencil follows one with it,
  // setting the depth attachment alone would leave the old buffer attached as stencil.
  glNamedFramebufferRenderbuffer(framebuffer_, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  // Without a depth surface `depth` is 0 and `stencil` false, so this merely detaches once more.
  glNamedFramebufferRenderbuffer(framebuffer_, stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                 GL_RENDERBUFFER, depth);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Clears its own bit and no other, so the function can also be called outside ApplyRasterStates
  // without losing other pending changes.
  dirty_ &= ~uint32_t(kTargets);
}

// ---- Texture stages and samplers ------------------------------------------------

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= DeviceState::kStages || DWORD(type) >= DeviceState::kStageStates) return D3DERR_INVALIDCALL;
  if (state_.stageStates[stage][type] == value) return D3D_OK;
  FlushDraws();
  state_.stageStates[stage][type] = value;
  // The constant is a value the program reads; the other stage states decide how the program is
  // built, so they call for a new key.
  if (type == D3DTSS_CONSTANT) {
    ++versions_[FixedFunctionProgram::kStageConstants];
  } else {
    keyDirty_ = true;
  }
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (stage >= DeviceState::kStages || DWORD(type) >= DeviceState::kStageStates || !value)
    return D3DERR_INVALIDCALL;
  *value = state_.stageStates[stage][type];
  return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  if (sampler >= DeviceState::kSamplers || DWORD(type) >= DeviceState::kSamplerStates)
    return D3DERR_INVALIDCALL;
  if (state_.samplerStates[sampler][type] == value) return D3D_OK;
  FlushDraws();
  state_.samplerStates[sampler][type] = value;
  // Sixteen samplers are stored, but only the first eight, one for each texture stage, are passed
  // on to OpenGL through this flag.
  if (sampler < DeviceState::kStages) samplerDirty_[sampler] = true;
  return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) {
  if (sampler >= DeviceState::kSamplers || DWORD(type) >= DeviceState::kSamplerStates || !value) {
    return D3DERR_INVALIDCALL;
  }
  *value = state_.samplerStates[sampler][type];
  return D3D_OK;
}

// Writes the unit's whole sampler object anew from the stored states. Filters and addressing
// belong to the unit, not to the texture, so one texture can be used on two units with different
// settings.
void Device::ApplySampler(unsigned unit) {
  const DWORD* s = state_.samplerStates[unit];
  GLuint sampler = samplers_[unit];
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GLint(AddressMode(s[D3DSAMP_ADDRESSU])));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GLint(AddressMode(s[D3DSAMP_ADDRESSV])));
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GLint(AddressMode(s[D3DSAMP_ADDRESSW])));
  // Anisotropic magnification counts as linear, as in MinFilter.
  bool magLinear = s[D3DSAMP_MAGFILTER] != D3DTEXF_POINT && s[D3DSAMP_MAGFILTER] != D3DTEXF_NONE;
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER,
                      GLint(MinFilter(s[D3DSAMP_MINFILTER], s[D3DSAMP_MIPFILTER])));
  float border[4];
  ColorOf(D3DCOLOR(s[D3DSAMP_BORDERCOLOR]), border);
  glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
  // The bias is a float stored as its bits, unlike the plain integers around it.
  glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, StateFloat(s[D3DSAMP_MIPMAPLODBIAS]));
  // Despite its name, MAXMIPLEVEL is the index of the largest image that may be used, which is
  // OpenGL's lowest level of detail: a value of 2 keeps levels 0 and 1 from being sampled.
  glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, float(s[D3DSAMP_MAXMIPLEVEL]));
  bool anisotropic =
      s[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC || s[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
  // The degree counts only when one of the filters asks for anisotropy; otherwise 1 turns it off.
  // A stored 0 is raised to 1, the least OpenGL accepts, and anything above 16 is cut to 16.
  float anisotropy = anisotropic ? float(s[D3DSAMP_MAXANISOTROPY] ? s[D3DSAMP_MAXANISOTROPY] : 1) : 1.0f;
  glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY, std::min(anisotropy, 16.0f));
  glBindSampler(unit, sampler);
  samplerDirty_[unit] = false;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  if (stage >= DeviceState::kSamplers) return D3DERR_INVALIDCALL;
  TextureStorage* storage = TextureStorage::Of(texture);
  // A texture whose storage can't be found is refused; a null texture is fine and empties the
  // stage.
  if (texture && !storage) return D3DERR_INVALIDCALL;
  if (textures_[stage] == texture) return D3D_OK;
  // Has to come before the release below, as queued draws may still use the old texture.
  FlushDraws();
  TextureStorage* old = TextureStorage::Of(textures_[stage]);
  // The generated programs declare each stage's sampler by texture kind.
  if ((old ? old->GetKind() : TextureStorage::k2D) != (storage ? storage->GetKind() : TextureStorage::k2D))
    keyDirty_ = true;
  // The stage holds a reference of its own, so the caller may release the texture while it is
  // still set.
  if (texture) texture->AddRef();
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = texture;
  // A released texture's OpenGL name may come back for another one.
  if (stage < DeviceState::kStages) boundTextures_[stage] = 0;
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) {
  if (stage >= DeviceState::kSamplers || !texture) return D3DERR_INVALIDCALL;
  *texture = textures_[stage];
  // The caller gets a reference it must release. An empty stage gives null and still succeeds.
  if (*texture) (*texture)->AddRef();
  return D3D_OK;
}

// ---- Transforms, lights, material, clip planes ---------------------------------

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  // Unlike the state setters, this doesn't compare with the old matrix, so setting an equal one
  // still flushes and raises the versions.
  FlushDraws();
  switch (state) {
    case D3DTS_WORLD:
      state_.world = *matrix;
      break;
    case D3DTS_VIEW:
      state_.view = *matrix;
      // Lights are given in world space, so their positions relative to the viewer change with the
      // view matrix, even when the lights themselves don't.
      ++versions_[FixedFunctionProgram::kLights];
      break;
    case D3DTS_PROJECTION:
      state_.projection = *matrix;
      break;
    default:
      // Transforms outside the eight texture matrices, such as further world matrices, are
      // accepted but not stored; GetTransform answers with the identity for them.
      if (state < D3DTS_TEXTURE0 || state > D3DTS_TEXTURE7) return D3D_OK;
      state_.texture[state - D3DTS_TEXTURE0] = *matrix;
      ++versions_[FixedFunctionProgram::kTextureMatrices];
      // Returns before the common version below, so a new texture matrix doesn't make the other
      // transforms count as changed.
      return D3D_OK;
  }
  ++versions_[FixedFunctionProgram::kTransforms];
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  if (!matrix) return D3DERR_INVALIDCALL;
  if (state == D3DTS_WORLD) {
    *matrix = state_.world;
  } else if (state == D3DTS_VIEW) {
    *matrix = state_.view;
  } else if (state == D3DTS_PROJECTION) {
    *matrix = state_.projection;
  } else if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
    *matrix = state_.texture[state - D3DTS_TEXTURE0];
  } else {
    *matrix = IdentityMatrix();
  }
  return D3D_OK;
}

HRESULT Device::SetLight(DWORD index, const D3DLIGHT9* light) {
  if (!light || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL) return D3DERR_INVALIDCALL;
  auto found = state_.lights.find(index);
  // Setting a light doesn't switch it on or off: a new one starts disabled, and an existing one
  // keeps its mark.
  bool enabled = found != state_.lights.end() && found->second.enabled;
  FlushDraws();
  state_.lights[index] = {*light, enabled};
  ++versions_[FixedFunctionProgram::kLights];
  // The new light may be of another type, such as a spot light in place of a point light, which
  // can need another program. A disabled light has no part in drawing, so the key stays.
  if (enabled) keyDirty_ = true;
  return D3D_OK;
}

HRESULT Device::GetLight(DWORD index, D3DLIGHT9* light) {
  auto found = state_.lights.find(index);
  if (!light || found == state_.lights.end()) return D3DERR_INVALIDCALL;
  *light = found->second.light;
  return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable) {
  auto found = state_.lights.find(index);
  if (found == state_.lights.end()) {
    // An index never set gets the default light, even when the call is to disable it. GetLight and
    // GetLightEnable find it from then on.
    found = state_.lights.emplace(index, DeviceState::LightSlot{DeviceState::DefaultLight(), false}).first;
  }
  // The flag is stored as a bool, so a BOOL of 1 and one of 5 both count as enabled and the second
  // call changes nothing.
  if (found->second.enabled == (enable != FALSE)) return D3D_OK;
  FlushDraws();
  found->second.enabled = enable != FALSE;
  ++versions_[FixedFunctionProgram::kLights];
  keyDirty_ = true;
  return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enable) {
  auto found = state_.lights.find(index);
  if (!enable || found == state_.lights.end()) return D3DERR_INVALIDCALL;
  *enable = found->second.enabled ? TRUE : FALSE;
  return D3D_OK;
}

void Device::ActiveLights(const DeviceState::LightSlot** lights, unsigned* count) const {
  *count = 0;
  // The map is ordered by index, so the lowest enabled indices win: with nine lights enabled, the
  // one with the highest index is left out. `lights` needs room for kMaxActiveLights entries. The
  // pointers lead into the map and hold until it is cleared, as adding lights doesn't move
  // existing ones.
  for (const auto& entry : state_.lights) {
    if (entry.second.enabled && *count < DeviceState::kMaxActiveLights) lights[(*count)++] = &entry.second;
  }
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  // The material is one set of values for all queued draws, so they go out before it changes. Just
  // its version is raised, as no program depends on the colours themselves.
  FlushDraws();
  state_.material = *material;
  ++versions_[FixedFunctionProgram::kMaterial];
  return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material) {
  if (!material) return D3DERR_INVALIDCALL;
  *material = state_.material;
  return D3D_OK;
}

HRESULT Device::SetClipPlane(DWORD index, const float* plane) {
  if (index >= D3DMAXUSERCLIPPLANES || !plane) return D3DERR_INVALIDCALL;
  FlushDraws();
  for (int i = 0; i < 4; ++i) state_.clipPlanes[index][i] = plane[i];
  // Storing a plane doesn't enable it. That is the job of D3DRS_CLIPPLANEENABLE, which goes into
  // the program's key, while the four coefficients are values that can change under the same
  // program.
  ++versions_[FixedFunctionProgram::kClipPlanes];
  return D3D_OK;
}

HRESULT Device::GetClipPlane(DWORD index, float* plane) {
  if (index >= D3DMAXUSERCLIPPLANES || !plane) return D3DERR_INVALIDCALL;
  // Gives back the coefficients as they were set, or zeros for a plane not set since the last
  // reset.
  for (int i = 0; i < 4; ++i) plane[i] = state_.clipPlanes[index][i];
  return D3D_OK;
}
