// Cube and volume textures bound with SetTexture are sampled by the
// fixed-function pipeline with three texture coordinates: each cube face and
// each volume slice, lock-filled with its own colour, is read where it
// should be; camera-space reflection texgen picks the face it points at.
#include <cstring>

#include "DeviceTestSupport.h"

namespace {

// Indexed by the D3DCUBEMAP_FACES order: +X, -X, +Y, -Y, +Z, -Z. The first four also colour the
// volume slices. The colours all differ, so a read from the wrong face or slice cannot pass.
const D3DCOLOR kFaces[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};

// The field order must follow kVolumeFvf, because an FVF fixes the layout: position with rhw, then
// diffuse, then the coordinates.
struct VolumeVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v, w;
};
// D3DFVF_TEX1 alone means two floats per coordinate set; the size flag makes set 0 three floats
// wide, so that w is read too.
const DWORD kVolumeFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);

class CubeVolumeSamplingTest : public test::TexelSamplingTest {
 protected:
  // A quad over (x0, 0)-(x1, 8) whose every vertex carries the coordinate (u, v, w).
  void DrawCoordinateQuad(float x0, float x1, float u, float v, float w) {
    // Strip order, clockwise on screen, so default culling keeps both triangles. With equal
    // coordinates at all four corners, interpolation changes nothing and the whole tile samples
    // one point.
    VolumeVertex quad[4] = {{x0, 0, 0.5f, 1, 0xFFFFFFFF, u, v, w},
                            {x1, 0, 0.5f, 1, 0xFFFFFFFF, u, v, w},
                            {x0, 8, 0.5f, 1, 0xFFFFFFFF, u, v, w},
                            {x1, 8, 0.5f, 1, 0xFFFFFFFF, u, v, w}};
    device_->SetFVF(kVolumeFvf);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(VolumeVertex)), D3D_OK);
  }
};

