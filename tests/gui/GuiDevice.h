// The GUI on a real device (SDL's offscreen driver): the texture manager in
// loose-file mode, stage 0 as the tools' device start-up leaves it (texture
// times vertex colour, alpha too), and the working folder in the staged
// loose Data folder, where the shipped skin and font lie.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "engine/render/BufferManager.h"
#include "engine/render/ScreenVertex.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRect.h"
#include "tests/support/OffscreenDevice.h"

namespace test {

// A screen quad as the buffers hold it: pixels and texture coordinates.
struct PixelQuad {
  float x, y, w, h;
  float u1, v1, u2, v2;
  D3DCOLOR colour;
};

class GuiDevice : public OffscreenDevice {
 protected:
  void SetUp() override { StartGui(256, 256); }
  void TearDown() override {
    g_TextureManager.ReleaseAll();
    OffscreenDevice::TearDown();
  }

  void StartGui(UINT width, UINT height) {
    ASSERT_EQ(chdir(TESSARY_LOOSE_DATA_FOLDER), 0);
    Start(width, height);
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    g_TextureManager.SetPacked(false);
    Device()->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    Device()->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    Device()->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  }

  // The quads a screen buffer holds from `first` on: strips of four
  // vertices, or with `list` the six-vertex quads of a glyph batch.
  static std::vector<PixelQuad> ReadQuads(int buffer, int first, int count, bool list) {
    std::vector<PixelQuad> quads;
    const ScreenVertex* v = static_cast<const ScreenVertex*>(g_BufferManager.LockVertexBuffer(buffer));
    if (!v) return quads;
    int stride = list ? 6 : 4;
    for (int i = first; i < first + count; ++i) {
      const ScreenVertex& topLeft = v[i * stride + 1];
      const ScreenVertex& bottomRight = v[i * stride + 2];
      quads.push_back(PixelQuad{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y,
                                topLeft.u, topLeft.v, bottomRight.u, bottomRight.v, topLeft.colour});
    }
    g_BufferManager.UnlockVertexBuffer(buffer);
    return quads;
  }

  // Every vertex of the buffer far off the screen, so what a draw wrote shows.
  static void MarkBuffer(int buffer, int vertexCount) {
    std::vector<ScreenVertex> marks(vertexCount, ScreenVertex{-1000, -1000, 0.99f, 0.5f, 0, 0, 0});
    g_BufferManager.FillVertexBuffer(buffer, marks.data(),
                                     static_cast<UINT>(marks.size() * sizeof(ScreenVertex)));
  }
};

}  // namespace test
