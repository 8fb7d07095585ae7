// A device on SDL's offscreen driver with a small back buffer, and helpers
// to draw quads and read the presented image back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "tests/support/device/LayerDevice.h"

namespace test {

// XYZRHW | DIFFUSE | TEX1
struct ScreenVertex {
  float x, y, z, rhw;
  D3DCOLOR color;
  float u, v;
};
const DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// XYZ | NORMAL | DIFFUSE | TEX1
struct MeshVertex {
  float x, y, z;
  float nx, ny, nz;
  D3DCOLOR color;
  float u, v;
};
const DWORD kMeshFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Presents the back buffer (the driver's own first-flush state kept out of the leak check).
HRESULT Present(IDirect3DDevice9* device);
// Presents, then returns the presented image as A8R8G8B8, rows top first.
std::vector<uint32_t> PresentAndRead(IDirect3DDevice9* device, UINT width, UINT height);
// A left-handed perspective projection (90 degree field of view).
D3DMATRIX Perspective(float aspect, float nearZ, float farZ);
// A 2D texture filled with texels (A8R8G8B8, rows top first).
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, UINT width, UINT height, const uint32_t* texels);

class DeviceTest : public ::testing::Test {
 public:
  static constexpr UINT kWidth = 64;
  static constexpr UINT kHeight = 48;

 protected:
  void SetUp() override;
  void TearDown() override;

  // Fills (x0, y0)-(x1, y1) in screen coordinates as a two-triangle strip.
  void DrawScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR color, float z = 0.5f);
  // A camera-facing quad at distance `z` covering the view, with identity
  // world and view and a 90 degree projection.
  void DrawFacingQuad(float z, D3DCOLOR color);
  std::vector<uint32_t> PresentAndRead() { return test::PresentAndRead(device_, kWidth, kHeight); }
  std::vector<uint32_t> ReadBackBuffer();
  uint32_t At(const std::vector<uint32_t>& image, UINT x, UINT y) const { return image[y * kWidth + x]; }

  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
};

// A device that draws without depth and samples stage 0 texel for texel.
class TexelSamplingTest : public DeviceTest {
 protected:
  void SetUp() override;
};

// Channel c (0 blue, 1 green, 2 red, 3 alpha) of a D3DCOLOR.
inline int Channel(uint32_t color, int c) { return int((color >> (c * 8)) & 0xFF); }
// Whether every colour channel of two colours differs by at most `tolerance`.
bool Near(uint32_t actual, uint32_t expected, int tolerance);

// The names of a folder's files, sorted; none when it cannot be read.
std::vector<std::string> ListFiles(const std::string& folder);
// A program cache file whose payload no driver takes, its size and checksum
// right: only the driver can tell it is bad.
std::string RefusedProgramFile(const std::string& file);

}  // namespace test
