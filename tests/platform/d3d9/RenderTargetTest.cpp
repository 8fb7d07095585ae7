// Render-target textures and surfaces as framebuffers: drawing into them,
// StretchRect with point and linear filtering (from the back buffer
// mid-scene too), a depth surface larger than its target, cube faces as
// targets, and the reference counts that surfaces and targets hold.
#include <cstring>
#include <vector>

#include "DeviceTestSupport.h"
#include "platform/window/Window.h"

namespace {

using test::DeviceTest;
using test::Near;

// D3DCOLOR is laid out as 0xAARRGGBB, the same as a 32-bit A8R8G8B8 texel, so these constants can
// be compared directly with what Read() returns, alpha included.
const D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

// Helpers to make targets, clear parts of them and read them back. Surfaces and textures handed
// out carry a reference that the test must release.
class RenderTargetTest : public DeviceTest {
 protected:
  // Depth plays no part unless a test asks for it.
  void SetUp() override {
    DeviceTest::SetUp();
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  }
  // One level in the default pool, where render targets have to live. A failed creation is
  // recorded as a test failure and gives null.
  IDirect3DTexture9* Target(UINT width, UINT height) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &texture, nullptr),
              D3D_OK);
    return texture;
  }
  // GetSurfaceLevel adds a reference, so each call needs a matching Release() besides the
  // texture's own.
  static IDirect3DSurface9* Level0(IDirect3DTexture9* texture) {
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
    return surface;
  }
  // A target's pixels through GetRenderTargetData, rows top first.
  std::vector<uint32_t> Read(IDirect3DSurface9* target) {
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory surface of the same size and format, so both are
    // taken from the target. The pixels are copied as four bytes each, so this helper only suits
    // 32-bit formats.
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                   &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(device_->GetRenderTargetData(target, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    std::vector<uint32_t> pixels(size_t(desc.Width) * desc.Height);
    // Rows are copied one at a time because the pitch may be larger than the row's own bytes. In
    // the result, pixel (x, y) is at y * width + x.
    for (UINT y = 0; y < desc.Height; ++y)
      memcpy(&pixels[y * desc.Width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, desc.Width * 4);
    copy->UnlockRect();
    copy->Release();
    return pixels;
  }
  // Clears part of whichever target is set at the time, so set the target first. The right and
  // bottom edges are exclusive.
  void ClearRect(LONG x0, LONG y0, LONG x1, LONG y1, D3DCOLOR color) {
    D3DRECT rect = {x0, y0, x1, y1};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
  }
  void UseBackBuffer() {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // The device holds its own reference to the target, so the one from GetBackBuffer can go at
    // once. Setting the target also resets the viewport to the back buffer's size.
    device_->SetRenderTarget(0, back);
    back->Release();
  }
};

TEST_F(RenderTargetTest, DrawnTargetIsSampledAndViewportFollowsTheTarget) {
  IDirect3DTexture9* texture = Target(16, 8);
  IDirect3DSurface9* surface = Level0(texture);
  ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
  D3DVIEWPORT9 viewport;
  // No viewport is set by the test: SetRenderTarget alone must bring it to the full 16 x 8.
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, 16u);
  EXPECT_EQ(viewport.Height, 8u);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
  DrawScreenQuad(0, 0, 8, 8, kRed);
  // The texture has to stop being the target before it is sampled below; reading and writing it at
  // once is undefined.
  UseBackBuffer();
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, kWidth);
  device_->SetTexture(0, texture);
  DrawScreenQuad(0, 0, kWidth, kHeight, 0xFFFFFFFF);
  device_->SetTexture(0, nullptr);
  device_->EndScene();
  std::vector<uint32_t> image = PresentAndRead();
  // Red fills 8 of the texture's 16 columns, so stretched over the screen it covers the left half
  // and blue the right. The samples lie near the outer edges, away from the blended seam.
  EXPECT_TRUE(Near(At(image, 4, 24), kRed, 2)) << std::hex << At(image, 4, 24);
  EXPECT_TRUE(Near(At(image, kWidth - 4, 24), kBlue, 2)) << std::hex << At(image, kWidth - 4, 24);
  surface->Release();
  texture->Release();
}