// The caller owns the returned cube and must release it. Checks are EXPECT because ASSERT cannot
// be used in a function that returns a value.
IDirect3DCubeTexture9* FilledCube(IDirect3DDevice9* device) {
  IDirect3DCubeTexture9* cube = nullptr;
  EXPECT_EQ(device->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
  for (UINT face = 0; face < 6; ++face) {
    D3DLOCKED_RECT locked;
    EXPECT_EQ(cube->LockRect(D3DCUBEMAP_FACES(face), 0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 4; ++y) {
      // Pitch is in bytes and may exceed the 16 bytes of four texels, so rows are stepped in bytes
      // before the cast.
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (UINT x = 0; x < 4; ++x) row[x] = kFaces[face];
    }
    cube->UnlockRect(D3DCUBEMAP_FACES(face), 0);
  }
  return cube;
}

TEST_F(CubeVolumeSamplingTest, EachCubeFaceIsReadAlongItsAxis) {
  // The component of size 1 picks the face, and the rows follow the order of kFaces. The smaller
  // components keep the point inside that face: (1, 0.1, 0.2) reads +X at u = (1 - 0.2) / 2 = 0.4
  // and v = (1 - 0.1) / 2 = 0.45.
  const float directions[6][3] = {{1, 0.1f, 0.2f},  {-1, 0.1f, 0.2f}, {0.1f, 1, 0.2f},
                                  {0.1f, -1, 0.2f}, {0.1f, 0.2f, 1},  {0.1f, 0.2f, -1}};
  IDirect3DCubeTexture9* cube = FilledCube(device_);
  device_->SetTexture(0, cube);
  device_->BeginScene();
  for (int face = 0; face < 6; ++face) {
    const float* d = directions[face];
    DrawCoordinateQuad(float(face * 8), float(face * 8 + 8), d[0], d[1], d[2]);
  }
  device_->EndScene();
  // A bound texture is also referenced by the device, so it is unbound before the test gives up
  // its own reference.
  device_->SetTexture(0, nullptr);
  std::vector<uint32_t> image = PresentAndRead();
  // Reads the middle of each 8-pixel tile, away from its edges: face 2 covers x 16 to 24 and is
  // read at x = 20.
  for (UINT face = 0; face < 6; ++face) EXPECT_EQ(At(image, face * 8 + 4, 4), kFaces[face]) << face;
  cube->Release();
}

TEST_F(CubeVolumeSamplingTest, EachVolumeSliceIsReadAtItsDepth) {
  IDirect3DVolumeTexture9* volume = nullptr;
  ASSERT_EQ(device_->CreateVolumeTexture(2, 2, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &volume, nullptr),
            D3D_OK);
  D3DLOCKED_BOX locked;
  ASSERT_EQ(volume->LockBox(0, &locked, nullptr, 0), D3D_OK);
  for (UINT slice = 0; slice < 4; ++slice) {
    for (UINT y = 0; y < 2; ++y) {
      // Both pitches are byte counts: SlicePitch steps between slices and RowPitch between rows
      // within one.
      uint8_t* row = static_cast<uint8_t*>(locked.pBits) + slice * locked.SlicePitch + y * locked.RowPitch;
      for (UINT x = 0; x < 2; ++x) memcpy(row + x * 4, &kFaces[slice], 4);
    }
  }
  volume->UnlockBox(0);
  device_->SetTexture(0, volume);
  device_->BeginScene();
  // The half aims w at the middle of a slice, not at the border between two: slice 1 gives 1.5 / 4
  // = 0.375. The 0.5 in u and v falls between texels, which is harmless as a slice has one colour.
  for (int slice = 0; slice < 4; ++slice)
    DrawCoordinateQuad(float(slice * 8), float(slice * 8 + 8), 0.5f, 0.5f, (float(slice) + 0.5f) / 4.0f);
  device_->EndScene();
  device_->SetTexture(0, nullptr);
  std::vector<uint32_t> image = PresentAndRead();
  for (UINT slice = 0; slice < 4; ++slice) EXPECT_EQ(At(image, slice * 8 + 4, 4), kFaces[slice]) << slice;
  volume->Release();
}

TEST_F(CubeVolumeSamplingTest, VolumeSubBoxLockAddressesOneSlice) {
  IDirect3DVolumeTexture9* volume = nullptr;
  ASSERT_EQ(device_->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_L8, D3DPOOL_MANAGED, &volume, nullptr),
            D3D_OK);
  // A texel written through the box lands at the box's corner of the level.
  D3DLOCKED_BOX whole, part;
  // D3DBOX lists left, top, right, bottom, front, back, with the far ends exclusive. This box
  // covers x 1 to 2, y 2 to 3 and slice 2 alone, so its corner is texel (1, 2, 2).
  D3DBOX box = {1, 2, 3, 4, 2, 3};
  ASSERT_EQ(volume->LockBox(0, &part, &box, 0), D3D_OK);
  *static_cast<uint8_t*>(part.pBits) = 0x5A;
  volume->UnlockBox(0);
  ASSERT_EQ(volume->LockBox(0, &whole, nullptr, D3DLOCK_READONLY), D3D_OK);
  const uint8_t* level = static_cast<const uint8_t*>(whole.pBits);
  // L8 takes one byte per texel, so the x offset is added directly to the slice and row offsets.
  EXPECT_EQ(level[2 * whole.SlicePitch + 2 * whole.RowPitch + 1], 0x5A);
  // The neighbour at x = 0 lies just outside the box and would hold the value if the lock ignored
  // the left edge.
  EXPECT_EQ(level[2 * whole.SlicePitch + 2 * whole.RowPitch], 0);
  volume->UnlockBox(0);
  // Back is 5 in a volume only 4 slices deep. The refused lock must leave the level unlocked,
  // which the failing UnlockBox then confirms.
  D3DBOX outside = {0, 0, 4, 4, 3, 5};
  EXPECT_EQ(volume->LockBox(0, &part, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(volume->UnlockBox(0), D3DERR_INVALIDCALL);
  volume->Release();
}

// A camera-facing quad with normals (0, 0, -1): the reflection of the view
// ray straight back along -Z reads the -Z face.
TEST_F(CubeVolumeSamplingTest, ReflectionTexgenReadsTheFaceBehindTheViewer) {
  IDirect3DCubeTexture9* cube = FilledCube(device_);
  device_->SetTexture(0, cube);
  // The coordinates come from the reflection vector instead of the vertices, and D3DTTFF_COUNT3
  // below keeps all three components. For view ray E = (0, 0, 1) and normal N = (0, 0, -1), E -
  // 2(E.N)N = (0, 0, -1), which selects the -Z face.
  device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
  device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3);
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->BeginScene();
  DrawFacingQuad(10.0f, 0xFFFFFFFF);
  device_->EndScene();
  device_->SetTexture(0, nullptr);
  std::vector<uint32_t> image = PresentAndRead();
  // At the centre of the target the view ray runs almost exactly along +Z, so the reflection
  // points squarely at the face.
  EXPECT_EQ(At(image, kWidth / 2, kHeight / 2), kFaces[D3DCUBEMAP_FACE_NEGATIVE_Z]);
  cube->Release();
}

}  // namespace
