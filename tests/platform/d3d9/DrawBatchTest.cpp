// Consecutive draws that share their states are drawn as one batch: the
// pictures stay those of one draw after another, whatever comes between two
// quads (a state, a texture rewritten or changed, a read of the target, a
// viewport, a clear), for quads from a vertex buffer rewritten before each
// draw (as a GUI draws) and from user pointers.
#include <cstring>
#include <functional>
#include <vector>

#include "DeviceTestSupport.h"

namespace {

using test::DeviceTest;
using test::ScreenVertex;

// Opaque colours, because the pixels read back are compared exactly, alpha included.
const D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Draws into a texture render target of its own and reads that back, so no present is involved.
// The vertex buffer and the 2x2 texture are shared by the draws on purpose: reusing them between
// two quads is what shows whether an earlier draw kept its own data.
class DrawBatchTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_EQ(device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target_, nullptr),
              D3D_OK);
    target_->GetSurfaceLevel(0, &surface_);
    // Room for exactly one quad, so each draw from the buffer overwrites the vertices of the one
    // before.
    ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(ScreenVertex), D3DUSAGE_DYNAMIC, test::kScreenFvf,
                                          D3DPOOL_DEFAULT, &quad_, nullptr),
              D3D_OK);
    texture_ = Solid(kWhite);
  }
  void TearDown() override {
    // The resources go before the base class releases the device they were created on.
    texture_->Release();
    quad_->Release();
    surface_->Release();
    target_->Release();
    DeviceTest::TearDown();
  }
  IDirect3DTexture9* Solid(D3DCOLOR color) {
    std::vector<uint32_t> texels(4, color);
    return test::MakeTexture(device_, 2, 2, texels.data());
  }
  // Changes the texels of the same texture object, so a draw that was held back without regard to
  // the rewrite would come out in the new colour.
  void Fill(IDirect3DTexture9* texture, D3DCOLOR color) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int y = 0; y < 2; ++y) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      row[0] = row[1] = color;
    }
    texture->UnlockRect(0);
  }
  // A quad across the target's height from x0 to x1.
  void Quad(float x0, float x1, D3DCOLOR color, bool userPointer) {
    // These vertices live on the stack, so DrawPrimitiveUP has to take what it needs before Quad
    // returns.
    ScreenVertex v[4] = {{x0, 0, 0.5f, 1, color, 0, 0},
                         {x1, 0, 0.5f, 1, color, 1, 0},
                         {x0, float(kHeight), 0.5f, 1, color, 0, 1},
                         {x1, float(kHeight), 0.5f, 1, color, 1, 1}};
    device_->SetFVF(test::kScreenFvf);
    if (userPointer) {
      ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), D3D_OK);
      return;
    }
    void* bytes = nullptr;
    // Discarding hands over fresh contents for the whole buffer, while draws already issued must
    // keep using the old vertices.
    ASSERT_EQ(quad_->Lock(0, 0, &bytes, D3DLOCK_DISCARD), D3D_OK);
    memcpy(bytes, v, sizeof(v));
    quad_->Unlock();
    device_->SetStreamSource(0, quad_, 0, sizeof(ScreenVertex));
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  }
  // The target's pixels on the middle row, rows top first.
  std::vector<uint32_t> Row() {
    IDirect3DSurface9* copy = nullptr;
    device_->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
    // The copy has the target's size and format, as GetRenderTargetData requires. Its result has
    // to include every draw issued so far, even those still waiting in a batch.
    EXPECT_EQ(device_->GetRenderTargetData(surface_, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    std::vector<uint32_t> row(kWidth);
    memcpy(row.data(), static_cast<uint8_t*>(locked.pBits) + (kHeight / 2) * locked.Pitch, kWidth * 4);
    copy->UnlockRect();
    copy->Release();
    return row;
  }

  IDirect3DTexture9* target_ = nullptr;
  IDirect3DSurface9* surface_ = nullptr;
  IDirect3DVertexBuffer9* quad_ = nullptr;
  IDirect3DTexture9* texture_ = nullptr;
};

// Two quads, the first over x 0..40 and the second over 24..64, read at x
// 10 (the first alone), 28 (both) and 54 (the second alone).
TEST_F(DrawBatchTest, DrawsKeepTheirOrderAndTheStatesOfTheirTime) {
  IDirect3DTexture9* green = Solid(kGreen);
  // The texels are multiplied by the vertex colour, so the two texture cases use white vertices to
  // let the texture show. The last three colours are those expected at x 10, 28 and 54.
  struct Case {
    const char* name;
    D3DCOLOR texels, first, second;
    std::function<void()> between;
    D3DCOLOR left, both, right;
  } cases[] = {
      {"nothing between", kWhite, kRed, kGreen, [] {}, kRed, kGreen, kGreen},
      {"blending turned on",
       kWhite,
       kRed,
       kGreen,
       [this] {
         // Only the second quad may blend. Over the first quad green adds to red and gives yellow,
         // and over the blue clear colour it gives cyan, while x 10 stays plain red.
         device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
         device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
         device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
       },
       kRed, 0xFFFFFF00, 0xFF00FFFF},
      {"texture rewritten", kRed, kWhite, kWhite, [this] { Fill(texture_, kGreen); }, kRed, kGreen, kGreen},
      {"texture changed", kRed, kWhite, kWhite, [&] { device_->SetTexture(0, green); }, kRed, kGreen, kGreen},
      {"target read",
       kWhite,
       kRed,
       kGreen,
       [this] {
         // Reading in the middle must show the first quad already drawn and the second not yet, so
         // x 54 still has the blue clear colour.
         std::vector<uint32_t> row = Row();
         EXPECT_EQ(row[10], kRed) << std::hex << row[10];
         EXPECT_EQ(row[54], kBlue) << std::hex << row[54];
       },
       kRed, kGreen, kGreen},
      {"viewport moved",
       kWhite,
       kRed,
       kGreen,
       [this] {
         // Pretransformed vertices are not shifted by the viewport, only cut by it. The second
         // quad loses x 24 to 31, which leaves red at 28 and green at 54.
         D3DVIEWPORT9 right = {32, 0, kWidth - 32, kHeight, 0.0f, 1.0f};
         device_->SetViewport(&right);
       },
       kRed, kRed, kGreen},
      {"cleared", kWhite, kRed, kGreen, [this] { device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0); },
       0xFF000000, kGreen, kGreen},
  };
  for (bool userPointer : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (userPointer ? ", user pointer" : ", vertex buffer"));
      // The cases share one device, so texels and states are put back first; the rewrite case, for
      // one, leaves the texture green.
      Fill(texture_, c.texels);
      // Setting the target also resets the viewport to its full size. Without that, the viewport
      // case would confine the following clear and quads to the right half.
      device_->SetRenderTarget(0, surface_);
      device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
      device_->SetRenderState(D3DRS_LIGHTING, FALSE);
      device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      device_->SetTexture(0, texture_);
      device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
      device_->BeginScene();
      Quad(0, 40, c.first, userPointer);
      c.between();
      Quad(24, 64, c.second, userPointer);
      device_->EndScene();
      std::vector<uint32_t> row = Row();
      EXPECT_EQ(row[10], c.left) << std::hex << row[10];
      EXPECT_EQ(row[28], c.both) << std::hex << row[28];
      EXPECT_EQ(row[54], c.right) << std::hex << row[54];
    }
  }
  // Drops the device's binding before the textures are released.
  device_->SetTexture(0, nullptr);
  green->Release();
}

}  // namespace
