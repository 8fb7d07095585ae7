// A real device for the water and sky nodes: the screen nodes' set-up with
// the shipped water and sky effects compiled from their sources into the
// test's folder, a camera, and render targets read back.
#pragma once

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "engine/render/TextureManager.h"
#include "tests/support/ScreenNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace test {

class WaterNodeDevice : public ScreenNodeDevice {
 protected:
  static constexpr UINT ScreenSide = 128;

  void SetUp() override { StartWith(true); }

  void TearDown() override {
    for (EffectEntry& entry : g_EffectManager.entries) entry.effect->Release();
    g_EffectManager.entries.clear();
    g_EffectManager.SetCullNone(0);
    ScreenNodeDevice::TearDown();
  }

  // The device, answering whether it has vertex shader 2.0 as told.
  void StartWith(bool shaders) {
    D3D9ReportNoShaders(!shaders);
    Start(ScreenSide, ScreenSide);
    D3D9ReportNoShaders(false);
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    g_TextureManager.SetPacked(false);
    SetStageOperations();
    mkdir("Data", 0755);
    mkdir("Data/Shaders", 0755);
    for (const char* name : {"normalmapgen.fx", "FlatOcean.fx", "SkyBox.fx"})
      WriteFile(std::string("Data/Shaders/") + name,
                ReadFile(std::string(TESSARY_DATA_FOLDER "/Shaders/") + name));
    g_EffectManager.CompileFolder("Data\\Shaders");
  }

  // Looking from the eye toward the target with a 90 degree view.
  static void LookAt(D3DXVECTOR3 eye, D3DXVECTOR3 target) {
    g_RenderDevice.SetCamera(eye, target, D3DXVECTOR3(0, 1, 0));
    g_RenderDevice.SetPerspective(90.0f, 0.5f, 5000.0f);
  }

  // Where a world point shows in a square target of the side, in pixels.
  static void PixelOf(const D3DXVECTOR3& point, UINT side, int* x, int* y) {
    D3DXMATRIX view, projection;
    g_RenderDevice.GetViewMatrix(view);
    g_RenderDevice.GetProjectionMatrix(projection);
    const D3DXMATRIX both = view * projection;
    D3DXVECTOR3 clip;
    D3DXVec3TransformCoord(&clip, &point, &both);
    *x = int((clip.x * 0.5f + 0.5f) * side);
    *y = int((0.5f - clip.y * 0.5f) * side);
  }

  // A render target's first level, texel by texel as its format holds it.
  template <class Texel>
  std::vector<Texel> ReadTarget(const TextureHandle& target, D3DFORMAT format) {
    const TextureSlot& slot = g_TextureManager.slots[target.index];
    std::vector<Texel> texels(size_t(slot.width) * slot.height);
    IDirect3DSurface9* surface = g_TextureManager.GetSurface(target.index, 0);
    IDirect3DSurface9* copy = nullptr;
    D3DLOCKED_RECT locked = {};
    if (surface &&
        SUCCEEDED(Device()->CreateOffscreenPlainSurface(slot.width, slot.height, format, D3DPOOL_SYSTEMMEM,
                                                        &copy, nullptr)) &&
        SUCCEEDED(Device()->GetRenderTargetData(surface, copy)) &&
        SUCCEEDED(copy->LockRect(&locked, nullptr, 0))) {
      for (int y = 0; y < slot.height; ++y)
        memcpy(&texels[size_t(y) * slot.width], static_cast<const char*>(locked.pBits) + y * locked.Pitch,
               slot.width * sizeof(Texel));
      copy->UnlockRect();
    } else {
      ADD_FAILURE() << "target " << target.index << " could not be read";
    }
    if (copy) copy->Release();
    if (surface) surface->Release();
    return texels;
  }
};

}  // namespace test
