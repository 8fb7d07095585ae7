// Pre-transformed quads fill exactly the pixels Direct3D 9 fills: pixel
// centres sit at integer coordinates and the top-left fill rule applies.
#include "DeviceTestSupport.h"

namespace {

using test::DeviceTest;

TEST_F(DeviceTest, PretransformedQuadFillsDirect3DPixels) {
  struct Case {
    float x0, y0, x1, y1;
    UINT left, top, right, bottom;  // filled pixels, right and bottom exclusive
  };
  const Case cases[] = {
      {8.0f, 4.0f, 24.0f, 20.0f, 8, 4, 24, 20},
      // An edge exactly on a pixel centre belongs to the pixel on its right/below only at the top-left.
      {-0.5f, -0.5f, 15.5f, 7.5f, 0, 0, 16, 8},
      {10.2f, 3.7f, 20.6f, 9.4f, 11, 4, 21, 10},
  };
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    device_->BeginScene();
    DrawScreenQuad(c.x0, c.y0, c.x1, c.y1, 0xFFFFFFFF);
    device_->EndScene();
    std::vector<uint32_t> image = PresentAndRead();
    for (UINT y = 0; y < kHeight; ++y) {
      for (UINT x = 0; x < kWidth; ++x) {
        bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        ASSERT_EQ(At(image, x, y) & 0xFFFFFF, inside ? 0xFFFFFFu : 0u)
            << "pixel " << x << "," << y << " for quad " << c.x0 << "," << c.y0 << "-" << c.x1 << "," << c.y1;
      }
    }
  }
}

}  // namespace

namespace {

using test::DeviceTest;

// Direct3D 9 maps texel centres onto pixel centres when a quad is drawn
// half a pixel up and to the left.
TEST_F(DeviceTest, TexelsMapOntoPixelsOneToOne) {
  uint32_t texels[16];
  for (int i = 0; i < 16; ++i) texels[i] = 0xFF000000u | uint32_t(i * 16) << 16 | uint32_t(255 - i * 16);
  IDirect3DTexture9* texture = test::MakeTexture(device_, 4, 4, texels);
  device_->SetTexture(0, texture);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  DrawScreenQuad(9.5f, 5.5f, 13.5f, 9.5f, 0xFFFFFFFF);
  std::vector<uint32_t> image = PresentAndRead();
  for (UINT y = 0; y < 4; ++y) {
    for (UINT x = 0; x < 4; ++x) EXPECT_EQ(At(image, 10 + x, 6 + y) & 0xFFFFFF, texels[y * 4 + x] & 0xFFFFFF);
  }
  device_->SetTexture(0, nullptr);
  texture->Release();
}

}  // namespace
