/*
 * Two tables tie state names to Direct3D state numbers and to a kind of value, and a third lists
 * the words and numbers that the named kinds accept. A lookup by name or by number scans its state
 * table and returns a pointer into it, or null. The caller then passes that State back to turn a
 * word into a device value or to check a raw one, and its kind is the only link to the value
 * table. All of it is constant static data, so the pointers stay valid while the program runs and
 * nobody frees them.
 */
#include "platform/d3dx9/EffectStateNames.h"

#include <strings.h>

#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/d3d9/D3DTypes.h"

namespace {

using Kind = EffectStateNames::ValueKind;

// Render and sampler states need separate tables because their numbers overlap: 7 is both
// D3DRS_ZENABLE and D3DSAMP_MIPFILTER. The kind in a row decides which words and raw values the
// state takes, so a wrong kind makes good values fail.
const EffectStateNames::State kStates[] = {
    {"ZENABLE", D3DRS_ZENABLE, Kind::ZBuffer},
    {"FILLMODE", D3DRS_FILLMODE, Kind::Fill},
    {"SHADEMODE", D3DRS_SHADEMODE, Kind::Shade},
    {"ZWRITEENABLE", D3DRS_ZWRITEENABLE, Kind::Bool},
    {"ALPHATESTENABLE", D3DRS_ALPHATESTENABLE, Kind::Bool},
    {"SRCBLEND", D3DRS_SRCBLEND, Kind::Blend},
    {"DESTBLEND", D3DRS_DESTBLEND, Kind::Blend},
    {"CULLMODE", D3DRS_CULLMODE, Kind::Cull},
    {"ZFUNC", D3DRS_ZFUNC, Kind::Compare},
    {"ALPHAREF", D3DRS_ALPHAREF, Kind::Number},
    {"ALPHAFUNC", D3DRS_ALPHAFUNC, Kind::Compare},
    {"DITHERENABLE", D3DRS_DITHERENABLE, Kind::Bool},
    {"ALPHABLENDENABLE", D3DRS_ALPHABLENDENABLE, Kind::Bool},
    {"FOGENABLE", D3DRS_FOGENABLE, Kind::Bool},
    {"SPECULARENABLE", D3DRS_SPECULARENABLE, Kind::Bool},
    {"FOGCOLOR", D3DRS_FOGCOLOR, Kind::Number},
    {"FOGTABLEMODE", D3DRS_FOGTABLEMODE, Kind::FogMode},
    {"FOGSTART", D3DRS_FOGSTART, Kind::Float},
    {"FOGEND", D3DRS_FOGEND, Kind::Float},
    {"FOGDENSITY", D3DRS_FOGDENSITY, Kind::Float},
    {"RANGEFOGENABLE", D3DRS_RANGEFOGENABLE, Kind::Bool},
    {"TEXTUREFACTOR", D3DRS_TEXTUREFACTOR, Kind::Number},
    {"CLIPPING", D3DRS_CLIPPING, Kind::Bool},
    {"LIGHTING", D3DRS_LIGHTING, Kind::Bool},
    {"AMBIENT", D3DRS_AMBIENT, Kind::Number},
    {"FOGVERTEXMODE", D3DRS_FOGVERTEXMODE, Kind::FogMode},
    {"COLORVERTEX", D3DRS_COLORVERTEX, Kind::Bool},
    {"NORMALIZENORMALS", D3DRS_NORMALIZENORMALS, Kind::Bool},
    {"CLIPPLANEENABLE", D3DRS_CLIPPLANEENABLE, Kind::Number},
    {"POINTSIZE", D3DRS_POINTSIZE, Kind::Float},
    {"POINTSIZE_MIN", D3DRS_POINTSIZE_MIN, Kind::Float},
    {"POINTSPRITEENABLE", D3DRS_POINTSPRITEENABLE, Kind::Bool},
    {"POINTSCALEENABLE", D3DRS_POINTSCALEENABLE, Kind::Bool},
    {"POINTSIZE_MAX", D3DRS_POINTSIZE_MAX, Kind::Float},
    {"MULTISAMPLEANTIALIAS", D3DRS_MULTISAMPLEANTIALIAS, Kind::Bool},
    {"COLORWRITEENABLE", D3DRS_COLORWRITEENABLE, Kind::Number},
    {"BLENDOP", D3DRS_BLENDOP, Kind::BlendOp},
    {"SCISSORTESTENABLE", D3DRS_SCISSORTESTENABLE, Kind::Bool},
    {"SLOPESCALEDEPTHBIAS", D3DRS_SLOPESCALEDEPTHBIAS, Kind::Float},
    {"BLENDFACTOR", D3DRS_BLENDFACTOR, Kind::Number},
    {"DEPTHBIAS", D3DRS_DEPTHBIAS, Kind::Float},
    {"SEPARATEALPHABLENDENABLE", D3DRS_SEPARATEALPHABLENDENABLE, Kind::Bool},
    {"SRCBLENDALPHA", D3DRS_SRCBLENDALPHA, Kind::Blend},
    {"DESTBLENDALPHA", D3DRS_DESTBLENDALPHA, Kind::Blend},
    {"BLENDOPALPHA", D3DRS_BLENDOPALPHA, Kind::BlendOp},
};

// The three filter states share one kind and so accept the same four words; the three address
// states likewise share theirs. Number states have no words at all.
const EffectStateNames::State kSamplerStates[] = {
    {"ADDRESSU", D3DSAMP_ADDRESSU, Kind::Address},
    {"ADDRESSV", D3DSAMP_ADDRESSV, Kind::Address},
    {"ADDRESSW", D3DSAMP_ADDRESSW, Kind::Address},
    {"BORDERCOLOR", D3DSAMP_BORDERCOLOR, Kind::Number},
    {"MAGFILTER", D3DSAMP_MAGFILTER, Kind::Filter},
    {"MINFILTER", D3DSAMP_MINFILTER, Kind::Filter},
    {"MIPFILTER", D3DSAMP_MIPFILTER, Kind::Filter},
    {"MIPMAPLODBIAS", D3DSAMP_MIPMAPLODBIAS, Kind::Float},
    {"MAXMIPLEVEL", D3DSAMP_MAXMIPLEVEL, Kind::Number},
    {"MAXANISOTROPY", D3DSAMP_MAXANISOTROPY, Kind::Number},
};

// One word that one kind of state accepts. The name alone is ambiguous: LINEAR is 3 as a fog mode
// but 2 as a filter, so an entry must be picked by kind and name together.
struct ValueName {
  Kind kind;
  // Empty when the bare name is the only spelling, as for Bool.
  const char* prefix;
  const char* name;
  uint32_t value;
};

// Number and Float have no rows, so ValueByName is false for them whatever the word. Within one
// kind the names and the numbers are distinct, so the order of rows does not affect a result. A
// row added here is accepted both as a word and as a raw value.
const ValueName kValues[] = {
    {Kind::Bool, "", "FALSE", 0},
    {Kind::Bool, "", "TRUE", 1},
    {Kind::ZBuffer, "D3DZB_", "FALSE", D3DZB_FALSE},
    {Kind::ZBuffer, "D3DZB_", "TRUE", D3DZB_TRUE},
    {Kind::ZBuffer, "D3DZB_", "USEW", D3DZB_USEW},
    {Kind::Fill, "D3DFILL_", "POINT", D3DFILL_POINT},
    {Kind::Fill, "D3DFILL_", "WIREFRAME", D3DFILL_WIREFRAME},
    {Kind::Fill, "D3DFILL_", "SOLID", D3DFILL_SOLID},
    {Kind::Shade, "D3DSHADE_", "FLAT", D3DSHADE_FLAT},
    {Kind::Shade, "D3DSHADE_", "GOURAUD", D3DSHADE_GOURAUD},
    {Kind::Blend, "D3DBLEND_", "ZERO", D3DBLEND_ZERO},
    {Kind::Blend, "D3DBLEND_", "ONE", D3DBLEND_ONE},
    {Kind::Blend, "D3DBLEND_", "SRCCOLOR", D3DBLEND_SRCCOLOR},
    {Kind::Blend, "D3DBLEND_", "INVSRCCOLOR", D3DBLEND_INVSRCCOLOR},
    {Kind::Blend, "D3DBLEND_", "SRCALPHA", D3DBLEND_SRCALPHA},
    {Kind::Blend, "D3DBLEND_", "INVSRCALPHA", D3DBLEND_INVSRCALPHA},
    {Kind::Blend, "D3DBLEND_", "DESTALPHA", D3DBLEND_DESTALPHA},
    {Kind::Blend, "D3DBLEND_", "INVDESTALPHA", D3DBLEND_INVDESTALPHA},
    {Kind::Blend, "D3DBLEND_", "DESTCOLOR", D3DBLEND_DESTCOLOR},
    {Kind::Blend, "D3DBLEND_", "INVDESTCOLOR", D3DBLEND_INVDESTCOLOR},
    {Kind::Blend, "D3DBLEND_", "SRCALPHASAT", D3DBLEND_SRCALPHASAT},
    {Kind::Blend, "D3DBLEND_", "BLENDFACTOR", D3DBLEND_BLENDFACTOR},
    {Kind::Blend, "D3DBLEND_", "INVBLENDFACTOR", D3DBLEND_INVBLENDFACTOR},
    {Kind::BlendOp, "D3DBLENDOP_", "ADD", D3DBLENDOP_ADD},
    {Kind::BlendOp, "D3DBLENDOP_", "SUBTRACT", D3DBLENDOP_SUBTRACT},
    {Kind::BlendOp, "D3DBLENDOP_", "REVSUBTRACT", D3DBLENDOP_REVSUBTRACT},
    {Kind::BlendOp, "D3DBLENDOP_", "MIN", D3DBLENDOP_MIN},
    {Kind::BlendOp, "D3DBLENDOP_", "MAX", D3DBLENDOP_MAX},
    {Kind::Compare, "D3DCMP_", "NEVER", D3DCMP_NEVER},
    {Kind::Compare, "D3DCMP_", "LESS", D3DCMP_LESS},
    {Kind::Compare, "D3DCMP_", "EQUAL", D3DCMP_EQUAL},
    {Kind::Compare, "D3DCMP_", "LESSEQUAL", D3DCMP_LESSEQUAL},
    {Kind::Compare, "D3DCMP_", "GREATER", D3DCMP_GREATER},
    {Kind::Compare, "D3DCMP_", "NOTEQUAL", D3DCMP_NOTEQUAL},
    {Kind::Compare, "D3DCMP_", "GREATEREQUAL", D3DCMP_GREATEREQUAL},
    {Kind::Compare, "D3DCMP_", "ALWAYS", D3DCMP_ALWAYS},
    {Kind::Cull, "D3DCULL_", "NONE", D3DCULL_NONE},
    {Kind::Cull, "D3DCULL_", "CW", D3DCULL_CW},
    {Kind::Cull, "D3DCULL_", "CCW", D3DCULL_CCW},
    {Kind::FogMode, "D3DFOG_", "NONE", D3DFOG_NONE},
    {Kind::FogMode, "D3DFOG_", "EXP", D3DFOG_EXP},
    {Kind::FogMode, "D3DFOG_", "EXP2", D3DFOG_EXP2},
    {Kind::FogMode, "D3DFOG_", "LINEAR", D3DFOG_LINEAR},
    {Kind::Filter, "D3DTEXF_", "NONE", D3DTEXF_NONE},
    {Kind::Filter, "D3DTEXF_", "POINT", D3DTEXF_POINT},
    {Kind::Filter, "D3DTEXF_", "LINEAR", D3DTEXF_LINEAR},
    {Kind::Filter, "D3DTEXF_", "ANISOTROPIC", D3DTEXF_ANISOTROPIC},
    {Kind::Address, "D3DTADDRESS_", "WRAP", D3DTADDRESS_WRAP},
    {Kind::Address, "D3DTADDRESS_", "MIRROR", D3DTADDRESS_MIRROR},
    {Kind::Address, "D3DTADDRESS_", "CLAMP", D3DTADDRESS_CLAMP},
    {Kind::Address, "D3DTADDRESS_", "BORDER", D3DTADDRESS_BORDER},
    {Kind::Address, "D3DTADDRESS_", "MIRRORONCE", D3DTADDRESS_MIRRORONCE},
};

// Tries the bare name first, then the prefix followed by the name. For the ONE entry of Blend,
// "one" matches at once, and "d3dblend_one" matches after its first 9 characters are checked and
// skipped; "D3DCMP_ONE" fails on the prefix.
bool NameMatches(const ValueName& entry, const std::string& word) {
  if (strcasecmp(word.c_str(), entry.name) == 0) return true;
  size_t prefix = strlen(entry.prefix);
  // The size test refuses a word that is no longer than the prefix, so the pointer past the prefix
  // stays inside the word. An empty prefix ends here, since the second comparison would only
  // repeat the first.
  return prefix > 0 && word.size() > prefix && strncasecmp(word.c_str(), entry.prefix, prefix) == 0 &&
         strcasecmp(word.c_str() + prefix, entry.name) == 0;
}

// Taking the array by reference lets the compiler deduce N, so a table can grow without a count
// kept beside it. The whole name must match; there is no prefix handling as there is for values.
template <size_t N>
const EffectStateNames::State* ByName(const EffectStateNames::State (&states)[N], const std::string& name) {
  for (const EffectStateNames::State& state : states) {
    if (strcasecmp(name.c_str(), state.name) == 0) return &state;
  }
  return nullptr;
}

// Numbers are unique only within one table, so the caller must choose the right one.
template <size_t N>
const EffectStateNames::State* ById(const EffectStateNames::State (&states)[N], uint32_t id) {
  for (const EffectStateNames::State& state : states) {
    if (state.state == id) return &state;
  }
  return nullptr;
}

}  // namespace