// A 2 x 1 source (red | blue) stretched over 8 x 1: point keeps hard halves,
// linear blends across the middle.
TEST_F(RenderTargetTest, StretchRectFiltersPointAndLinear) {
  IDirect3DTexture9* source = Target(2, 1);
  IDirect3DTexture9* dest = Target(8, 1);
  IDirect3DSurface9* from = Level0(source);
  IDirect3DSurface9* to = Level0(dest);
  device_->SetRenderTarget(0, from);
  ClearRect(0, 0, 1, 1, kRed);
  ClearRect(1, 0, 2, 1, kBlue);
  UseBackBuffer();
  ASSERT_EQ(device_->StretchRect(from, nullptr, to, nullptr, D3DTEXF_POINT), D3D_OK);
  std::vector<uint32_t> point = Read(to);
  // The centre of pixel x falls at (x + 0.5) / 4 in the source: 0.875 for x = 3, still in the red
  // texel, and 1.125 for x = 4, in the blue one.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(point[x], x < 4 ? kRed : kBlue) << x;
  ASSERT_EQ(device_->StretchRect(from, nullptr, to, nullptr, D3DTEXF_LINEAR), D3D_OK);
  std::vector<uint32_t> linear = Read(to);
  // The end pixels map to 0.125 and 1.875, outside the two texel centres at 0.5 and 1.5, so
  // clamping leaves them pure.
  EXPECT_EQ(linear[0], kRed);
  EXPECT_EQ(linear[7], kBlue);
  // Pixel 3 maps to 0.875, between the two centres, and must hold some of both colours. The exact
  // weights are left open, as filtering precision varies between drivers.
  EXPECT_GT(test::Channel(linear[3], 0), 0) << std::hex << linear[3];
  EXPECT_GT(test::Channel(linear[3], 2), 0) << std::hex << linear[3];
  to->Release();
  from->Release();
  dest->Release();
  source->Release();
}

TEST_F(RenderTargetTest, StretchRectCopiesRectanglesTopDown) {
  IDirect3DTexture9* dest = Target(4, 4);
  IDirect3DSurface9* to = Level0(dest);
  IDirect3DSurface9* back = nullptr;
  device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
  // Only the top-left corner is red, so a copy that counted rows from the bottom would pick up
  // blue instead.
  ClearRect(0, 0, 2, 2, kRed);
  RECT source = {0, 0, 2, 2}, target = {0, 0, 2, 2};
  // The destination stays the current target during the copy, so this also covers copying into a
  // surface that is set on the device.
  device_->SetRenderTarget(0, to);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
  ASSERT_EQ(device_->StretchRect(back, &source, to, &target, D3DTEXF_POINT), D3D_OK);
  std::vector<uint32_t> pixels = Read(to);
  // Indices are row * 4 + column: (0, 0) and (1, 1) lie inside the copied 2 x 2 rectangle, while
  // (3, 3) and column 3 of the top row must keep the green clear.
  EXPECT_EQ(pixels[0], kRed);
  EXPECT_EQ(pixels[1 * 4 + 1], kRed);
  EXPECT_EQ(pixels[3 * 4 + 3], kGreen);
  EXPECT_EQ(pixels[0 * 4 + 3], kGreen);
  back->Release();
  to->Release();
  dest->Release();
}

