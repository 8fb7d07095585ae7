// Lockable textures: what a lock writes is what a later lock reads and what
// a draw samples, whether the texels were written once (a loaded picture,
// then held by OpenGL alone) or are written again and again; a texture never
// locked samples as zeros.
#include <cstring>

#include "DeviceTestSupport.h"

namespace {

class TextureStorageTest : public test::TexelSamplingTest {
 protected:
  // The texture over the whole back buffer; the colour drawn at its centre.
  uint32_t DrawnColour(IDirect3DTexture9* texture) {
    device_->SetTexture(0, texture);
    device_->BeginScene();
    DrawScreenQuad(0, 0, float(kWidth), float(kHeight), 0xFFFFFFFF);
    device_->EndScene();
    device_->SetTexture(0, nullptr);
    return At(PresentAndRead(), kWidth / 2, kHeight / 2);
  }
  static void Fill(IDirect3DTexture9* texture, D3DCOLOR colour) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (int i = 0; i < 4; ++i) static_cast<uint32_t*>(locked.pBits)[i] = colour;
    texture->UnlockRect(0);
  }
};

// Level bytes as a lock shows them, rows packed.
std::vector<uint8_t> LockedBytes(IDirect3DTexture9* texture, UINT level, UINT rowBytes, UINT rows) {
  D3DLOCKED_RECT locked;
  std::vector<uint8_t> bytes;
  if (texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return bytes;
  for (UINT y = 0; y < rows; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch;
    bytes.insert(bytes.end(), row, row + rowBytes);
  }
  texture->UnlockRect(level);
  return bytes;
}

TEST_F(TextureStorageTest, TexelsWrittenOnceReadBackInEveryLevelAndFormat) {
  struct Case {
    D3DFORMAT format;
    UINT texelBytes;
  } cases[] = {{D3DFMT_A8R8G8B8, 4}, {D3DFMT_L8, 1}, {D3DFMT_A8L8, 2}, {D3DFMT_R5G6B5, 2}};
  const UINT width = 5, height = 3;  // odd rows: no padding may creep in
  for (const Case& c : cases) {
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(width, height, 2, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    std::vector<uint8_t> written[2];
    for (UINT level = 0; level < 2; ++level) {
      UINT w = width >> level, h = height >> level;
      D3DLOCKED_RECT locked;
      ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
      for (UINT y = 0; y < h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch;
        for (UINT i = 0; i < w * c.texelBytes; ++i) row[i] = uint8_t(level * 100 + y * 17 + i * 3 + 1);
        written[level].insert(written[level].end(), row, row + w * c.texelBytes);
      }
      texture->UnlockRect(level);
    }
    for (UINT level = 0; level < 2; ++level) {
      EXPECT_EQ(LockedBytes(texture, level, (width >> level) * c.texelBytes, height >> level), written[level])
          << "format " << c.format << " level " << level;
    }
    texture->Release();
  }
}

TEST_F(TextureStorageTest, EveryUpdateIsWhatTheNextDrawSamples) {
  IDirect3DTexture9* texture = nullptr;
  ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
  EXPECT_EQ(DrawnColour(texture), 0xFF000000u) << "never locked: black, shown opaque";
  for (D3DCOLOR colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u}) {
    Fill(texture, colour);
    EXPECT_EQ(DrawnColour(texture), colour);
  }
  // A lock that discards leaves what it writes, and a read-only one changes nothing.
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
  for (int i = 0; i < 4; ++i) static_cast<uint32_t*>(locked.pBits)[i] = 0xFF00FFFF;
  texture->UnlockRect(0);
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  texture->UnlockRect(0);
  EXPECT_EQ(DrawnColour(texture), 0xFF00FFFFu);
  texture->Release();
}

}  // namespace