// Expects the bare name: "zenable" is found, "D3DRS_ZENABLE" is not.
const EffectStateNames::State* EffectStateNames::Find(const std::string& name) {
  return ByName(kStates, name);
}

const EffectStateNames::State* EffectStateNames::FindById(uint32_t id) { return ById(kStates, id); }

const EffectStateNames::State* EffectStateNames::FindSampler(const std::string& name) {
  return ByName(kSamplerStates, name);
}

// Reads the number as a sampler state: 7 gives MIPFILTER here, while FindById(7) gives ZENABLE.
const EffectStateNames::State* EffectStateNames::FindSamplerById(uint32_t id) {
  return ById(kSamplerStates, id);
}

// The kind is compared before the name, so words of other kinds cannot match. On false, *value is
// left as it was.
bool EffectStateNames::ValueByName(const State& state, const std::string& word, uint32_t* value) {
  for (const ValueName& entry : kValues) {
    if (entry.kind == state.kind && NameMatches(entry, word)) {
      *value = entry.value;
      return true;
    }
  }
  return false;
}

// Checks a value already in device form, where ValueByName starts from a word. Each kind falls
// into one of three cases: anything goes, a finite float, or a number listed in kValues.
bool EffectStateNames::IsValidValue(const State& state, uint32_t value) {
  if (state.kind == Kind::Number) return true;
  // Float states carry the bits of a float in their 32-bit value, so the bits are copied rather
  // than converted. 0x3F800000 is 1.0 and passes; 0x7F800000 is infinity and is refused, as is any
  // NaN.
  if (state.kind == Kind::Float) {
    float number;
    memcpy(&number, &value, sizeof number);
    return std::isfinite(number);
  }
  // Only listed numbers pass, so a Bool must be exactly 0 or 1, and 2 is refused although it is
  // nonzero.
  for (const ValueName& entry : kValues) {
    if (entry.kind == state.kind && entry.value == value) return true;
  }
  return false;
}
