/*
 * Puts a device's state block into the condition Direct3D 9 gives a new device, and converts
 * between floats and the DWORDs that carry them as states. Reset clears the arrays, then writes
 * the values that aren't zero from a table and two small helpers for stages and samplers. It
 * changes the stored values alone: the device has to mark its OpenGL state and programs as out of
 * date itself.
 */
#include "platform/d3d9/DeviceState.h"

#include <cstring>

// Copies the bits rather than converting the number: 0x3F800000 becomes 1.0f, not 1065353216.0f.
// Going through memcpy avoids reading a DWORD through a float pointer, which C++ doesn't define.
float StateFloat(DWORD value) {
  uint32_t bits = uint32_t(value);
  float f;
  memcpy(&f, &bits, sizeof(f));
  return f;
}

// The inverse of StateFloat: 1.0f becomes 0x3F800000.
DWORD FloatState(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof(bits));
  return bits;
}

D3DMATRIX IdentityMatrix() {
  D3DMATRIX m = {};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

namespace {

struct StateDefault {
  D3DRENDERSTATETYPE state;
  DWORD value;
};

// Lists the render states that don't start at zero; Reset clears the rest. ZENABLE is missing
// because its value depends on the device. Float states are written as bits: 0x3F800000 is 1.0 and
// 0x42800000 is 64.0.
const StateDefault kRenderDefaults[] = {
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_FOGEND, 0x3F800000},
    {D3DRS_FOGDENSITY, 0x3F800000},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILMASK, 0xFFFFFFFF},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_LOCALVIEWER, TRUE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_POINTSIZE, 0x3F800000},
    {D3DRS_POINTSIZE_MIN, 0x3F800000},
    {D3DRS_POINTSCALE_A, 0x3F800000},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF},
    {D3DRS_POINTSIZE_MAX, 0x42800000},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_COLORWRITEENABLE1, 0xF},
    {D3DRS_COLORWRITEENABLE2, 0xF},
    {D3DRS_COLORWRITEENABLE3, 0xF},
    {D3DRS_BLENDFACTOR, 0xFFFFFFFF},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD},
};

// Stage 0 starts by multiplying the texture with the current colour and taking alpha from the
// texture; later stages start disabled, which ends the chain after stage 0.
void ResetStage(unsigned stage, DWORD* states) {
  memset(states, 0, sizeof(DWORD) * DeviceState::kStageStates);
  states[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
  states[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
  states[D3DTSS_COLORARG2] = D3DTA_CURRENT;
  states[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
  states[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
  states[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
  // Each stage reads the coordinate set of its own number, so stage 3 starts with set 3.
  states[D3DTSS_TEXCOORDINDEX] = stage;
  states[D3DTSS_COLORARG0] = D3DTA_CURRENT;
  states[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
  states[D3DTSS_RESULTARG] = D3DTA_CURRENT;
}

void ResetSampler(DWORD* states) {
  memset(states, 0, sizeof(DWORD) * DeviceState::kSamplerStates);
  states[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
  states[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
  states[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
  states[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
  states[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
  // No mip filter means that just one level is sampled, even from a texture with a full chain.
  states[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
  states[D3DSAMP_MAXANISOTROPY] = 1;
}

}  // namespace

// Fields not set here stay zero, so the light adds no ambient or specular colour.
D3DLIGHT9 DeviceState::DefaultLight() {
  D3DLIGHT9 light = {};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.Direction = {0.0f, 0.0f, 1.0f};
  return light;
}

void DeviceState::Reset(bool autoDepthStencil, const D3DVIEWPORT9& fullViewport) {
  memset(renderStates, 0, sizeof(renderStates));
  // Has to follow the memset, which would wipe these values out again.
  for (const StateDefault& entry : kRenderDefaults) renderStates[entry.state] = entry.value;
  renderStates[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  for (unsigned stage = 0; stage < kStages; ++stage) ResetStage(stage, stageStates[stage]);
  for (unsigned sampler = 0; sampler < kSamplers; ++sampler) ResetSampler(samplerStates[sampler]);
  world = view = projection = IdentityMatrix();
  for (D3DMATRIX& matrix : texture) matrix = IdentityMatrix();
  // Drops the enabled marks together with the lights, so none is active after a reset.
  lights.clear();
  material = D3DMATERIAL9{};
  memset(clipPlanes, 0, sizeof(clipPlanes));
  viewport = fullViewport;
}
