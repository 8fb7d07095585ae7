// The effect-driven draw: skin, cull by the animated bones, then every pass
// of the technique over all groups (or those of one material).
#include <algorithm>
#include <cstring>

#include "engine/assets/EffectManager.h"
#include "engine/assets/EmdMesh.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"

namespace {

// Technique names with the longest suffix a controller appends.
const size_t kTechniqueSize = 160;
const int kClearedStages = 4;

}  // namespace

// The box of the animated bone positions, placed like the mesh and at least
// as large as the scaled mesh on every axis.
bool EmdMesh::IsSkinnedBoxVisible() const {
  int shared = std::min(controller->GetBoneCount(), boneCount);
  D3DXVECTOR3 high(0, 0, 0), low(0, 0, 0);
  for (int i = 0; i < shared; ++i) {
    D3DXMATRIX posed = bones[i].bind * controller->GetBone(i)->current;
    D3DXVECTOR3 at = PlaceLikeLocator(D3DXVECTOR3(posed._41, posed._42, posed._43));
    if (i == 0) high = low = at;
    D3DXVec3Maximize(&high, &high, &at);
    D3DXVec3Minimize(&low, &low, &at);
  }
  const D3DXVECTOR3 centre = (high + low) / 2.0f;
  D3DXVECTOR3 half = (high - low) / 2.0f;
  D3DXVec3Maximize(&half, &half, &scaledBoxMax);
  D3DXVECTOR3 corners[8];
  for (int c = 0; c < 8; ++c) {
    corners[c] = centre + D3DXVECTOR3((c & 1) ? half.x : -half.x, (c & 2) ? half.y : -half.y,
                                      (c & 4) ? half.z : -half.z);
  }
  return g_RenderDevice.IsBoxVisible(corners);
}

// The technique is copied, so a caller's name never grows from one draw to
// the next and a literal may be passed.
void EmdMesh::RenderWithEffect(const EffectHandle& effect, const char* technique, bool oneMaterial,
                               int material) {
  if (!g_RenderDevice.device) return;
  char name[kTechniqueSize];
  snprintf(name, sizeof name, "%s", technique);
  UpdateSkin(effect, name, sizeof name);
  if (controller && std::min(controller->GetBoneCount(), boneCount) > 0 && !IsSkinnedBoxVisible()) return;
  g_EffectManager.Begin(effect, name);
  while (g_EffectManager.BeginPass(effect)) {
    g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(alphaReference));
    DrawGroups([&](const EmdFaceGroup& group) { return !oneMaterial || group.material == material; });
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  for (int stage = 0; stage < kClearedStages; ++stage)
    g_RenderDevice.SetTexture(static_cast<DWORD>(stage), nullptr);
}
