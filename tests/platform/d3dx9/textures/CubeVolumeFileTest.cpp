// Cube and volume textures through D3DX: DDS cube maps and volumes load with
// every face and slice in place, 2D files fill them, saved textures and
// volumes load back the same, and damaged files give an error and no texture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DdsBuilder.h"
#include "platform/d3dx9/D3DX9Tex.h"
#include "platform/d3dx9/DdsReader.h"

namespace {

using test::BuildDds;
using test::Repeat;

// Opaque and distinct, so a swapped or repeated face or slice shows up as a wrong colour. The
// index is the face number in a cube and the slice number in a volume, which uses the first four.
const uint32_t kColours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};

// Takes the first vector by value, so the caller's copy stays as it was.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A 4 x 4 cube, one colour per face (two levels: 4 x 4 and 2 x 2 shades).
std::vector<uint8_t> CubeFile(UINT levels) {
  // In a DDS cube each face is followed by its own smaller levels before the next face starts.
  // With two levels a face is 64 + 16 = 80 bytes, and the whole cube 480. Storing all large levels
  // first would put the wrong bytes in every face but the first.
  std::vector<uint8_t> data;
  for (uint32_t colour : kColours) {
    data = Join(data, Repeat(colour, 4, 16));
    // Halves the colour channels and keeps alpha, so 0xFFFF0000 becomes 0xFF7F0000 and the second
    // level can't be mistaken for the first.
    if (levels > 1) data = Join(data, Repeat(colour & 0xFF7F7F7Fu, 4, 4));
  }
  return BuildDds({4, 4, levels, test::kDdsArgb, test::kDdsCube}, data);
}

// A 2 x 2 x 4 volume, one colour per slice.
std::vector<uint8_t> VolumeFile() {
  // Slices follow one another, each 2 x 2 texels of 4 bytes, for 64 bytes of data in all.
  std::vector<uint8_t> data;
  for (int slice = 0; slice < 4; ++slice) data = Join(data, Repeat(kColours[slice], 4, 4));
  return BuildDds({2, 2, 1, test::kDdsArgb, test::kDdsVolume, 4}, data);
}

// Gives each test its own device and a path for saved files. The load helpers pass zeros for the
// sizes and level count, so the size comes from the file and D3DX makes a full mip chain.
class CubeVolumeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be set before SDL starts its video, since SDL reads the variable at that moment. It
    // lets the tests run without a display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = 16;
    parameters.BackBufferHeight = 16;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.Windowed = TRUE;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                                 &device_),
              D3D_OK);
    // One fixed name, so every save in a test replaces the file of the save before it.
    path_ = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/saved.dds";
  }
  // Runs even when SetUp stopped at a failed assertion, hence the null checks. The device goes
  // before the object that created it.
  void TearDown() override {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
  }

  // The output pointer is cleared before the call, so a refused file can be checked for having
  // produced no texture.
  HRESULT LoadCube(const std::vector<uint8_t>& file, IDirect3DCubeTexture9** cube,
                   D3DXIMAGE_INFO* info = nullptr) {
    *cube = nullptr;
    return D3DXCreateCubeTextureFromFileInMemoryEx(device_, file.data(), UINT(file.size()), 0, 0, 0,
                                                   D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 0, info, nullptr, cube);
  }
  // Works as LoadCube does, with one more zero for the depth.
  HRESULT LoadVolume(const std::vector<uint8_t>& file, IDirect3DVolumeTexture9** volume,
                     D3DXIMAGE_INFO* info = nullptr) {
    *volume = nullptr;
    return D3DXCreateVolumeTextureFromFileInMemoryEx(device_, file.data(), UINT(file.size()), 0, 0, 0, 0, 0,
                                                     D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                     D3DX_DEFAULT, 0, info, nullptr, volume);
  }
  // Returns an empty vector when the file can't be opened. That has already been recorded as a
  // failure, and the load that follows then fails on the empty data.
  std::vector<uint8_t> SavedFile() {
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path_.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (!f) return bytes;
    // An int and not a char, so that a 0xFF byte stays different from EOF. The saved colours are
    // full of 0xFF, and a char could end the reading at the first of them.
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    fclose(f);
    return bytes;
  }

  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  std::string path_;
};

