// Device and manager start-up, and the render states every frame builds on.
#include <cstring>

#include "engine/assets/AnimGraphCache.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/assets/PostEffectRegistry.h"
#include "engine/audio/SoundManager.h"
#include "engine/files/LogFile.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "saver/SaverApp.h"
#include "scene/SceneManager.h"

namespace {

// Linear fog thickens evenly with distance: at the far plane of 300 it reaches 300 / 2200, about
// 14 percent of the fog colour. Moving the far plane or the fog end changes that share.
const float kFogStart = 0.0f, kFogEnd = 2200.0f;
const D3DCOLOR kFogColour = 0xffa0a0a0;
const float kFieldOfView = 45.0f, kNearPlane = 0.05f, kFarPlane = 300.0f;

// Render states are passed as DWORDs, so a float has to travel as its raw bits: 2200.0f becomes
// 0x45098000. A plain cast would give the integer 2200, which the device would read back as a tiny
// float near zero. Copying with memcpy avoids the aliasing trouble of a pointer cast.
DWORD FloatBits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

void SetSamplerFilters(DWORD sampler, bool mip) {
  g_RenderDevice.SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  g_RenderDevice.SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  if (mip) g_RenderDevice.SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

void SetSamplerAddress(DWORD sampler, DWORD address) {
  g_RenderDevice.SetSamplerState(sampler, D3DSAMP_ADDRESSU, address);
  g_RenderDevice.SetSamplerState(sampler, D3DSAMP_ADDRESSV, address);
}

// Stage 0 multiplies the texture colour by the vertex colour; stage 1 multiplies its own texture
// into that result, which it reads as D3DTA_CURRENT.
void SetStageOperations() {
  g_RenderDevice.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  g_RenderDevice.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  g_RenderDevice.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  g_RenderDevice.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
  g_RenderDevice.SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  g_RenderDevice.SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
  g_RenderDevice.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

}  // namespace

// Returns 2 when no device could be created, which RunSaver turns into its error box; none of the
// managers is started in that case. The order matters: the mode is set before the device is
// created, the texture manager takes its format from the created back buffer, and the loading
// screen needs both the texture and the buffer manager.
int SaverApp::InitDevice(HWND window) {
  SetDisplayModeForDevice(window);
  if (g_RenderDevice.CreateDevice(window) == 2) return 2;
  g_TextureManager.Init(g_RenderDevice.presentParameters.BackBufferFormat, window);
  g_TextureManager.SetPacked(packedContent);
  g_BufferManager.Init(window);
  g_RenderDevice.videoSettings.brightness = settings.GmCntrl;
  g_RenderDevice.ApplyBrightness();
  g_Log.Write("Create D3D_Device Complete");
  InitDeviceStates();
  g_Log.Write("Init D3D_Device Complete");
  // Comes before the content managers so that the picture is on screen while they start.
  ShowLoadingScreen();
  StartContentManagers(window);
  // Both global volumes follow the music volume; the second one is kept and
  // saved only.
  g_SoundManager.SetMasterVolume(100);
  // The volumes are set after StartContentManagers, which initialises the sound manager.
  g_SoundManager.SetStreamVolume(settings.MusicVolume);
  g_SoundManager.SetSampleVolume(settings.MusicVolume);
  g_PostEffectRegistry.CreateTargets();
  SceneManager::Instance().SetPostStage(&g_PostEffectRegistry);
  return 0;
}

// With the desktop's settings the mode is the main window's client size.
void SaverApp::SetDisplayModeForDevice(HWND window) {
  if (!settings.UseDesktopSettings) {
    g_RenderDevice.SetDisplayMode(settings.Width, settings.Height, settings.BitCount, settings.FSAA);
    return;
  }
  // A client rectangle starts at 0, 0, so right minus left is the plain width. This path fixes the
  // depth at 32 bits, and only FSAA still comes from the settings.
  RECT client = {};
  GetClientRect(window, &client);
  g_RenderDevice.SetDisplayMode(static_cast<uint32_t>(client.right - client.left),
                                static_cast<uint32_t>(client.bottom - client.top), 32, settings.FSAA);
}

// Every content manager reads from the archive, or in the tools the loose files.
void SaverApp::StartContentManagers(HWND window) {
  g_EffectManager.packed = packedContent;
  g_EffectManager.Init(window);
  g_ModelManager.packed = packedContent;
  g_ModelManager.SetWindow(window);
  g_AnimGraphCache.SetPacked(packedContent);
  g_AnimGraphCache.SetWindow(window);
  g_SoundManager.SetPacked(packedContent);
  g_SoundManager.Init(window);
}

void SaverApp::InitDeviceStates() {
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  // Stage 1 reads texture coordinate set 0, so a mesh needs no second set for it.
  g_RenderDevice.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  g_RenderDevice.SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
  g_RenderDevice.SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
  g_RenderDevice.SetRenderState(D3DRS_FOGSTART, FloatBits(kFogStart));
  g_RenderDevice.SetRenderState(D3DRS_FOGEND, FloatBits(kFogEnd));
  g_RenderDevice.SetRenderState(D3DRS_FOGCOLOR, kFogColour);
  SetStageOperations();
  // With GREATEREQUAL the alpha test passes 48 and rejects 47. BeginSceneFrame replaces this
  // reference with 5 at the start of a frame.
  g_RenderDevice.SetRenderState(D3DRS_ALPHAREF, 48);
  g_RenderDevice.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  for (DWORD sampler = 0; sampler < 3; ++sampler) {
    SetSamplerFilters(sampler, true);
    SetSamplerAddress(sampler, sampler < 2 ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
  }
  g_RenderDevice.SetRenderState(D3DRS_DITHERENABLE, 1);
  g_RenderDevice.SetRenderState(D3DRS_SPECULARENABLE, 0);
  g_RenderDevice.SetRenderState(D3DRS_NORMALIZENORMALS, 1);
  g_RenderDevice.SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  g_RenderDevice.SetWorldMatrix(identity);
  g_RenderDevice.SetPerspective(kFieldOfView, kNearPlane, kFarPlane);
  // Goes one sampler further than the loop above: sampler 3 gets its min and mag filters here,
  // while its mip filter and address modes stay as they were.
  for (DWORD sampler = 0; sampler < 4; ++sampler) SetSamplerFilters(sampler, false);
  // The loading screen draws without depth.
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
}