TEST_F(RenderTargetTest, BackBufferIsCopiedMidScene) {
  IDirect3DTexture9* copy = Target(32, 32);
  IDirect3DSurface9* to = Level0(copy);
  IDirect3DSurface9* back = nullptr;
  device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
  // The copy is made between BeginScene and EndScene and must hold what was drawn so far. The
  // source is one flat colour, so shrinking it to 32 x 32 with filtering changes nothing.
  ASSERT_EQ(device_->StretchRect(back, nullptr, to, nullptr, D3DTEXF_LINEAR), D3D_OK);
  // Clearing to black after the copy means that green on screen can only come from the copied
  // texture. The right half is left undrawn to show that the clear took place.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, copy);
  DrawScreenQuad(0, 0, kWidth / 2, kHeight, 0xFFFFFFFF);
  device_->SetTexture(0, nullptr);
  device_->EndScene();
  std::vector<uint32_t> image = PresentAndRead();
  EXPECT_TRUE(Near(At(image, 10, 20), kGreen, 2)) << std::hex << At(image, 10, 20);
  EXPECT_TRUE(Near(At(image, kWidth - 10, 20), 0xFF000000, 2));
  back->Release();
  to->Release();
  copy->Release();
}

// The copy reads the level it is given (here the second of a render
// target's two) and leaves the device's states as they were for the draws
// that follow.
TEST_F(RenderTargetTest, StretchRectReadsItsLevelAndKeepsTheDeviceStates) {
  IDirect3DTexture9* source = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 2, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &source,
                                   nullptr),
            D3D_OK);
  IDirect3DSurface9 *top = Level0(source), *second = nullptr;
  // Level 1 of a 4 x 4 texture is 2 x 2. The two levels get different colours, so a copy that read
  // the top level by mistake would come out blue.
  ASSERT_EQ(source->GetSurfaceLevel(1, &second), D3D_OK);
  device_->SetRenderTarget(0, top);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
  device_->SetRenderTarget(0, second);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0);
  IDirect3DTexture9* dest = Target(8, 8);
  IDirect3DSurface9* to = Level0(dest);
  UseBackBuffer();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // Additive blending is switched on before the copy. It must not affect the copy's pixels, and it
  // must still be on for the draw after it.
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  DrawScreenQuad(0, 0, kWidth, kHeight, kGreen);
  ASSERT_EQ(device_->StretchRect(second, nullptr, to, nullptr, D3DTEXF_LINEAR), D3D_OK);
  for (uint32_t pixel : Read(to)) EXPECT_EQ(pixel, kRed) << std::hex << pixel;
  // Still blending one to one: green and then red add up.
  DrawScreenQuad(0, 0, kWidth, kHeight, kRed);
  std::vector<uint32_t> image = PresentAndRead();
  // Black plus green from before the copy plus red from after it gives yellow. If blending had
  // been lost, the last quad would leave plain red.
  EXPECT_TRUE(Near(At(image, 5, 5), (kRed | kGreen), 2)) << std::hex << At(image, 5, 5);
  to->Release();
  dest->Release();
  second->Release();
  top->Release();
  source->Release();
}