// Reads the texel in column 1 of row 1. The level must be at least 2 x 2, which level 1 of a 4 x 4
// face just meets.
uint32_t FaceTexel(IDirect3DCubeTexture9* cube, UINT face, UINT level) {
  D3DLOCKED_RECT locked;
  EXPECT_EQ(cube->LockRect(D3DCUBEMAP_FACES(face), level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  uint32_t texel;
  // Rows are found through the pitch, as a locked row may be longer than its texels.
  memcpy(&texel, static_cast<uint8_t*>(locked.pBits) + locked.Pitch + 4, 4);
  cube->UnlockRect(D3DCUBEMAP_FACES(face), level);
  return texel;
}

// Reads the first texel of row 1 in the given slice, so the volume has to be at least two rows
// high. Both pitches come from the lock.
uint32_t SliceTexel(IDirect3DVolumeTexture9* volume, UINT slice) {
  D3DLOCKED_BOX locked;
  EXPECT_EQ(volume->LockBox(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  uint32_t texel;
  memcpy(&texel, static_cast<uint8_t*>(locked.pBits) + slice * locked.SlicePitch + locked.RowPitch, 4);
  volume->UnlockBox(0);
  return texel;
}

// Reads the resource type both from the load and from the header alone, then checks each face at
// both levels stored in the file.
TEST_F(CubeVolumeFileTest, CubeFileLoadsEveryFaceAndLevel) {
  IDirect3DCubeTexture9* cube = nullptr;
  D3DXIMAGE_INFO info = {};
  std::vector<uint8_t> file = CubeFile(2);
  ASSERT_EQ(LoadCube(file, &cube, &info), D3D_OK);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_CUBETEXTURE);
  D3DXIMAGE_INFO header = {};
  ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(file.data(), UINT(file.size()), &header), D3D_OK);
  EXPECT_EQ(header.ResourceType, D3DRTYPE_CUBETEXTURE);
  // The file stores two levels, but a full chain for 4 x 4 is 4, 2 and 1, so the third is
  // generated while loading.
  EXPECT_EQ(cube->GetLevelCount(), 3u);
  for (UINT face = 0; face < 6; ++face) {
    EXPECT_EQ(FaceTexel(cube, face, 0), kColours[face]) << face;
    EXPECT_EQ(FaceTexel(cube, face, 1), kColours[face] & 0xFF7F7F7Fu) << face;
  }
  cube->Release();
}

// Depth is checked both in the image info and on the created texture, since a texture could be
// made with another depth than the file states.
TEST_F(CubeVolumeFileTest, VolumeFileLoadsEverySlice) {
  IDirect3DVolumeTexture9* volume = nullptr;
  D3DXIMAGE_INFO info = {};
  ASSERT_EQ(LoadVolume(VolumeFile(), &volume, &info), D3D_OK);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_VOLUMETEXTURE);
  EXPECT_EQ(info.Depth, 4u);
  D3DVOLUME_DESC desc;
  ASSERT_EQ(volume->GetLevelDesc(0, &desc), D3D_OK);
  EXPECT_EQ(desc.Depth, 4u);
  for (UINT slice = 0; slice < 4; ++slice) EXPECT_EQ(SliceTexel(volume, slice), kColours[slice]) << slice;
  volume->Release();
}

TEST_F(CubeVolumeFileTest, TwoDimensionalFileFillsEveryFace) {
  IDirect3DCubeTexture9* cube = nullptr;
  // A plain 2D file of one colour: a face left unfilled would not show blue.
  ASSERT_EQ(LoadCube(BuildDds({4, 4, 1, test::kDdsArgb}, Repeat(kColours[2], 4, 16)), &cube), D3D_OK);
  for (UINT face = 0; face < 6; ++face) EXPECT_EQ(FaceTexel(cube, face, 0), kColours[2]) << face;
  cube->Release();
}

// The two cases reach the saver by different routes: a render target in the default pool is filled
// by clearing and can't be locked here, while a managed cube is written through a lock.
TEST_F(CubeVolumeFileTest, SavedCubeLoadsBackFaceByFace) {
  struct Case {
    const char* name;
    DWORD usage;
    D3DPOOL pool;
  } cases[] = {{"render target", D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT}, {"lockable", 0, D3DPOOL_MANAGED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IDirect3DCubeTexture9* source = nullptr;
    ASSERT_EQ(D3DXCreateCubeTexture(device_, 4, 1, c.usage, D3DFMT_A8R8G8B8, c.pool, &source), D3D_OK);
    for (UINT face = 0; face < 6; ++face) {
      if (c.usage) {
        IDirect3DSurface9* surface = nullptr;
        // Hands out a reference of its own, which is released once the face has been cleared.
        ASSERT_EQ(source->GetCubeMapSurface(D3DCUBEMAP_FACES(face), 0, &surface), D3D_OK);
        device_->SetRenderTarget(0, surface);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kColours[face], 1.0f, 0);
        surface->Release();
      } else {
        D3DLOCKED_RECT locked;
        ASSERT_EQ(source->LockRect(D3DCUBEMAP_FACES(face), 0, &locked, nullptr, 0), D3D_OK);
        // Written row by row because the pitch may exceed the 16 bytes that four texels take.
        for (int y = 0; y < 4; ++y) {
          for (int x = 0; x < 4; ++x)
            memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, &kColours[face], 4);
        }
        source->UnlockRect(D3DCUBEMAP_FACES(face), 0);
      }
    }
    ASSERT_EQ(D3DXSaveTextureToFile(path_.c_str(), D3DXIFF_DDS, source, nullptr), D3D_OK);
    // The source is gone before the file is read, so the colours checked below come from the saved
    // bytes.
    source->Release();
    IDirect3DCubeTexture9* loaded = nullptr;
    ASSERT_EQ(LoadCube(SavedFile(), &loaded), D3D_OK);
    for (UINT face = 0; face < 6; ++face) EXPECT_EQ(FaceTexel(loaded, face, 0), kColours[face]) << face;
    loaded->Release();
  }
}

