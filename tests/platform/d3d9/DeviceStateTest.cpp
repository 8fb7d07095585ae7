// Device state semantics: Direct3D 9's defaults, targets and viewports,
// vertex input rules, buffers read at draw time, culling and device loss.
#include <cstring>

#include "DeviceTestSupport.h"

namespace {

using test::DeviceTest;
using test::ScreenVertex;

// A managed buffer of four screen vertices, bound as stream 0 with their FVF.
IDirect3DVertexBuffer9* BindScreenQuadBuffer(IDirect3DDevice9* device) {
  // Stays null if creation fails, which the callers check before drawing. The caller fills the
  // buffer, and must unbind stream 0 and release the buffer when done.
  IDirect3DVertexBuffer9* buffer = nullptr;
  EXPECT_EQ(device->CreateVertexBuffer(4 * sizeof(ScreenVertex), 0, test::kScreenFvf, D3DPOOL_MANAGED,
                                       &buffer, nullptr),
            D3D_OK);
  device->SetFVF(test::kScreenFvf);
  device->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
  return buffer;
}

TEST_F(DeviceTest, StatesStartAtDirect3DDefaults) {
  struct Case {
    D3DRENDERSTATETYPE state;
    DWORD value;
  };
  // Float states are compared by their bits: 0x3F800000 is 1.0f. D3DRS_ZENABLE starts as
  // D3DZB_TRUE only on a device made with an automatic depth buffer; without one the default is
  // D3DZB_FALSE.
  const Case renderStates[] = {
      {D3DRS_ZENABLE, D3DZB_TRUE},
      {D3DRS_ZWRITEENABLE, TRUE},
      {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
      {D3DRS_CULLMODE, D3DCULL_CCW},
      {D3DRS_LIGHTING, TRUE},
      {D3DRS_ALPHABLENDENABLE, FALSE},
      {D3DRS_SRCBLEND, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_ZERO},
      {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
      {D3DRS_COLORWRITEENABLE, 0xF},
      {D3DRS_FOGEND, 0x3F800000},
      {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
      {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
      {D3DRS_COLORVERTEX, TRUE},
      {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
  };
  for (const Case& c : renderStates) {
    // A value that none of the cases expects, so a getter that reports success without writing
    // anything still fails.
    DWORD value = 0xDEAD;
    ASSERT_EQ(device_->GetRenderState(c.state, &value), D3D_OK);
    EXPECT_EQ(value, c.value) << "render state " << c.state;
  }
  DWORD value;
  // Only stage 0 starts enabled: it multiplies texture and diffuse colour but takes alpha from its
  // first argument. Stage 1 starts disabled, which ends the cascade there.
  device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
  device_->GetTextureStageState(0, D3DTSS_ALPHAOP, &value);
  EXPECT_EQ(value, DWORD(D3DTOP_SELECTARG1));
  device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
  EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
  // Each stage starts with the coordinate set of its own number, so a high stage tells this apart
  // from a default of 0 for all.
  device_->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &value);
  EXPECT_EQ(value, 3u);
  device_->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
  EXPECT_EQ(value, DWORD(D3DTADDRESS_WRAP));
  device_->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
  EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
}

TEST_F(DeviceTest, SettingARenderTargetResetsTheViewport) {
  IDirect3DTexture9* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                   &target, nullptr),
            D3D_OK);
  IDirect3DSurface9* surface = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
  // Offset and size differ from both targets, so a viewport left over from before the switch would
  // show in the checks.
  D3DVIEWPORT9 small = {2, 3, 5, 7, 0.0f, 1.0f};
  device_->SetViewport(&small);
  IDirect3DSurface9* backBuffer = nullptr;
  // The back buffer must be fetched before the target is replaced, since it is needed to switch
  // back. The call adds a reference, which is released at the end.
  device_->GetRenderTarget(0, &backBuffer);
  ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
  D3DVIEWPORT9 viewport;
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.X, 0u);
  EXPECT_EQ(viewport.Width, 32u);
  EXPECT_EQ(viewport.Height, 16u);
  // Going back resets the viewport to the full back buffer; neither the small viewport nor the 32
  // by 16 one returns.
  device_->SetRenderTarget(0, backBuffer);
  device_->GetViewport(&viewport);
  EXPECT_EQ(viewport.Width, kWidth);
  EXPECT_EQ(viewport.Height, kHeight);
  backBuffer->Release();
  surface->Release();
  target->Release();
}

TEST_F(DeviceTest, LastOfFvfAndDeclarationWins) {
  // A declaration that reads the colour from the wrong place.
  const D3DVERTEXELEMENT9 wrong[] = {
      {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
      {0, 20, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
      D3DDECL_END};
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device_->CreateVertexDeclaration(wrong, &declaration), D3D_OK);
  // The order is the point of the test: the declaration goes first, so the FVF set after it must
  // replace it.
  device_->SetVertexDeclaration(declaration);
  device_->SetFVF(test::kScreenFvf);
  // Starts out non-null, so the null expected below can only have been written by the call.
  IDirect3DVertexDeclaration9* current = declaration;
  device_->GetVertexDeclaration(&current);
  EXPECT_EQ(current, nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  // The quad covers the whole target in green with zero texture coordinates. The declaration's
  // colour offset, 20, falls on the first of those zeros, so a draw that still used it would come
  // out black.
  ScreenVertex quad[4] = {{0, 0, 0.5f, 1, 0xFF00FF00, 0, 0},
                          {64, 0, 0.5f, 1, 0xFF00FF00, 0, 0},
                          {0, 48, 0.5f, 1, 0xFF00FF00, 0, 0},
                          {64, 48, 0.5f, 1, 0xFF00FF00, 0, 0}};
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
  // The mask drops the top byte, so only the colour channels are compared.
  EXPECT_EQ(At(PresentAndRead(), 32, 24) & 0xFFFFFF, 0x00FF00u);
  declaration->Release();
}

// One buffer rewritten between draws: each draw shows what it held then.
TEST_F(DeviceTest, BufferContentsAreTakenAtDrawTime) {
  IDirect3DVertexBuffer9* buffer = BindScreenQuadBuffer(device_);
  ASSERT_NE(buffer, nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  // Red fills the left half and blue the right. Both draws start at vertex 0, so the second
  // overwrites the very vertices the first one used.
  const struct {
    float x0, x1;
    D3DCOLOR color;
  } quads[] = {{0, 32, 0xFFFF0000}, {32, 64, 0xFF0000FF}};
  for (const auto& q : quads) {
    void* data = nullptr;
    // Offset 0 with size 0 locks the entire buffer.
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    ScreenVertex quad[4] = {{q.x0, 0, 0.5f, 1, q.color, 0, 0},
                            {q.x1, 0, 0.5f, 1, q.color, 0, 0},
                            {q.x0, 48, 0.5f, 1, q.color, 0, 0},
                            {q.x1, 48, 0.5f, 1, q.color, 0, 0}};
    memcpy(data, quad, sizeof(quad));
    buffer->Unlock();
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  }
  // If the buffer were read only at present time, both draws would use the blue quad and the left
  // half would stay black.
  std::vector<uint32_t> image = PresentAndRead();
  EXPECT_EQ(At(image, 16, 24) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(At(image, 48, 24) & 0xFFFFFF, 0x0000FFu);
  void* data = nullptr;
  // A range of full buffer length that starts at byte 8 ends 8 bytes past the end. The refused
  // lock must also leave the pointer null.
  EXPECT_EQ(buffer->Lock(8, 4 * sizeof(ScreenVertex), &data, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(data, nullptr);
  // Two strip triangles need four vertices; from vertex 1 that means 1 to 4, and the buffer ends
  // at 3.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL);
  device_->SetStreamSource(0, nullptr, 0, 0);
  buffer->Release();
}

// Vertex counts that pass 32 bits (or what one OpenGL draw takes) are refused
// rather than wrapped round to a few vertices that fit the buffer.
TEST_F(DeviceTest, DrawsWhoseVertexCountsPassThirtyTwoBitsAreRefused) {
  IDirect3DVertexBuffer9* buffer = BindScreenQuadBuffer(device_);
  ASSERT_NE(buffer, nullptr);
  const ScreenVertex quad[4] = {};
  struct Case {
    D3DPRIMITIVETYPE type;
    UINT start, count;  // wrapped to 2, 2, 0, 0 and 1 vertices, or 3 from vertex 2^32 - 2
  };
  // A line list needs 2n vertices, a triangle list 3n, a line strip n + 1, a triangle strip or fan
  // n + 2. So 0x80000001 lines need 0x100000002 vertices, which 32 bits would cut to 2. In the
  // last case the count is small, but start plus count passes 32 bits.
  const Case cases[] = {
      {D3DPT_LINELIST, 0, 0x80000001u},    {D3DPT_TRIANGLELIST, 0, 0x55555556u},
      {D3DPT_LINESTRIP, 0, 0xFFFFFFFFu},   {D3DPT_TRIANGLESTRIP, 0, 0xFFFFFFFEu},
      {D3DPT_TRIANGLEFAN, 0, 0xFFFFFFFFu}, {D3DPT_TRIANGLELIST, 0xFFFFFFFEu, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " from " << c.start << ", " << c.count);
    // Direct3D 9 clears stream 0 after DrawPrimitiveUP, so the buffer is bound again for each
    // case. Otherwise DrawPrimitive could be refused for lack of a stream and prove nothing about
    // the count.
    device_->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
    EXPECT_EQ(device_->DrawPrimitive(c.type, c.start, c.count), D3DERR_INVALIDCALL);
    // DrawPrimitiveUP takes no start vertex. Without its start, the last case is an ordinary
    // single triangle that has no reason to fail.
    if (c.start == 0) {
      EXPECT_EQ(device_->DrawPrimitiveUP(c.type, c.count, quad, sizeof(ScreenVertex)), D3DERR_INVALIDCALL);
    }
  }
  device_->SetStreamSource(0, nullptr, 0, 0);
  buffer->Release();
}

// An FVF describing more than the stride (XYZ | DIFFUSE | TEX1 at 16 bytes)
// still draws its positions and colours.
TEST_F(DeviceTest, StrideShorterThanTheFormatIsTolerated) {
  struct Vertex {
    float x, y, z;
    D3DCOLOR color;
  };
  // With the identity transforms of a new device these are clip-space positions. The triangle
  // reaches out to 3 and -3, so it covers the whole -1 to 1 square by itself, and it is clockwise,
  // so it survives default culling.
  Vertex triangle[3] = {{-1, 1, 0.5f, 0xFFFF00FF}, {3, 1, 0.5f, 0xFFFF00FF}, {-1, -3, 0.5f, 0xFFFF00FF}};
  IDirect3DVertexBuffer9* buffer = nullptr;
  // The buffer holds exactly 3 * 16 = 48 bytes. The format describes 24 bytes per vertex, so the
  // last vertex, at byte 32, would have its texture coordinates at bytes 48 to 55, past the end.
  ASSERT_EQ(device_->CreateVertexBuffer(sizeof(triangle), 0, 0x142, D3DPOOL_MANAGED, &buffer, nullptr),
            D3D_OK);
  void* data = nullptr;
  buffer->Lock(0, 0, &data, 0);
  memcpy(data, triangle, sizeof(triangle));
  buffer->Unlock();
  // The vertices have no normals to light, so lighting is turned off and the vertex colour is used
  // directly.
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetFVF(0x142);
  device_->SetStreamSource(0, buffer, 0, sizeof(Vertex));
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
  EXPECT_EQ(At(PresentAndRead(), 32, 24) & 0xFFFFFF, 0xFF00FFu);
  device_->SetStreamSource(0, nullptr, 0, 0);
  buffer->Release();
}

TEST_F(DeviceTest, IndexedDrawsUseTheBaseVertex) {
  ScreenVertex vertices[8] = {};
  // Bit 0 of i chooses right over left and bit 1 bottom over top, giving corners in strip order.
  // Vertices 0 to 3 form a red quad on the left half, 4 to 7 a green one on the right.
  for (int i = 0; i < 4; ++i) {
    float x = (i & 1) ? 64.0f : 32.0f, y = (i & 2) ? 48.0f : 0.0f;
    vertices[i] = {x - 32.0f, y, 0.5f, 1, 0xFFFF0000, 0, 0};
    vertices[i + 4] = {x, y, 0.5f, 1, 0xFF00FF00, 0, 0};
  }
  // Both triangles run clockwise on screen; reversing either one would let default culling remove
  // it.
  const WORD indices[6] = {0, 1, 2, 2, 1, 3};
  IDirect3DVertexBuffer9* buffer = nullptr;
  IDirect3DIndexBuffer9* indexBuffer = nullptr;
  ASSERT_EQ(
      device_->CreateVertexBuffer(sizeof(vertices), 0, test::kScreenFvf, D3DPOOL_MANAGED, &buffer, nullptr),
      D3D_OK);
  ASSERT_EQ(
      device_->CreateIndexBuffer(sizeof(indices), 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indexBuffer, nullptr),
      D3D_OK);
  void* data = nullptr;
  buffer->Lock(0, 0, &data, 0);
  memcpy(data, vertices, sizeof(vertices));
  buffer->Unlock();
  indexBuffer->Lock(0, 0, &data, 0);
  memcpy(data, indices, sizeof(indices));
  indexBuffer->Unlock();
  device_->SetFVF(test::kScreenFvf);
  device_->SetStreamSource(0, buffer, 0, sizeof(ScreenVertex));
  device_->SetIndices(indexBuffer);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  // The second argument is the base vertex, added to each index: 0 to 3 fetch vertices 4 to 7, the
  // green quad. The range 0, 4 that follows describes the indices before that addition.
  ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), D3D_OK);
  // Two triangles from index 3 need indices 3 to 8, but the buffer holds only six.
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL);
  std::vector<uint32_t> image = PresentAndRead();
  // Black on the left shows that the red quad, which the same indices reach without the base, was
  // not drawn.
  EXPECT_EQ(At(image, 16, 24) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(At(image, 48, 24) & 0xFFFFFF, 0x00FF00u);
  device_->SetStreamSource(0, nullptr, 0, 0);
  device_->SetIndices(nullptr);
  indexBuffer->Release();
  buffer->Release();
}

// Direct3D's front faces are clockwise on screen; CCW culling is the default.
TEST_F(DeviceTest, CullingFollowsDirect3DWinding) {
  struct Case {
    DWORD cullMode;
    bool clockwiseShown, counterClockwiseShown;
  };
  const Case cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
  for (const Case& c : cases) {
    device_->SetRenderState(D3DRS_CULLMODE, c.cullMode);
    // Each mode needs a fresh clear, or a triangle shown under the previous mode could still be
    // there.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    // Screen y grows downwards, so going right along the top and then to the lower left is
    // clockwise.
    ScreenVertex clockwise[3] = {{0, 0, 0.5f, 1, 0xFFFF0000, 0, 0},
                                 {30, 0, 0.5f, 1, 0xFFFF0000, 0, 0},
                                 {0, 30, 0.5f, 1, 0xFFFF0000, 0, 0}};
    // Going down first and then to the upper right makes this one counter-clockwise. It starts at
    // x = 34, clear of the other triangle, so each can be probed alone.
    ScreenVertex counterClockwise[3] = {{34, 0, 0.5f, 1, 0xFF00FF00, 0, 0},
                                        {34, 30, 0.5f, 1, 0xFF00FF00, 0, 0},
                                        {64, 0, 0.5f, 1, 0xFF00FF00, 0, 0}};
    device_->SetFVF(test::kScreenFvf);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, clockwise, sizeof(ScreenVertex));
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, counterClockwise, sizeof(ScreenVertex));
    std::vector<uint32_t> image = PresentAndRead();
    // Both probes lie 5 pixels in from the right-angled corner of their triangle, well inside its
    // 30-pixel legs. The background is black, so any colour at all means the triangle was shown.
    EXPECT_EQ((At(image, 5, 5) & 0xFFFFFF) != 0, c.clockwiseShown) << "cull " << c.cullMode;
    EXPECT_EQ((At(image, 39, 5) & 0xFFFFFF) != 0, c.counterClockwiseShown) << "cull " << c.cullMode;
  }
}

TEST_F(DeviceTest, DeviceIsLostOnlyWhenInjected) {
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  D3D9InjectDeviceLoss();
  // The order of these checks matters: the first query after the loss reports D3DERR_DEVICELOST,
  // and the next one says the device is ready for Reset. Another query in between would use up the
  // first answer.
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  // Being ready for Reset is not recovery: presenting keeps failing until Reset succeeds.
  EXPECT_EQ(test::Present(device_), D3DERR_DEVICELOST);
  D3DPRESENT_PARAMETERS parameters = {};
  parameters.BackBufferWidth = kWidth;
  parameters.BackBufferHeight = kHeight;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D16;
  // Direct3D 9 refuses Reset while default-pool resources are still held; this test creates none.
  // Success must make both the query and presenting work again.
  ASSERT_EQ(device_->Reset(&parameters), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  EXPECT_EQ(test::Present(device_), D3D_OK);
}

}  // namespace