// A copy at the same size gives the source's texels as they are, whatever
// the filter: alpha kept between targets of one format, opaque from the
// back buffer, rectangles in place, cube faces and later levels read too.
TEST_F(RenderTargetTest, SameSizeCopiesKeepTheTexels) {
  IDirect3DTexture9* flat = Target(kWidth, kHeight);
  IDirect3DTexture9* dest = Target(kWidth, kHeight);
  IDirect3DTexture9* levels = nullptr;
  // Twice the screen's size, so that level 1 is exactly kWidth x kHeight and its copy counts as
  // one at the same size.
  ASSERT_EQ(device_->CreateTexture(kWidth * 2, kHeight * 2, 2, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, &levels, nullptr),
            D3D_OK);
  IDirect3DCubeTexture9* cube = nullptr;
  // Cube faces are square, so a face can't fill the destination; its case copies the whole face to
  // a place nine columns to the right.
  ASSERT_EQ(device_->CreateCubeTexture(kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                       &cube, nullptr),
            D3D_OK);
  IDirect3DSurface9 *back = nullptr, *face = nullptr, *second = nullptr;
  device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Y, 0, &face);
  levels->GetSurfaceLevel(1, &second);
  IDirect3DSurface9 *source = Level0(flat), *to = Level0(dest);
  // Both rectangles are 16 x 23 pixels (21 - 5 by 30 - 7, and 56 - 40 by 24 - 1), so the copy
  // moves texels without scaling them.
  RECT whole = {0, 0, LONG(kWidth), LONG(kHeight)}, part = {5, 7, 21, 30}, moved = {40, 1, 56, 24};
  RECT square = {0, 0, LONG(kHeight), LONG(kHeight)}, placed = {9, 0, LONG(kHeight) + 9, LONG(kHeight)};
  struct Case {
    const char* name;
    IDirect3DSurface9* source;
    // A null rectangle stands for the whole surface, both for StretchRect and for the comparison
    // below.
    const RECT *from, *to;
    D3DTEXTUREFILTERTYPE filter;
  } cases[] = {
      {"target, linear", source, nullptr, nullptr, D3DTEXF_LINEAR},
      {"target, point", source, nullptr, nullptr, D3DTEXF_POINT},
      {"rectangle to another place", source, &part, &moved, D3DTEXF_LINEAR},
      {"back buffer", back, nullptr, nullptr, D3DTEXF_LINEAR},
      {"cube face", face, &square, &placed, D3DTEXF_LINEAR},
      {"second level", second, nullptr, nullptr, D3DTEXF_LINEAR},
  };
  for (const Case& c : cases) {
    device_->SetRenderTarget(0, c.source);
    // The pattern mixes alphas of 0x80, 0x40, 0xFF and 0x00. A copy that blended, filtered between
    // neighbours or dropped alpha would change some of these texels.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80204060, 1.0f, 0);
    ClearRect(6, 8, 20, 12, 0x40FF0000);
    ClearRect(10, 20, 30, 24, kBlue);
    ClearRect(0, 0, 1, 1, 0x00FFFFFF);
    device_->SetRenderTarget(0, to);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0);
    // Neither surface is the current target while the copy runs, in contrast to the top-down test
    // above.
    UseBackBuffer();
    ASSERT_EQ(device_->StretchRect(c.source, c.from, to, c.to, c.filter), D3D_OK) << c.name;
    // The source is read back rather than assumed, so the expected texels already carry whatever
    // the source's format made of the cleared alpha.
    std::vector<uint32_t> before = Read(c.source), after = Read(to);
    const RECT& from = c.from ? *c.from : whole;
    const RECT& into = c.to ? *c.to : whole;
    D3DSURFACE_DESC desc;
    c.source->GetDesc(&desc);
    for (UINT y = 0; y < kHeight; ++y) {
      for (UINT x = 0; x < kWidth; ++x) {
        bool inside = LONG(x) >= into.left && LONG(x) < into.right && LONG(y) >= into.top && LONG(y) < into.bottom;
        // Maps a destination pixel to its source texel: with the moved rectangle, (40, 1) comes
        // from (5, 7), at 7 * width + 5. The row length is the source's own, since a cube face is
        // narrower than the destination. Outside the rectangle the index has no meaning and is not
        // used.
        size_t at = size_t(y - into.top + from.top) * desc.Width + (x - into.left + from.left);
        uint32_t expected = inside ? before[at] : kGreen;
        // Stops at the first wrong pixel, which keeps a failed copy from printing thousands of
        // lines.
        ASSERT_EQ(after[y * kWidth + x], expected) << c.name << " at " << x << ", " << y << std::hex;
      }
    }
  }
  for (IDirect3DSurface9* surface : {source, to, back, face, second}) surface->Release();
  cube->Release();
  levels->Release();
  dest->Release();
  flat->Release();
}

