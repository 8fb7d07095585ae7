/*
 * Draws quads into an offscreen target and compares the pixels read back with the rectangle or
 * corner colours the quad should give. The tests share one order: BeginFrame clears to black, the
 * quad's vertices are written into the buffer made in SetUp, DrawQuad draws them, and EndFrame
 * hands back the pixels. The occlusion test instead takes its number from a query wrapped around
 * the draw.
 */
#include <gtest/gtest.h>

#include "tests/support/OffscreenDevice.h"

namespace {

struct ScreenQuad : test::OffscreenDevice {
  int quad = -1;

  void SetUp() override {
    OffscreenDevice::SetUp();
    quad = CreateScreenQuad();
  }

  void DrawQuad() {
    g_BufferManager.SetVertexBuffer(0, quad);
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }

  // The pixels holding the colour, as the rectangle [x0, x1) x [y0, y1) they must fill exactly.
  void ExpectExactly(const std::vector<uint32_t>& pixels, UINT x0, UINT y0, UINT x1, UINT y1,
                     uint32_t colour) {
    int wrong = 0;
    for (UINT y = 0; y < Height; ++y) {
      for (UINT x = 0; x < Width; ++x) {
        bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
        uint32_t expected = inside ? colour : 0x000000;
        // The mask drops alpha. Only mismatches reach ++wrong, and just the first four are
        // printed, so a misplaced quad does not flood the log; the full count still fails the
        // check below.
        if ((pixels[y * Width + x] & 0xFFFFFF) != expected && ++wrong < 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixels[y * Width + x];
        }
      }
    }
    EXPECT_EQ(0, wrong);
  }
};

TEST_F(ScreenQuad, CoversExactlyTheViewportFractionsItIsGiven) {
  struct Case {
    float x, y, width, height;
    UINT x0, y0, x1, y1;
  };
  // The target is 64 by 64, so the last case spans x from 0.5 * 64 = 32 to 0.625 * 64 = 40 and y
  // from 8 to 0.875 * 64 = 56.
  const Case cases[] = {
      {0.25f, 0.25f, 0.5f, 0.5f, 16, 16, 48, 48},
      {0.0f, 0.0f, 1.0f, 1.0f, 0, 0, 64, 64},
      {0.5f, 0.125f, 0.125f, 0.75f, 32, 8, 40, 56},
  };
  for (const Case& c : cases) {
    BeginFrame(0xFF000000);
    g_BufferManager.WriteScreenQuad(quad, c.x, c.y, c.width, c.height, 0xFF20C040, 0, 0, 1, 1, 0.5f);
    DrawQuad();
    ExpectExactly(EndFrame(), c.x0, c.y0, c.x1, c.y1, 0x20C040);
  }
}

TEST_F(ScreenQuad, FollowsTheViewportOrigin) {
  BeginFrame(0xFF000000);
  g_RenderDevice.SetViewport(32, 16, 32, 32);
  // The fractions are of the viewport: 0.5 * 32 = 16, added to its origin (32, 16), ends the quad
  // at (48, 32).
  g_BufferManager.WriteScreenQuad(quad, 0.0f, 0.0f, 0.5f, 0.5f, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
  DrawQuad();
  ExpectExactly(EndFrame(), 32, 16, 48, 32, 0xFFFFFF);
}

TEST_F(ScreenQuad, CornerColoursReachTheirCorners) {
  BeginFrame(0xFF000000);
  g_BufferManager.WriteScreenQuadColors(quad, 0, 0, 1, 1, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0,
                                        0, 1, 1, 0.5f);
  DrawQuad();
  std::vector<uint32_t> pixels = EndFrame();
  // Pixel centres lie slightly inside the corners, so interpolation mixes in a little of the other
  // colours; hence 220 and not 255.
  EXPECT_GT(Red(pixels[0]), 220);
  EXPECT_GT(Green(pixels[Width - 1]), 220);
  EXPECT_GT(Blue(pixels[(Height - 1) * Width]), 220);
  EXPECT_GT(Green(pixels[Height * Width - 1]), 220);
  EXPECT_GT(Red(pixels[Height * Width - 1]), 220);
}

TEST_F(ScreenQuad, AnOcclusionQueryCountsTheQuadsPixels) {
  int query = -1;
  g_RenderDevice.CreateOcclusionQuery(query);
  ASSERT_EQ(0, query);
  BeginFrame(0xFF000000);
  g_BufferManager.WriteScreenQuad(quad, 0.25f, 0.25f, 0.5f, 0.25f, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
  g_RenderDevice.BeginOcclusionQuery(query);
  DrawQuad();
  g_RenderDevice.EndOcclusionQuery(query);
  DWORD pixels = 0;
  g_RenderDevice.GetOcclusionQueryResult(query, pixels);
  // Half of 64 by a quarter of 64 is 32 * 16 = 512 pixels.
  EXPECT_EQ(32u * 16u, pixels);
  EndFrame();
}

}  // namespace
