/*
 * Gives the device tests a Direct3D object, a device and quads to draw with, plus two ways to read
 * pixels back: from a presented frame or straight from the back buffer. SetUp creates the object
 * before the device and TearDown releases them in the reverse order, while a separate global
 * object keeps the driver loaded between tests. A test draws through the fixture's quad helpers,
 * reads an image as tightly packed rows and compares single pixels with Near. The remaining
 * functions serve file-based tests by listing a folder and building a damaged cache file.
 */
#include "DeviceTestSupport.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "tests/support/device/PresentedFrame.h"

namespace test {

namespace {

// One Direct3D object lives for the whole program, so the GL driver stays
// loaded until exit and its own allocations stay reachable.
IDirect3D9* g_keepDriverLoaded = nullptr;

// The locked rows may lie further apart than width * 4 bytes, so each row is copied from its own
// multiple of Pitch into a vector without gaps. At() relies on that packing when it computes y *
// kWidth + x.
std::vector<uint32_t> Pixels(IDirect3DSurface9* surface, UINT width, UINT height) {
  D3DLOCKED_RECT locked;
  EXPECT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (UINT y = 0; y < height; ++y) {
    memcpy(&pixels[y * width], static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, width * 4);
  }
  surface->UnlockRect();
  return pixels;
}

}  // namespace

HRESULT Present(IDirect3DDevice9* device) { return device->Present(nullptr, nullptr, nullptr, nullptr); }

std::vector<uint32_t> PresentAndRead(IDirect3DDevice9* device, UINT width, UINT height) {
  EXPECT_EQ(Present(device), D3D_OK);
  std::vector<uint32_t> pixels = ReadPresentedFrame(device, width, height);
  // An empty result is recorded as a failure and replaced by a zeroed image of full size, so
  // callers can still index pixels without reading past the end.
  if (pixels.empty()) {
    ADD_FAILURE() << "the presented frame could not be read";
    pixels.assign(size_t(width) * height, 0);
  }
  return pixels;
}

D3DMATRIX Perspective(float aspect, float nearZ, float farZ) {
  D3DMATRIX m = {};
  // A quarter of pi is half the 90 degree field of view, so the scale comes out as 1 and the
  // visible half-height at distance z equals z.
  float yScale = 1.0f / std::tan(0.25f * 3.14159265f);
  m._11 = yScale / aspect;
  m._22 = yScale;
  // Together with _43 this maps nearZ to depth 0 and farZ to 1 after the divide by w, which _34
  // sets to the view-space z. With planes 1 and 100, z = 10 gives (10 * 100 - 100) / 99 / 10,
  // about 0.909.
  m._33 = farZ / (farZ - nearZ);
  m._34 = 1.0f;
  m._43 = -nearZ * farZ / (farZ - nearZ);
  return m;
}

// Expects width * height texels without padding, and the caller must release the returned texture.
// The managed pool allows the direct lock that fills its single level.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* device, UINT width, UINT height, const uint32_t* texels) {
  IDirect3DTexture9* texture = nullptr;
  EXPECT_EQ(device->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3D_OK);
  D3DLOCKED_RECT locked;
  EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < height; ++y) {
    memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, texels + y * width, width * 4);
  }
  texture->UnlockRect(0);
  return texture;
}

void DeviceTest::SetUp() {
  // The variable has to be set before the first Direct3DCreate9 so that SDL picks the offscreen
  // driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (!g_keepDriverLoaded) g_keepDriverLoaded = Direct3DCreate9(D3D_SDK_VERSION);
  d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
  ASSERT_NE(d3d_, nullptr);
  device_ = CreateOffscreenDevice(d3d_, kWidth, kHeight);
  ASSERT_NE(device_, nullptr);
}

void DeviceTest::TearDown() {
  // TearDown also runs after a fatal failure in SetUp, so either pointer may still be null here.
  if (device_) device_->Release();
  if (d3d_) d3d_->Release();
}

void TexelSamplingTest::SetUp() {
  DeviceTest::SetUp();
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
}

void DeviceTest::DrawScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR color, float z) {
  ScreenVertex quad[4] = {{x0, y0, z, 1.0f, color, 0.0f, 0.0f},
                          {x1, y0, z, 1.0f, color, 1.0f, 0.0f},
                          {x0, y1, z, 1.0f, color, 0.0f, 1.0f},
                          {x1, y1, z, 1.0f, color, 1.0f, 1.0f}};
  device_->SetFVF(kScreenFvf);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
}

void DeviceTest::DrawFacingQuad(float z, D3DCOLOR color) {
  // At distance z the view reaches z up and down and z * 64 / 48 sideways. For z = 10 that is 10
  // and about 13.3, well inside the quad's 40.
  float e = 4.0f * z;
  MeshVertex quad[4] = {{-e, e, z, 0.0f, 0.0f, -1.0f, color, 0.0f, 0.0f},
                        {e, e, z, 0.0f, 0.0f, -1.0f, color, 1.0f, 0.0f},
                        {-e, -e, z, 0.0f, 0.0f, -1.0f, color, 0.0f, 1.0f},
                        {e, -e, z, 0.0f, 0.0f, -1.0f, color, 1.0f, 1.0f}};
  D3DMATRIX projection = Perspective(float(kWidth) / float(kHeight), 1.0f, 100.0f);
  device_->SetTransform(D3DTS_PROJECTION, &projection);
  device_->SetFVF(kMeshFvf);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(MeshVertex)), D3D_OK);
}

std::vector<uint32_t> DeviceTest::ReadBackBuffer() {
  IDirect3DSurface9* backBuffer = nullptr;
  IDirect3DSurface9* surface = nullptr;
  EXPECT_EQ(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
  EXPECT_EQ(device_->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                 &surface, nullptr),
            D3D_OK);
  // The copy needs a system-memory surface with the back buffer's size and format. Nothing is
  // presented, so the frame can go on being drawn afterwards.
  EXPECT_EQ(device_->GetRenderTargetData(backBuffer, surface), D3D_OK);
  std::vector<uint32_t> pixels = Pixels(surface, kWidth, kHeight);
  surface->Release();
  backBuffer->Release();
  return pixels;
}

bool Near(uint32_t actual, uint32_t expected, int tolerance) {
  // Alpha, channel 3, is left out, so expected colours may be written without it.
  for (int c = 0; c < 3; ++c) {
    if (std::abs(Channel(actual, c) - Channel(expected, c)) > tolerance) return false;
  }
  return true;
}

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    // Skips the folder's own "." and ".." entries along with hidden names.
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// The header: magic, layout, fingerprint, checksum (FNV-1a of the payload),
// format, payload size.
std::string RefusedProgramFile(const std::string& file) {
  const size_t kHeaderSize = 32, kChecksumAt = 16;
  // A file with no payload behind its header is returned unchanged.
  if (file.size() <= kHeaderSize) return file;
  std::string spoiled = file.substr(0, kHeaderSize) + std::string(file.size() - kHeaderSize, '\x5a');
  uint64_t checksum = 14695981039346656037ull;
  for (size_t i = kHeaderSize; i < spoiled.size(); ++i)
    checksum = (checksum ^ static_cast<unsigned char>(spoiled[i])) * 1099511628211ull;
  // The checksum is taken over the replaced payload, which keeps its old length, so both header
  // fields agree with the new bytes and the rest of the header stays as it was.
  memcpy(&spoiled[kChecksumAt], &checksum, sizeof checksum);
  return spoiled;
}

}  // namespace test
