/*
 * Covers textures that are made by size instead of loaded: render targets, depth surfaces,
 * lockable textures, cubes and volumes. A typical test creates slots, saves the current targets on
 * a small stack, draws into its own, restores the old ones and then samples or saves the result.
 * Pushes and pops have to be paired, because the manager keeps a fixed number of saved targets.
 * Other tests cover slot reuse, the loss and reset of the device, and the calls that must be
 * refused for a given kind of slot.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/TextureManager.h"
#include "tests/engine/render/texture/TextureTestSupport.h"

namespace {

struct TextureTargetsTest : texture_test::TextureDevice {
  // Reuse is off here and in Depth, so two requests of equal size do not end up sharing a slot.
  TextureHandle Target(int size) {
    return textures->CreateTexture(size, size, TextureRenderTarget, D3DFMT_A8R8G8B8, false);
  }
  TextureHandle Depth(int size) {
    return textures->CreateTexture(size, size, TextureDepthStencil, D3DFMT_D24S8, false);
  }

  // Draws into the target a clear of the colour, then goes back to the screen.
  void FillTarget(const TextureHandle& target, const TextureHandle& depth, D3DCOLOR colour) {
    // The push comes before SetRenderTarget because it saves whatever is bound at that moment;
    // afterwards the screen's surfaces would be lost to the pop. A failing ASSERT leaves only this
    // helper, not the test that called it.
    ASSERT_EQ(textures->PushRenderTarget(), 0);
    textures->SetRenderTarget(target, depth, 0);
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
    ASSERT_EQ(textures->PopRenderTarget(), 0);
  }

  // GetRenderTarget adds a reference, which is given back at once. The pointer returned is not
  // owned and serves for comparing; it stays valid while the device keeps the surface bound.
  IDirect3DSurface9* CurrentTarget() {
    IDirect3DSurface9* surface = nullptr;
    Device()->GetRenderTarget(0, &surface);
    if (surface) surface->Release();
    return surface;
  }
  // Follows the same borrowing rule as CurrentTarget. The result is null when no depth surface is
  // bound.
  IDirect3DSurface9* CurrentDepth() {
    IDirect3DSurface9* surface = nullptr;
    Device()->GetDepthStencilSurface(&surface);
    if (surface) surface->Release();
    return surface;
  }

  // Counts the mismatches so that a wrong picture gives one failure instead of one for each pixel.
  // Alpha is masked off, so the expected colour must have a zero top byte. The message reads
  // pixels[0], so the picture may not be empty.
  static void ExpectAll(const std::vector<uint32_t>& pixels, uint32_t colour) {
    int wrong = 0;
    for (uint32_t pixel : pixels) wrong += (pixel & 0xFFFFFF) != colour;
    EXPECT_EQ(wrong, 0) << std::hex << "first pixel " << pixels[0];
  }
};

TEST_F(TextureTargetsTest, ATargetFilledAndStretchedSamplesToItsColour) {
  TextureHandle big = Target(32), depth = Depth(32), small = Target(16);
  ASSERT_GE(big.index, 0);
  ASSERT_GE(depth.index, 0);
  ASSERT_GE(small.index, 0);
  EXPECT_STREQ(big.name, "");
  EXPECT_TRUE(textures->slots[big.index].created);
  FillTarget(big, depth, 0xFF3060A0);
  ExpectAll(Show(big), 0x3060A0);
  ASSERT_EQ(textures->StretchRect(big.index, small.index), D3D_OK);
  ExpectAll(Show(small), 0x3060A0);
  // A colour target cannot be stretched onto a depth surface, and a negative index names no slot.
  // Both are answered with an error code.
  EXPECT_EQ(textures->StretchRect(big.index, depth.index), D3DERR_INVALIDCALL);
  EXPECT_EQ(textures->StretchRect(-1, small.index), D3DERR_INVALIDCALL);
}

TEST_F(TextureTargetsTest, PushAndPopRestoreTheTargetsAndTheViewport) {
  // The screen's surfaces are noted before anything is pushed, to be compared by pointer after the
  // pop.
  IDirect3DSurface9* screen = CurrentTarget();
  IDirect3DSurface9* screenDepth = CurrentDepth();
  TextureHandle target = Target(16), depth = Depth(16);
  ASSERT_EQ(textures->PushRenderTarget(), 0);
  textures->SetRenderTarget(target, depth, 0);
  EXPECT_NE(CurrentTarget(), screen);
  EXPECT_EQ(CurrentDepth(), textures->GetSurface(depth.index, 0));
  // Binding a target also changes the viewport to its size, so the pop has to bring back the
  // screen's width as well as its surfaces.
  EXPECT_EQ(g_RenderDevice.GetViewport().width, 16);
  ASSERT_EQ(textures->PopRenderTarget(), 0);
  EXPECT_EQ(CurrentTarget(), screen);
  EXPECT_EQ(CurrentDepth(), screenDepth);
  EXPECT_EQ(g_RenderDevice.GetViewport().width, int(Width));
  // The top is the index of the last saved entry, so -1 means an empty stack.
  EXPECT_EQ(textures->targetStackTop, -1);
}

TEST_F(TextureTargetsTest, TheStackHoldsFiveAndRefusesMoreOrFewer) {
  EXPECT_EQ(textures->PopRenderTarget(), -1) << "empty";
  // The refused pop must leave the device with a target still bound.
  EXPECT_EQ(CurrentTarget() != nullptr, true);
  for (int i = 0; i < TextureManager::MaxSavedTargets; ++i) EXPECT_EQ(textures->PushRenderTarget(), 0);
  // The stack is full, so this push is refused and the top stays at the last valid index. The five
  // pops further down show that the saved entries survived the refusal.
  EXPECT_EQ(textures->PushRenderTarget(), -1);
  EXPECT_EQ(textures->targetStackTop, TextureManager::MaxSavedTargets - 1);
  EXPECT_NE(TakeLog().find("Render target not saved"), std::string::npos);
  for (int i = 0; i < TextureManager::MaxSavedTargets; ++i) EXPECT_EQ(textures->PopRenderTarget(), 0);
  EXPECT_EQ(textures->PopRenderTarget(), -1);
}

TEST_F(TextureTargetsTest, ReuseSharesASlotOfTheTypeAndSize) {
  TextureHandle target = textures->CreateTexture(32, 32, TextureRenderTarget, D3DFMT_A8R8G8B8, true);
  TextureHandle depth = textures->CreateTexture(64, 64, TextureDepthStencil, D3DFMT_D24S8, true);
  struct Case {
    int width, height;
    TextureType type;
    bool reuse;
    // The slot expected back, or -2 for a new one; -1 is not used for that because it is the index
    // of a failed request.
    int index;
  };
  // A colour target is shared only at exactly its own size. A depth surface also serves smaller
  // requests: 32 x 48 fits into 64 x 64, while 128 x 64 is too wide. The depth requests pass a
  // colour format and still find the D24S8 slot, so the format plays no part in that match.
  const Case cases[] = {
      {32, 32, TextureRenderTarget, true, target.index}, {32, 16, TextureRenderTarget, true, -2},
      {32, 32, TextureRenderTarget, false, -2},          {32, 32, Texture2D, true, -2},
      {64, 64, TextureDepthStencil, true, depth.index},  {32, 48, TextureDepthStencil, true, depth.index},
      {128, 64, TextureDepthStencil, true, -2},
  };
  for (const Case& c : cases) {
    // Taken before the call, because a new slot is appended and its index equals the old count.
    int before = textures->slotCount;
    TextureHandle made = textures->CreateTexture(c.width, c.height, c.type, D3DFMT_A8R8G8B8, c.reuse);
    if (c.index == -2) {
      EXPECT_EQ(made.index, before) << c.width << "x" << c.height << " type " << c.type << ": a new slot";
    } else {
      EXPECT_EQ(made.index, c.index) << c.width << "x" << c.height << " type " << c.type;
    }
  }
  // A released slot is filled again by the next request with reuse.
  textures->ReleaseSlot(depth.index);
  EXPECT_FALSE(textures->IsLoaded(depth));
  EXPECT_EQ(textures->slots[depth.index].depthSurface, nullptr);
  // The 128 x 64 surface made in the loop could hold this request too, but the emptied slot comes
  // earlier in the table and is the one expected.
  TextureHandle again = textures->CreateTexture(64, 64, TextureDepthStencil, D3DFMT_D24S8, true);
  EXPECT_EQ(again.index, depth.index);
  EXPECT_TRUE(textures->IsLoaded(again));
}

TEST_F(TextureTargetsTest, SizesOfNothingAndUnusedTypesMakeNothing) {
  struct Case {
    int width, height;
    TextureType type;
  };
  // Both sides must be greater than zero, and list and volume textures cannot be made by this
  // call. A refused request must not use up a slot, which the count of zero confirms.
  const Case cases[] = {{0, 16, TextureRenderTarget},  {16, 0, Texture2D},
                        {-4, 16, TextureDepthStencil}, {16, 16, TextureIfl},
                        {16, 16, TextureVolume},       {16, 16, static_cast<TextureType>(4)}};
  for (const Case& c : cases) {
    TextureHandle made = textures->CreateTexture(c.width, c.height, c.type, D3DFMT_A8R8G8B8, true);
    EXPECT_EQ(made.index, -1) << c.width << "x" << c.height << " type " << c.type;
  }
  EXPECT_EQ(textures->slotCount, 0);
  // The message prints the type as its number; this line comes from the first case, a render
  // target with no width.
  EXPECT_NE(TakeLog().find("Texture of 0 x 16 and type 3 not created"), std::string::npos);
}

TEST_F(TextureTargetsTest, TheBackBufferIsCopiedMidFrame) {
  TextureHandle target = Target(32);
  BeginFrame(0xFF208040);
  ASSERT_EQ(textures->CopyBackBuffer(target.index), D3D_OK);
  // Blackening the back buffer after the copy ensures that the colour seen at the end comes from
  // the texture and not from what was left on the screen.
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  DrawTextured(target);
  ExpectAll(EndFrame(), 0x208040);
  EXPECT_EQ(textures->CopyBackBuffer(99), D3DERR_INVALIDCALL);
}

// Each quadrant of the texture its own colour.
void FillQuadrants(D3DXVECTOR4* out, const D3DXVECTOR2* texCoord, const D3DXVECTOR2*, void*) {
  // In a 4 x 4 texture the texel centres lie at 0.125, 0.375, 0.625 and 0.875, so two columns and
  // two rows fall on each side of 0.5. Red marks the right half and green the bottom half; the
  // corner where they meet gets blue as well and turns white.
  bool right = texCoord->x > 0.5f, bottom = texCoord->y > 0.5f;
  *out = D3DXVECTOR4(right ? 1.0f : 0.0f, bottom ? 1.0f : 0.0f, right && bottom ? 1.0f : 0.0f, 1.0f);
}

TEST_F(TextureTargetsTest, LockedFilledAndSavedTexturesKeepTheirTexels) {
  TextureHandle dynamic = textures->CreateTexture(4, 4, Texture2D, D3DFMT_A8R8G8B8, false);
  D3DLOCKED_RECT locked = {};
  ASSERT_EQ(textures->LockRect(dynamic.index, &locked, 0), D3D_OK);
  for (int y = 0; y < 4; ++y) {
    // Pitch counts bytes and may be larger than the 16 bytes of four texels, so the row is found
    // on a byte pointer before the cast.
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < 4; ++x) row[x] = y < 2 ? 0xFFFF00FF : 0xFF00FFFF;
  }
  // The texture has to be unlocked before Show can draw with it.
  ASSERT_EQ(textures->UnlockRect(dynamic.index, 0), D3D_OK);
  std::vector<uint32_t> centres = QuadrantCentres(Show(dynamic));
  EXPECT_EQ(centres, (std::vector<uint32_t>{0xFF00FF, 0xFF00FF, 0x00FFFF, 0x00FFFF}));

  TextureHandle filled = textures->CreateTexture(4, 4, Texture2D, D3DFMT_A8R8G8B8, false);
  ASSERT_EQ(textures->Fill(filled.index, FillQuadrants, nullptr), D3D_OK);
  EXPECT_EQ(QuadrantCentres(Show(filled)), (std::vector<uint32_t>{0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF}));

  // Saving and loading again must give the same four colours, which ties SaveToFile to the
  // ordinary loading path.
  ASSERT_EQ(textures->SaveToFile(filled.index, "filled.dds"), D3D_OK);
  TextureHandle loaded = textures->Load("filled.dds", "", true);
  ASSERT_GE(loaded.index, 0);
  EXPECT_EQ(QuadrantCentres(Show(loaded)), (std::vector<uint32_t>{0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF}));

  TextureHandle depth = Depth(8);
  EXPECT_EQ(textures->LockRect(depth.index, &locked, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(textures->UnlockRect(-1, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(textures->SaveToFile(-1, "none.dds"), D3DERR_INVALIDCALL);
}

TEST_F(TextureTargetsTest, SurfacesOfSlots) {
  TextureHandle target = Target(16), depth = Depth(16);
  IDirect3DSurface9* level = textures->GetSurface(target.index, 0);
  ASSERT_NE(level, nullptr);
  D3DSURFACE_DESC desc = {};
  level->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 16u);
  // The surface of a texture level comes with a reference that the caller gives back. The depth
  // surface below is the slot's own pointer and is therefore not released here.
  level->Release();
  EXPECT_EQ(textures->GetSurface(depth.index, 0), textures->slots[depth.index].depthSurface);
  EXPECT_EQ(textures->GetSurface(-1, 0), nullptr);
  EXPECT_EQ(textures->GetSurface(99, 0), nullptr);
  textures->Release(target.index);
  EXPECT_EQ(textures->GetSurface(target.index, 0), nullptr);
}

TEST_F(TextureTargetsTest, CreatedResourcesAreMadeAgainAfterADeviceReset) {
  test::WriteFile("image.bmp",
                  Encode(texture_test::ImageKind::Bmp, texture_test::Solid(4, 0xFF00FF00), 4, 4));
  TextureHandle image = textures->Load("image.bmp", "", true);
  TextureHandle target = Target(32), depth = Depth(32), released = Target(8);
  // Released before the device is lost, to show that the reset rebuilds only what was still held.
  textures->Release(released.index);
  IDirect3DBaseTexture9* imageTexture = textures->slots[image.index].texture;
  // Direct3D 9 needs its default-pool resources gone before a reset, so targets and depth surfaces
  // are dropped here and remade by OnResetDevice under the same indices. The test calls the two
  // handlers itself, in that order, with no reset of the device between them.
  textures->OnLostDevice();
  EXPECT_FALSE(textures->IsLoaded(target));
  EXPECT_FALSE(textures->IsLoaded(depth));
  EXPECT_EQ(textures->slots[target.index].texture, nullptr);
  EXPECT_EQ(textures->slots[depth.index].depthSurface, nullptr);
  EXPECT_TRUE(textures->IsLoaded(image)) << "managed images survive";
  textures->OnResetDevice();
  EXPECT_TRUE(textures->IsLoaded(target));
  EXPECT_TRUE(textures->IsLoaded(depth));
  EXPECT_FALSE(textures->IsLoaded(released)) << "what the caller released stays released";
  // The same pointer as before proves that the image was kept, not loaded anew.
  EXPECT_EQ(textures->slots[image.index].texture, imageTexture);
  // Drawing through the old handles shows that the remade surfaces work together, beyond merely
  // being present.
  FillTarget(target, depth, 0xFF102030);
  ExpectAll(Show(target), 0x102030);
  textures->ReleaseAll();
  for (const TextureHandle& handle : {image, target, depth}) EXPECT_FALSE(textures->IsLoaded(handle));
}

}  // namespace

namespace {

struct CubeAndVolumeTest : texture_test::TextureDevice {
  // The A8R8G8B8 texels of a saved DDS file after its 128-byte header.
  static std::vector<uint32_t> SavedTexels(const std::string& path) {
    std::string file = test::ReadFile(path);
    // The size is tested first because the subtraction is unsigned and would wrap for a file
    // shorter than the header; such a file gives an empty vector.
    std::vector<uint32_t> texels(file.size() > 128 ? (file.size() - 128) / 4 : 0);
    if (!texels.empty()) memcpy(texels.data(), file.data() + 128, texels.size() * 4);
    return texels;
  }
};

TEST_F(CubeAndVolumeTest, LoadedCubesAndVolumesKeepTheirKind) {
  const uint32_t faces[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
  std::vector<uint32_t> cube, volume;
  for (uint32_t face : faces) {
    std::vector<uint32_t> texels = texture_test::Solid(4, face);
    cube.insert(cube.end(), texels.begin(), texels.end());
  }
  // A 4 x 4 slice has 16 texels, so the volume is the first two faces stacked: one red slice and
  // one green.
  volume.assign(cube.begin(), cube.begin() + 16 * 2);
  test::WriteFile("sky.dds", texture_test::Dds(cube, 4, 4, texture_test::DdsCubeFaces));
  test::WriteFile("fog.dds", texture_test::Dds(volume, 4, 4, texture_test::DdsVolume, 2));
  struct Case {
    const char* name;
    TextureType type;
    D3DRESOURCETYPE resource;
  };
  const Case cases[] = {{"sky.dds", TextureCube, D3DRTYPE_CUBETEXTURE},
                        {"fog.dds", TextureVolume, D3DRTYPE_VOLUMETEXTURE}};
  for (const Case& c : cases) {
    std::string file = test::ReadFile(c.name);
    TextureHandle loose = textures->Load(c.name, "", true);
    TextureHandle memory =
        textures->LoadFromMemoryAuto(file.data(), static_cast<UINT>(file.size()), c.name, "Memory/", true);
    for (const TextureHandle& handle : {loose, memory}) {
      ASSERT_GE(handle.index, 0) << c.name;
      EXPECT_EQ(textures->slots[handle.index].type, c.type) << c.name;
      // The slot's own type and the type Direct3D reports are checked separately, since the calls
      // below depend on the kind of texture.
      EXPECT_EQ(textures->slots[handle.index].texture->GetType(), c.resource) << c.name;
      D3DLOCKED_RECT locked = {};
      EXPECT_EQ(textures->LockRect(handle.index, &locked, 0), D3DERR_INVALIDCALL) << "not a 2D texture";
      EXPECT_EQ(textures->StretchRect(handle.index, handle.index), D3DERR_INVALIDCALL);
    }
  }
  TextureHandle sky = textures->Load("sky.dds", "", true);
  // For a cube the second argument picks the face, and the surface has to be released by the
  // caller, as with a texture level.
  IDirect3DSurface9* face = textures->GetSurface(sky.index, 3);
  ASSERT_NE(face, nullptr);
  face->Release();
  EXPECT_EQ(textures->GetSurface(textures->Load("fog.dds", "", true).index, 0), nullptr)
      << "volumes have none";
  ASSERT_EQ(textures->SaveToFile(textures->Load("fog.dds", "", true).index, "fog-saved.dds"), D3D_OK);
  // Equality covers the length too: two slices of 16 texels and no smaller levels after them.
  EXPECT_EQ(SavedTexels("fog-saved.dds"), volume);
}

TEST_F(CubeAndVolumeTest, EachFaceOfACubeTargetIsDrawnAndSaved) {
  TextureHandle cube = textures->CreateTexture(8, 8, TextureCubeRenderTarget, D3DFMT_A8R8G8B8, false);
  TextureHandle depth = textures->CreateTexture(8, 8, TextureDepthStencil, D3DFMT_A8R8G8B8, false);
  ASSERT_GE(cube.index, 0);
  // One push is enough for all six faces, as each SetRenderTarget replaces the one before and the
  // single pop returns to the screen.
  ASSERT_EQ(textures->PushRenderTarget(), 0);
  for (UINT face = 0; face < 6; ++face) {
    textures->SetRenderTarget(cube, depth, face);
    // The face number times 40 goes into the blue byte, giving 0, 40, 80 and so on up to 200. That
    // stays below 256, so each face has a colour of its own.
    g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u | (face * 40), 1.0f, 0);
  }
  ASSERT_EQ(textures->PopRenderTarget(), 0);
  ASSERT_EQ(textures->SaveToFile(cube.index, "cube.dds"), D3D_OK);
  std::vector<uint32_t> texels = SavedTexels("cube.dds");
  // Six faces of 8 x 8 texels, so the saved file has just one level for each face.
  ASSERT_EQ(texels.size(), 6u * 64u);
  // Faces lie one after another in the file, 64 texels apart. Texel 27 is row 3, column 3, close
  // to the middle of the face.
  for (UINT face = 0; face < 6; ++face)
    EXPECT_EQ(texels[face * 64 + 27] & 0xFFFFFF, face * 40) << "face " << face;
}

}  // namespace