// Saves the same content once through the texture and once through its top level, and expects both
// files to load with the same slices.
TEST_F(CubeVolumeFileTest, SavedVolumeLoadsBackSliceBySlice) {
  IDirect3DVolumeTexture9* source = nullptr;
  ASSERT_EQ(LoadVolume(VolumeFile(), &source), D3D_OK);
  IDirect3DVolume9* top = nullptr;
  ASSERT_EQ(source->GetVolumeLevel(0, &top), D3D_OK);
  const char* ways[] = {"texture", "volume"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    // Comparing pointers is enough here, as the loop variable is a copy of the array's own
    // element.
    HRESULT saved = way == ways[0] ? D3DXSaveTextureToFile(path_.c_str(), D3DXIFF_DDS, source, nullptr)
                                   : D3DXSaveVolumeToFile(path_.c_str(), D3DXIFF_DDS, top, nullptr, nullptr);
    ASSERT_EQ(saved, D3D_OK);
    IDirect3DVolumeTexture9* loaded = nullptr;
    ASSERT_EQ(LoadVolume(SavedFile(), &loaded), D3D_OK);
    for (UINT slice = 0; slice < 4; ++slice) EXPECT_EQ(SliceTexel(loaded, slice), kColours[slice]) << slice;
    loaded->Release();
  }
  // Left, top, right, bottom, front, back: a box of one texel. Saving part of a volume is expected
  // to be refused.
  D3DBOX box = {0, 0, 1, 1, 0, 1};
  EXPECT_EQ(D3DXSaveVolumeToFile(path_.c_str(), D3DXIFF_DDS, top, nullptr, &box), D3DERR_INVALIDCALL);
  // A BMP holds a flat image and has no place for slices.
  EXPECT_EQ(D3DXSaveVolumeToFile(path_.c_str(), D3DXIFF_BMP, top, nullptr, nullptr), D3DERR_INVALIDCALL);
  top->Release();
  source->Release();
}