TEST_F(RenderTargetTest, StretchRectRefusesBadArguments) {
  IDirect3DTexture9* target = Target(4, 4);
  IDirect3DTexture9* plain = nullptr;
  device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &plain, nullptr);
  IDirect3DSurface9* rt = Level0(target);
  IDirect3DSurface9* lockable = Level0(plain);
  // One rectangle reaches a single column past the 4 x 4 surface. The other has a height of 1 but
  // no width, which is enough to make it empty.
  RECT outside = {0, 0, 5, 4}, empty = {2, 2, 2, 3};
  struct Case {
    const char* name;
    IDirect3DSurface9 *source, *dest;
    const RECT *sourceRect, *destRect;
    D3DTEXTUREFILTERTYPE filter;
  } cases[] = {
      {"lockable destination", rt, lockable, nullptr, nullptr, D3DTEXF_POINT},
      {"null source", nullptr, rt, nullptr, nullptr, D3DTEXF_POINT},
      {"same surface", rt, rt, nullptr, nullptr, D3DTEXF_POINT},
      {"source outside", lockable, rt, &outside, nullptr, D3DTEXF_POINT},
      {"empty destination", lockable, rt, nullptr, &empty, D3DTEXF_POINT},
      {"anisotropic", lockable, rt, nullptr, nullptr, D3DTEXF_ANISOTROPIC},
  };
  for (const Case& c : cases) {
    // The table lists the source before the destination, while StretchRect takes each surface
    // followed by its rectangle.
    EXPECT_EQ(device_->StretchRect(c.source, c.sourceRect, c.dest, c.destRect, c.filter), D3DERR_INVALIDCALL)
        << c.name;
  }
  lockable->Release();
  rt->Release();
  plain->Release();
  target->Release();
}

// The depth test still works when the depth surface is larger than the target.
TEST_F(RenderTargetTest, LargerDepthSurfaceServesASmallTarget) {
  IDirect3DTexture9* texture = Target(16, 16);
  IDirect3DSurface9* colour = Level0(texture);
  IDirect3DSurface9* depth = nullptr;
  ASSERT_EQ(device_->CreateDepthStencilSurface(128, 128, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE, &depth,
                                               nullptr),
            D3D_OK);
  device_->SetRenderTarget(0, colour);
  device_->SetDepthStencilSurface(depth);
  // The fixture's set-up turned depth testing off, so it has to be switched on here.
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device_->BeginScene();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGreen, 1.0f, 0);
  // The nearer red quad covers the top half at 0.3, and the farther blue one then covers
  // everything at 0.6. Blue must fail the test in rows 0 to 7 and pass in rows 8 to 15; without a
  // working depth buffer it would cover both halves.
  DrawScreenQuad(0, 0, 16, 8, kRed, 0.3f);
  DrawScreenQuad(0, 0, 16, 16, kBlue, 0.6f);
  device_->EndScene();
  std::vector<uint32_t> pixels = Read(colour);
  EXPECT_EQ(pixels[2 * 16 + 4], kRed);
  EXPECT_EQ(pixels[12 * 16 + 4], kBlue);
  IDirect3DSurface9* current = nullptr;
  // Changing targets and drawing must leave the same depth surface set. The getter adds a
  // reference, hence the Release() below.
  ASSERT_EQ(device_->GetDepthStencilSurface(&current), D3D_OK);
  EXPECT_EQ(current, depth);
  current->Release();
  UseBackBuffer();
  depth->Release();
  colour->Release();
  texture->Release();
}

TEST_F(RenderTargetTest, CubeFacesAreTargetsOfTheirOwn) {
  IDirect3DCubeTexture9* cube = nullptr;
  ASSERT_EQ(device_->CreateCubeTexture(8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &cube,
                                       nullptr),
            D3D_OK);
  // Six different colours, all written before the first is read, so faces that shared storage
  // would show a later face's colour.
  const D3DCOLOR colours[6] = {kRed, kGreen, kBlue, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
  for (UINT face = 0; face < 6; ++face) {
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACES(face), 0, &surface), D3D_OK);
    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, colours[face], 1.0f, 0);
    // The face is still the current target here; the device's own reference keeps it in place
    // until the next one is set.
    surface->Release();
  }
  UseBackBuffer();
  for (UINT face = 0; face < 6; ++face) {
    IDirect3DSurface9* surface = nullptr;
    cube->GetCubeMapSurface(D3DCUBEMAP_FACES(face), 0, &surface);
    // Texel 27 of an 8 x 8 face is row 3, column 3, away from the edges.
    EXPECT_EQ(Read(surface)[27], colours[face]) << face;
    surface->Release();
  }
  cube->Release();
}

