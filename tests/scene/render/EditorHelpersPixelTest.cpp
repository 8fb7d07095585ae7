#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "scene/SceneManager.h"

namespace {

const UINT Size = 64;

// The scene's grid and selection box on a real device (SDL's offscreen
// driver), seen from above, with the presented pixels read back.
struct EditorHelpers : testing::Test {
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(0, g_RenderDevice.Initialize());
    g_RenderDevice.videoSettings.windowed = 1;
    g_RenderDevice.videoSettings.width = Size;
    g_RenderDevice.videoSettings.height = Size;
    ASSERT_EQ(0, g_RenderDevice.CreateDevice(nullptr));
    ASSERT_NE(nullptr, g_RenderDevice.device);
    g_BufferManager.Init(nullptr);
    scene.Init();
    D3DXVECTOR3 eye(0, 20, 0), at(0, 0, 0), up(0, 0, 1);
    g_RenderDevice.SetCamera(eye, at, up);
    g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  }
  void TearDown() override {
    scene.SelectedNode = nullptr;
    scene.playing = false;
    g_RenderDevice.Release();
  }
  // Draws a frame and counts its pixels of the colour.
  int Count(bool helpers, uint32_t colour) {
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    g_RenderDevice.BeginScene();
    g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
    scene.Render(0, helpers);
    g_RenderDevice.EndScene();
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
    IDirect3DSurface9* surface = nullptr;
    IDirect3DDevice9* device = g_RenderDevice.device;
    D3DLOCKED_RECT locked = {};
    if (FAILED(device->CreateOffscreenPlainSurface(Size, Size, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface,
                                                   nullptr)) ||
        FAILED(device->GetFrontBufferData(0, surface)) || FAILED(surface->LockRect(&locked, nullptr, 0))) {
      ADD_FAILURE() << "the presented frame could not be read";
      if (surface) surface->Release();
      return -1;
    }
    int count = 0;
    for (UINT y = 0; y < Size; ++y) {
      const uint32_t* row =
          reinterpret_cast<const uint32_t*>(static_cast<const char*>(locked.pBits) + y * locked.Pitch);
      for (UINT x = 0; x < Size; ++x) count += (row[x] & 0xFFFFFF) == colour;
    }
    surface->UnlockRect();
    surface->Release();
    return count;
  }

  SceneManager& scene = SceneManager::Instance();
};

TEST_F(EditorHelpers, TheGridShowsOutsidePlayOnly) {
  EXPECT_GT(Count(true, 0x777777), 200);
  EXPECT_GT(Count(true, 0x333333), 20);
  EXPECT_EQ(Count(false, 0x777777), 0);
  scene.playing = true;
  EXPECT_EQ(Count(true, 0x777777), 0);
}

TEST_F(EditorHelpers, TheSelectedNodesBoxShowsWhenBothFlagsAreSet) {
  SceneNode node;
  node.box = {3, -3, 3, -3, 3, -3};
  scene.SelectedNode = &node;
  EXPECT_GT(Count(true, 0xFFFFFF), 40);
  node.boxShown = false;
  EXPECT_EQ(Count(true, 0xFFFFFF), 0);
  node.boxShown = true;
  node.boxMeaningful = false;
  EXPECT_EQ(Count(true, 0xFFFFFF), 0);
}

}  // namespace
