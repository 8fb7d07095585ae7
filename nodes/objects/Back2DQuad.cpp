/*
 * Draws a tinted quad over the whole viewport through a vertex buffer of its own. Create must run
 * first, as it makes the buffer that Draw rewrites with the current colour. Callers ask IsShown
 * before drawing, since Draw itself does not check the power.
 */
#include "nodes/objects/Back2DQuad.h"

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "scene/SceneState.h"

namespace {

const float kCreatedDepth = 0.99f;
const float kDrawnDepth = 0.75f;

// 0.5 becomes 127.5 and then 127; values outside 0..1 end at 0 or 255.
DWORD ColourByte(float value) { return ClampedColourByte(value * 255.0f); }

}  // namespace

void Back2DQuad::Create() {
  g_BufferManager.CreateVertexBuffer(buffer, g_BufferManager.screenVertexFormat, 4);
  // Strip order, left pair and then right pair, so four vertices make two triangles. The positions
  // are all zero until a draw writes them.
  const ScreenVertex vertices[4] = {{0, 0, kCreatedDepth, 0.5f, 0xFFFFFFFF, 0, 1},
                                    {0, 0, kCreatedDepth, 0.5f, 0xFFFFFFFF, 0, 0},
                                    {0, 0, kCreatedDepth, 0.5f, 0xFFFFFFFF, 1, 1},
                                    {0, 0, kCreatedDepth, 0.5f, 0xFFFFFFFF, 1, 0}};
  g_BufferManager.FillVertexBuffer(buffer, vertices, sizeof vertices);
}

bool Back2DQuad::IsShown(float power, bool selected) {
  return power != 0.0f && (IsScenePlaying() || selected);
}

D3DCOLOR Back2DQuad::QuadColour(const Color4& tint, float power) {
  return D3DCOLOR_ARGB(ColourByte(power), ColourByte(tint.r), ColourByte(tint.g), ColourByte(tint.b));
}

void Back2DQuad::Draw(const TextureHandle& texture, D3DBLEND destinationBlend, const Color4& tint,
                      float power) const {
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_BufferManager.SetVertexBuffer(0, buffer);
  g_TextureManager.SetTexture(0, texture);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, destinationBlend);
  g_BufferManager.WriteScreenQuad(buffer, 0, 0, 1, 1, QuadColour(tint, power), 0, 0, 1, 1, kDrawnDepth);
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  // Turned on again for what is drawn after the quad.
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
}
