/*
 * Turns the CPU height field into a normal map, once per Render call: the heights are built,
 * copied as 16-bit texels into a texture, then drawn through an effect into a render target. The
 * order matters, because the draw samples the texture that Upload has just filled. The constructor
 * creates the textures and the quad buffer, so the managers must be ready before it runs.
 */
#include "nodes/landscape/NormalMapGen.h"

#include <cstdint>

#include "engine/assets/EffectManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/ScreenBuffer.h"

namespace {

const float kQuadDepth = 0.75f;

}  // namespace

NormalMapGen::NormalMapGen() {
  heightTexture = g_TextureManager.CreateTexture(NormalMapHeights::FieldSide, NormalMapHeights::FieldSide,
                                                 Texture2D, D3DFMT_L16, false);
  normalMap =
      g_TextureManager.CreateTexture(MapSide, MapSide, TextureRenderTarget, D3DFMT_A16B16G16R16, false);
  depth = g_TextureManager.CreateTexture(MapSide, MapSide, TextureDepthStencil, D3DFMT_D24S8, false);
  // Filled whole once: the quad writers leave each vertex's rhw alone.
  CreateScreenBuffer(quadBuffer, 4);
}

void NormalMapGen::Render() {
  heights.Build();
  Upload();
  DrawNormalMap();
}

void NormalMapGen::Upload() {
  D3DLOCKED_RECT locked = {};
  // Without a lock nothing is written, and Render still goes on to draw from what the texture
  // already holds.
  if (FAILED(g_TextureManager.LockRect(heightTexture.index, &locked, 0)) || !locked.pBits) return;
  const int32_t* field = heights.Field();
  for (int y = 0; y < NormalMapHeights::FieldSide; ++y) {
    // Rows lie Pitch bytes apart, which can exceed the 256 bytes of 128 texels, so the offset is
    // added in bytes before the cast.
    uint16_t* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < NormalMapHeights::FieldSide; ++x)
      row[x] = NormalMapHeights::Texel(field[y * NormalMapHeights::FieldSide + x]);
  }
  g_TextureManager.UnlockRect(heightTexture.index, 0);
}

void NormalMapGen::DrawNormalMap() {
  if (g_TextureManager.PushRenderTarget() != 0) return;
  g_TextureManager.SetRenderTarget(normalMap, depth, 0);
  EffectHandle effect = g_EffectManager.Find("normalmapgen");
  g_EffectManager.Begin(effect, "NormalMap");
  g_BufferManager.SetVertexBuffer(0, quadBuffer);
  while (g_EffectManager.BeginPass(effect)) {
    g_TextureManager.SetTexture(0, heightTexture);
    g_BufferManager.WriteScreenQuad(quadBuffer, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1, kQuadDepth);
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
  g_TextureManager.PopRenderTarget();
}
