// The loading screen and its fade, and the clock and frame-rate overlays,
// all drawn as pre-transformed screen quads in fractions of the viewport.
#include <vector>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "saver/HudLayout.h"
#include "saver/SaverApp.h"

namespace {

const char kDigitsFolder[] = "Data\\Digits\\";
const char kClockFolder[] = "Data\\Clock\\";
const char kLoaderFolder[] = "Data\\Notification\\";
const float kHudDepth = 0.75f;
// The corner pictures are a quarter of the viewport wide and a sixth high, so the right and bottom
// ones start at 1 - 0.25 and 1 - 1/6. Change a size and its start together, or the corners no
// longer meet the edge.
const float kCornerWidth = 0.25f, kCornerHeight = 1.0f / 6.0f;
const float kCornerRight = 0.75f, kCornerBottom = 0.8333333f;

struct LoaderPlacement {
  LoaderPicture picture;
  float x, y, width, height;
};

// The whole picture first, then the corners over it.
const LoaderPlacement kLoaderPlacements[LoaderPictureCount] = {
    {LoaderWhole, 0, 0, 1, 1},
    {LoaderUpperLeft, 0, 0, kCornerWidth, kCornerHeight},
    {LoaderLowerLeft, 0, kCornerBottom, kCornerWidth, kCornerHeight},
    {LoaderUpperRight, kCornerRight, 0, kCornerWidth, kCornerHeight},
    {LoaderLowerRight, kCornerRight, kCornerBottom, kCornerWidth, kCornerHeight},
};

// Overlays ignore depth and blend by source alpha. EndOverlay must follow, because it switches
// depth back on, turns blending off and restores the additive factors the scene starts from.
void BeginOverlay(D3DBLEND destination, DWORD alphaReference) {
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, destination);
  g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, alphaReference);
}

// All quads reuse the same four-vertex buffer, so each one must be written and drawn before the
// next is written. Two triangles in a strip need just those four vertices.
void DrawScreenQuad(int buffer, const HudQuad& quad, D3DCOLOR colour) {
  if (quad.rotated) {
    g_BufferManager.WriteRotatedScreenQuad(buffer, quad.angle, quad.x, quad.y, quad.width, quad.height,
                                           colour, quad.uL, quad.vT, quad.uR, quad.vB, kHudDepth);
  } else {
    g_BufferManager.WriteScreenQuad(buffer, quad.x, quad.y, quad.width, quad.height, colour, quad.uL, quad.vT,
                                    quad.uR, quad.vB, kHudDepth);
  }
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void EndOverlay() {
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
}

}  // namespace

// DrawHud looks these slots up through quad.texture, so they have to be filled before the first
// frame is drawn.
void SaverApp::LoadHudTextures() {
  hudTextures[HudDigits] = g_TextureManager.Load("digits.tga", kDigitsFolder, true);
  hudTextures[HudTable] = g_TextureManager.Load("Table.tga", kClockFolder, true);
  hudTextures[HudHourArrow] = g_TextureManager.Load("HourArrow.tga", kClockFolder, true);
  hudTextures[HudMinuteArrow] = g_TextureManager.Load("MinuteArrow.tga", kClockFolder, true);
  hudTextures[HudSecondArrow] = g_TextureManager.Load("SecondArrow.tga", kClockFolder, true);
}

// Needs the device, the texture manager and the buffer manager running, and creates the quad
// buffer that the later overlays share.
void SaverApp::ShowLoadingScreen() {
  g_BufferManager.CreateVertexBuffer(quadBuffer, g_BufferManager.screenVertexFormat, 4);
  // The corners all start at 0, 0, because WriteScreenQuad is given the real position before each
  // draw. The texture coordinates show the strip order: lower left, upper left, lower right, upper
  // right.
  const ScreenVertex quad[4] = {{0, 0, 0.99f, 0.5f, 0xffffffff, 0, 1},
                                {0, 0, 0.99f, 0.5f, 0xffffffff, 0, 0},
                                {0, 0, 0.99f, 0.5f, 0xffffffff, 1, 1},
                                {0, 0, 0.99f, 0.5f, 0xffffffff, 1, 0}};
  g_BufferManager.FillVertexBuffer(quadBuffer, quad, sizeof quad);
  loaderTextures[LoaderWhole] = g_TextureManager.Load("Loader.jpg", kLoaderFolder, true);
  loaderTextures[LoaderLowerLeft] = g_TextureManager.Load("loader_ld.tga", kLoaderFolder, true);
  loaderTextures[LoaderUpperLeft] = g_TextureManager.Load("loader_lu.tga", kLoaderFolder, true);
  loaderTextures[LoaderLowerRight] = g_TextureManager.Load("loader_rd.tga", kLoaderFolder, true);
  loaderTextures[LoaderUpperRight] = g_TextureManager.Load("loader_ru.tga", kLoaderFolder, true);
  // Both buffers hold the loading screen while the managers and the scene load.
  for (int i = 0; i < 2; ++i) {
    // Only depth is cleared, as the whole picture is drawn over the full viewport.
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    g_RenderDevice.BeginScene();
    DrawLoadingScreen(1.0f);
    g_RenderDevice.EndScene();
    // The parity flips once per presented frame, as in Tick.
    bufferParity ^= 1;
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  }
}

// fade is the opacity from 0 to 1: 0.5 gives alpha 127 after truncation. A value above 1 would
// wrap, since the macro keeps eight bits: 1.1 gives 280, which becomes 24.
void SaverApp::DrawLoadingScreen(float fade) {
  BeginOverlay(D3DBLEND_INVSRCALPHA, 1);
  g_BufferManager.SetVertexBuffer(0, quadBuffer);
  D3DCOLOR colour = D3DCOLOR_ARGB(static_cast<int>(fade * 255), 255, 255, 255);
  for (const LoaderPlacement& placement : kLoaderPlacements) {
    g_TextureManager.SetTexture(0, loaderTextures[placement.picture]);
    g_BufferManager.WriteScreenQuad(quadBuffer, placement.x, placement.y, placement.width, placement.height,
                                    colour, 0, 0, 1, 1, kHudDepth);
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }
  EndOverlay();
}

void SaverApp::DrawHud() {
  BeginOverlay(D3DBLEND_INVSRCALPHA, 1);
  g_RenderDevice.SetTexture(0, nullptr);
  g_BufferManager.SetVertexBuffer(0, quadBuffer);
  char time[9];
  GetLocalClockText(time, nullptr);
  // With both options off the list stays empty and no quad is drawn. Otherwise the quads are drawn
  // in list order without depth, so a later one covers an earlier one where they overlap.
  std::vector<HudQuad> quads;
  if (settings.ShowTime) HudLayout::AddClock(time, settings.TimerType, quads);
  if (settings.ShowFPS) HudLayout::AddFrameRate(frameRate, quads);
  D3DCOLOR colour = D3DCOLOR_ARGB(255, hudRed, hudGreen, hudBlue);
  for (const HudQuad& quad : quads) {
    g_TextureManager.SetTexture(0, hudTextures[quad.texture]);
    DrawScreenQuad(quadBuffer, quad, colour);
  }
  EndOverlay();
}
