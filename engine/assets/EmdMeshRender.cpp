// The fixed-function draw: groups without the blended flag first, then the
// blended ones (every group read from a file) with alpha test and blending.
#include "engine/assets/EmdMesh.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"

namespace {

// Render starts both passes from this alpha-test threshold; a pass that calls UseAlphaBlending
// replaces it with alphaReference.
const DWORD kDrawAlphaReference = 20;
// No material bound yet in this pass.
const int kNoMaterialBound = -2;

DWORD AddressMode(unsigned int wrap) { return wrap == 0 ? D3DTADDRESS_MIRROR : D3DTADDRESS_WRAP; }

// Sets the threshold and the blend factors but not D3DRS_ALPHABLENDENABLE, which BeginPass
// switches separately. In the unblended pass with alphaBlending on and blendAll off, it is
// therefore the new threshold that matters.
void UseAlphaBlending(DWORD reference) {
  g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, reference);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

}  // namespace

void EmdMesh::Render() {
  if (!g_RenderDevice.device) return;
  D3DXMATRIX saved;
  // The world matrix is the one state saved and put back. The alpha, blend and sampler states
  // changed below are not returned to what the caller had.
  g_RenderDevice.GetWorldMatrix(saved);
  g_RenderDevice.SetWorldMatrix(world);
  g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, kDrawAlphaReference);
  g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  // Unblended groups must reach the target first, since the blended ones mix with what is already
  // drawn there.
  for (bool blended : {false, true}) {
    BeginPass(blended);
    RenderPass(blended);
    EndPass(blended);
  }
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  g_RenderDevice.SetWorldMatrix(saved);
  g_RenderDevice.SetTexture(1, nullptr);
}

void EmdMesh::BeginPass(bool blended) {
  DWORD reference = static_cast<DWORD>(alphaReference);
  if (!blended) {
    if (blendAll) g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    if (alphaBlending) UseAlphaBlending(reference);
    return;
  }
  // With blendAll but without alphaBlending the factors are left alone. The destination factor is
  // then the ONE set by EndPass after the first pass, so the picture behind the blended groups is
  // kept in full.
  if (blendAll) {
    g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    if (alphaBlending) UseAlphaBlending(reference);
    return;
  }
  // The alpha that is tested and blended is texture alpha times diffuse alpha: 0.5 and 0.5 give
  // 0.25.
  g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  UseAlphaBlending(reference);
}

void EmdMesh::EndPass(bool blended) {
  if (blended) {
    // Alpha test goes off only after the second pass, because Render enables it once for both.
    g_RenderDevice.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  } else if (blendAll) {
    g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  }
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

void EmdMesh::RenderPass(bool blended) {
  DrawGroups([blended](const EmdFaceGroup& group) { return group.blended == blended; });
}

// Both draw paths share this walk and differ only in the filter: Render selects by the blended
// flag, RenderWithEffect by material.
void EmdMesh::DrawGroups(const std::function<bool(const EmdFaceGroup&)>& drawn) {
  // Kept across parts, so neighbouring groups with the same material bind it once. The start value
  // differs from -1, so a first group with material -1 still reaches BindMaterial and clears stage
  // 0.
  int bound = kNoMaterialBound;
  for (const EmdPart& part : parts) {
    if (part.points.empty() || part.vertexCount == 0) continue;
    g_BufferManager.SetVertexBuffer(0, part.vertexBuffer);
    for (const EmdFaceGroup& group : part.groups) {
      if (!drawn(group) || group.faceCount <= 0) continue;
      if (texturesOn && group.material != bound) {
        BindMaterial(group.material);
        bound = group.material;
      }
      g_BufferManager.SetIndices(group.indexBuffer);
      // Each group's index buffer is drawn from its start; as a triangle list, 12 faces consume 36
      // indices.
      g_RenderDevice.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(part.vertexCount), 0,
                                          static_cast<UINT>(group.faceCount));
    }
  }
}

// A material index outside the list draws as no material; a texture that is
// not loaded leaves its stage empty.
void EmdMesh::BindMaterial(int material) {
  if (material < 0 || material >= materialCount) {
    g_RenderDevice.SetTexture(0, nullptr);
    return;
  }
  const EmdMaterial& bound = materials[material];
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, AddressMode(bound.wrapU));
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, AddressMode(bound.wrapV));
  for (int i = 0; i < bound.textureCount; ++i)
    g_TextureManager.SetTexture(static_cast<DWORD>(i), bound.textures[i]);
}