// Overwrites four existing bytes, lowest first. Offsets count from the start of the file,
// including the 4-byte magic: height is at 12, width at 16, depth at 24 and the cube and volume
// flags at 112.
void Patch(std::vector<uint8_t>* file, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) (*file)[offset + i] = uint8_t(value >> (8 * i));
}

TEST_F(CubeVolumeFileTest, DamagedCubeAndVolumeFilesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    // The damage is a plain function, which lambdas without captures convert to. Value 0xBE00 is
    // the cube mask with one face bit cleared, and 0x20FE00 sets cube and volume together. Depth 5
    // asks for 80 bytes where the file has 64.
    void (*damage)(std::vector<uint8_t>*);
  } cases[] = {
      {"cube one byte short", CubeFile(1), [](std::vector<uint8_t>* f) { f->pop_back(); }},
      {"cube missing a face", CubeFile(1), [](std::vector<uint8_t>* f) { Patch(f, 112, 0xBE00); }},
      {"cube not square", CubeFile(1), [](std::vector<uint8_t>* f) { Patch(f, 12, 2); }},
      {"cube and volume at once", CubeFile(1), [](std::vector<uint8_t>* f) { Patch(f, 112, 0x20FE00); }},
      {"volume depth 0", VolumeFile(), [](std::vector<uint8_t>* f) { Patch(f, 24, 0); }},
      {"volume deeper than its data", VolumeFile(), [](std::vector<uint8_t>* f) { Patch(f, 24, 5); }},
      {"volume deeper than 4096", VolumeFile(), [](std::vector<uint8_t>* f) { Patch(f, 24, 0x10000); }},
      {"header cut short", VolumeFile(), [](std::vector<uint8_t>* f) { f->resize(100); }},
  };
  // Not const, because the damage is done to the case's own copy of the file.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage(&c.file);
    IDirect3DCubeTexture9* cube = nullptr;
    IDirect3DVolumeTexture9* volume = nullptr;
    D3DXIMAGE_INFO info;
    // Each damaged file goes through the info call and both loaders, and all three have to report
    // invalid data, whichever kind of texture the file claimed to be.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(c.file.data(), UINT(c.file.size()), &info),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(LoadCube(c.file, &cube), D3DXERR_INVALIDDATA);
    EXPECT_EQ(LoadVolume(c.file, &volume), D3DXERR_INVALIDDATA);
    EXPECT_TRUE(!cube && !volume);
  }
}

TEST_F(CubeVolumeFileTest, VolumeBeyondTheDeviceExtentIsRefused) {
  // One byte per texel, so 300 slices of 1 x 1 need 300 bytes and the file itself is valid.
  std::vector<uint8_t> file = BuildDds({1, 1, 1, test::kDdsL8, test::kDdsVolume, 300}, Repeat(7, 1, 300));
  IDirect3DVolumeTexture9* volume = nullptr;
  // The NONPOW2 sizes keep D3DX from rounding 300 up to a power of two, so the depth below results
  // from the device's limit alone.
  EXPECT_EQ(D3DXCreateVolumeTextureFromFileInMemoryEx(
                device_, file.data(), UINT(file.size()), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2,
                D3DX_DEFAULT_NONPOW2, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                nullptr, nullptr, &volume),
            D3D_OK);
  D3DVOLUME_DESC desc;
  ASSERT_NE(volume, nullptr);
  volume->GetLevelDesc(0, &desc);
  // The depth is held to the device's extent, like sizes to MaxTextureWidth.
  EXPECT_EQ(desc.Depth, 256u);
  volume->Release();
  IDirect3DVolumeTexture9* direct = nullptr;
  // The device itself doesn't reduce a depth: asked directly for 300 slices it refuses, where
  // loading from a file settles for 256.
  EXPECT_EQ(device_->CreateVolumeTexture(1, 1, 300, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, &direct, nullptr),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(direct, nullptr);
}

}  // namespace