TEST_F(RenderTargetTest, SurfacesKeepTheirTexturesAlive) {
  IDirect3DTexture9* texture = Target(4, 4);
  IDirect3DCubeTexture9* cube = nullptr;
  // A level count of 0 asks for the full mip chain, here 4, 2 and 1, so level 1 exists below. The
  // volume is made the same way.
  device_->CreateCubeTexture(4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr);
  IDirect3DVolumeTexture9* volume = nullptr;
  device_->CreateVolumeTexture(4, 4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr);
  IDirect3DSurface9 *level = nullptr, *face = nullptr;
  IDirect3DVolume9* slab = nullptr;
  ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
  ASSERT_EQ(cube->GetCubeMapSurface(D3DCUBEMAP_FACE_NEGATIVE_Z, 1, &face), D3D_OK);
  ASSERT_EQ(volume->GetVolumeLevel(1, &slab), D3D_OK);
  // Each part counts with its texture: the texture's own reference goes, the part's stays.
  EXPECT_EQ(texture->Release(), 1u);
  EXPECT_EQ(cube->Release(), 1u);
  EXPECT_EQ(volume->Release(), 1u);
  D3DSURFACE_DESC desc;
  // The textures' own references are gone, yet the parts must still answer: level 1 of a size-4
  // texture is 2 wide, and level 1 of the volume 2 deep.
  ASSERT_EQ(face->GetDesc(&desc), D3D_OK);
  EXPECT_EQ(desc.Width, 2u);
  D3DVOLUME_DESC volumeDesc;
  ASSERT_EQ(slab->GetDesc(&volumeDesc), D3D_OK);
  EXPECT_EQ(volumeDesc.Depth, 2u);
  // A render target set on the device holds one more.
  ASSERT_EQ(device_->SetRenderTarget(0, level), D3D_OK);
  // The test's reference goes and the device's remains, so the surface must still come back from
  // GetRenderTarget.
  EXPECT_EQ(level->Release(), 1u);
  IDirect3DSurface9* current = nullptr;
  device_->GetRenderTarget(0, &current);
  EXPECT_EQ(current, level);
  current->Release();
  // Setting another target drops the device's reference, the last one on the first texture.
  UseBackBuffer();
  // These are the last references to the cube and the volume, so the count reaches zero for the
  // part and its texture together.
  EXPECT_EQ(face->Release(), 0u);
  EXPECT_EQ(slab->Release(), 0u);
}

TEST_F(RenderTargetTest, CreationRefusesBadSizesAndUsages) {
  struct Case {
    const char* name;
    UINT width, height, depth;
    DWORD usage;
    D3DFORMAT format;
    // Picks the creation call: 2D, cube, or a volume for the remaining value.
    D3DRESOURCETYPE type;
  } cases[] = {
      {"2D width 0", 0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE},
      {"2D above the limit", 8192, 4, 1, 0, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE},
      {"2D DXT", 4, 4, 1, 0, D3DFMT_DXT1, D3DRTYPE_TEXTURE},
      {"cube size 0", 0, 0, 1, 0, D3DFMT_A8R8G8B8, D3DRTYPE_CUBETEXTURE},
      {"cube above the limit", 4097, 4097, 1, 0, D3DFMT_A8R8G8B8, D3DRTYPE_CUBETEXTURE},
      {"cube L8 target", 4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_L8, D3DRTYPE_CUBETEXTURE},
      {"volume depth 0", 4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DRTYPE_VOLUMETEXTURE},
      {"volume above the extent", 4, 4, 512, 0, D3DFMT_A8R8G8B8, D3DRTYPE_VOLUMETEXTURE},
      {"volume target", 4, 4, 4, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DRTYPE_VOLUMETEXTURE},
  };
  for (const Case& c : cases) {
    // All three start as null and must stay so: a refused call may not hand out an object along
    // with its error.
    IDirect3DTexture9* texture = nullptr;
    IDirect3DCubeTexture9* cube = nullptr;
    IDirect3DVolumeTexture9* volume = nullptr;
    HRESULT hr;
    if (c.type == D3DRTYPE_TEXTURE) {
      hr =
          device_->CreateTexture(c.width, c.height, 1, c.usage, c.format, D3DPOOL_MANAGED, &texture, nullptr);
    } else if (c.type == D3DRTYPE_CUBETEXTURE) {
      // A cube has one edge length, taken from the width; the case's height and depth are not
      // used.
      hr = device_->CreateCubeTexture(c.width, 1, c.usage, c.format, D3DPOOL_MANAGED, &cube, nullptr);
    } else {
      hr = device_->CreateVolumeTexture(c.width, c.height, c.depth, 1, c.usage, c.format, D3DPOOL_MANAGED,
                                        &volume, nullptr);
    }
    EXPECT_EQ(hr, D3DERR_INVALIDCALL) << c.name;
    EXPECT_TRUE(!texture && !cube && !volume) << c.name;
  }
}

