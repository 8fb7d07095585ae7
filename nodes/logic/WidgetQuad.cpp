/*
 * Draws textured rectangles on the screen through one buffer of four vertices. Create has to run
 * before the first draw, and the draws belong between BeginPictures and EndPictures, which set the
 * render states for them.
 */
#include "nodes/logic/WidgetQuad.h"

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"

namespace {

const D3DCOLOR kWhite = 0xFFFFFFFF;

void DrawStrip(int buffer, const TextureHandle& texture) {
  g_BufferManager.SetVertexBuffer(0, buffer);
  g_TextureManager.SetTexture(0, texture);
  // Four vertices in a strip make two triangles, the second sharing an edge with the first.
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

}  // namespace

void WidgetQuad::Create() {
  g_BufferManager.CreateVertexBuffer(buffer, g_BufferManager.screenVertexFormat, 4);
  // The zeroed vertices all lie on one point, so the buffer holds no visible area until a draw
  // rewrites it.
  const ScreenVertex cleared[4] = {};
  g_BufferManager.FillVertexBuffer(buffer, cleared, sizeof cleared);
}

void WidgetQuad::BeginPictures() {
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Sets fixed values instead of restoring earlier ones, so blending is off afterwards even if it
// was on before BeginPictures.
void WidgetQuad::EndPictures() {
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
}

void WidgetQuad::Draw(const TextureHandle& texture, float x, float y, float width, float height,
                      D3DCOLOR colour, float uLeft, float uRight) const {
  // Written before DrawStrip, as the buffer still holds the quad of the previous draw.
  g_BufferManager.WriteScreenQuad(buffer, x, y, width, height, colour, uLeft, 0.0f, uRight, 1.0f, Depth);
  DrawStrip(buffer, texture);
}

void WidgetQuad::DrawTurned(const TextureHandle& texture, float centreX, float centreY, float width,
                            float height, float degrees, float z) const {
  g_BufferManager.WriteRotatedScreenQuad(buffer, degrees, centreX, centreY, width, height, kWhite, 0.0f, 0.0f,
                                         1.0f, 1.0f, z);
  DrawStrip(buffer, texture);
}
