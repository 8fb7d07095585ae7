// A real device on SDL's offscreen driver for the screen-effect node types:
// the texture manager in loose-file mode, the stage operations the saver
// sets at start-up, nodes made through their descriptors and released at the
// end, and the scene's playing flag put back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextureManager.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/support/OffscreenDevice.h"

namespace test {

class ScreenNodeDevice : public OffscreenDevice {
 protected:
  void SetUp() override { StartScreen(Width, Height); }

  // The device at that back-buffer size, with the texture manager and the
  // stage operations as SetUp leaves them.
  void StartScreen(UINT width, UINT height) {
    Start(width, height);
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    g_TextureManager.SetPacked(false);
    SetStageOperations();
  }

  void TearDown() override {
    for (SceneNode* node : made_) DestroyNode(node);
    made_.clear();
    SceneManager::Instance().playing = false;
    g_TextureManager.ReleaseAll();
    OffscreenDevice::TearDown();
  }

  template <class T>
  T* Make() {
    T* node = static_cast<T*>(T::Descriptor()->Create());
    made_.push_back(node);
    return node;
  }

  static void SetPlaying(bool playing) { SceneManager::Instance().playing = playing; }

  // Texture times diffuse, colour and alpha, as the saver's device start-up
  // leaves stage 0.
  static void SetStageOperations() {
    g_RenderDevice.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    g_RenderDevice.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    g_RenderDevice.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    g_RenderDevice.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }

  // The frame's blend defaults, as the saver sets them at the start of each
  // frame.
  static void SetFrameBlendDefaults() {
    g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  }

  // A 24-bit bottom-up BMP of one colour.
  static std::string SolidBmp(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
    const int rowBytes = (width * 3 + 3) & ~3;
    const int dataSize = rowBytes * height;
    std::string file(54 + dataSize, '\0');
    auto put = [&file](int at, uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, 54 + dataSize, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, dataSize, 4);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int at = 54 + y * rowBytes + x * 3;
        file[at] = static_cast<char>(blue);
        file[at + 1] = static_cast<char>(green);
        file[at + 2] = static_cast<char>(red);
      }
    }
    return file;
  }

 private:
  std::vector<SceneNode*> made_;
};

}  // namespace test