// Each render-target format the engine uses, as a 2D and a cube target,
// holds a cleared colour in its own texel layout.
TEST_F(RenderTargetTest, TargetFormatsHoldTheirClearColour) {
  struct Case {
    D3DFORMAT format;
    // The first bytes of a red texel in memory, low byte first. A8R8G8B8 is stored as blue, green,
    // red, alpha. In R5G6B5 red is 31 << 11 = 0xF800, stored as 00 F8. A16B16G16R16 has red in its
    // lowest 16 bits. X8R8G8B8 lists three bytes because its fourth has no defined value.
    std::vector<uint8_t> red;
  } cases[] = {
      {D3DFMT_A8R8G8B8, {0x00, 0x00, 0xFF, 0xFF}},
      {D3DFMT_X8R8G8B8, {0x00, 0x00, 0xFF}},
      {D3DFMT_R5G6B5, {0x00, 0xF8}},
      {D3DFMT_A16B16G16R16, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    IDirect3DTexture9* texture = nullptr;
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(
        device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, c.format, D3DPOOL_DEFAULT, &texture, nullptr),
        D3D_OK);
    ASSERT_EQ(
        device_->CreateCubeTexture(4, 1, D3DUSAGE_RENDERTARGET, c.format, D3DPOOL_DEFAULT, &cube, nullptr),
        D3D_OK);
    // The same checks run on a 2D level and on a cube face; the loop releases both surfaces.
    IDirect3DSurface9* targets[2] = {Level0(texture), nullptr};
    cube->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_Y, 0, &targets[1]);
    for (IDirect3DSurface9* target : targets) {
      device_->SetRenderTarget(0, target);
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0);
      IDirect3DSurface9* copy = nullptr;
      // Read() assumes four bytes per texel, so the copy is made and locked by hand for the
      // narrower and wider formats.
      ASSERT_EQ(device_->CreateOffscreenPlainSurface(4, 4, c.format, D3DPOOL_SYSTEMMEM, &copy, nullptr),
                D3D_OK);
      ASSERT_EQ(device_->GetRenderTargetData(target, copy), D3D_OK);
      D3DLOCKED_RECT locked;
      copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
      // Skips one row, so the texel checked is the first of the second row and a wrong pitch would
      // show as well.
      const uint8_t* texel = static_cast<const uint8_t*>(locked.pBits) + locked.Pitch;
      EXPECT_EQ(std::vector<uint8_t>(texel, texel + c.red.size()), c.red);
      copy->UnlockRect();
      copy->Release();
      target->Release();
    }
    // Takes the last target off the device before its texture is released and the next format
    // begins.
    UseBackBuffer();
    cube->Release();
    texture->Release();
  }
}

}  // namespace
