// A texture manager on a real offscreen device, image files made in memory,
// and a full-viewport quad that shows a texture so its texels can be read
// back from the presented frame.
#pragma once

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/LogFile.h"
#include "engine/render/TextureManager.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/TestSupport.h"

namespace texture_test {

enum class ImageKind { Bmp, Png, Jpg, Tga, Dds };

inline void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), size);
}

const uint32_t DdsCubeFaces = 0xFE00;
const uint32_t DdsVolume = 0x200000;

// A DDS file of uncompressed A8R8G8B8 texels, rows top first; with caps2
// (cube faces or a volume) the texels hold every face or slice in turn.
inline std::string Dds(const std::vector<uint32_t>& texels, int width, int height, uint32_t caps2 = 0,
                       int depth = 0) {
  uint32_t header[32] = {};
  header[0] = 0x20534444;  // "DDS "
  header[1] = 124;
  header[2] = 0x1 | 0x2 | 0x4 | 0x1000 | 0x8 | (depth ? 0x800000 : 0);  // caps, sizes, format, pitch, depth
  header[3] = height;
  header[4] = width;
  header[5] = width * 4;
  header[6] = depth;
  header[19] = 32;
  header[20] = 0x40 | 0x1;  // RGB with alpha
  header[22] = 32;
  header[23] = 0xFF0000;
  header[24] = 0xFF00;
  header[25] = 0xFF;
  header[26] = 0xFF000000u;
  header[27] = 0x1000 | (caps2 ? 0x8 : 0);  // a texture, complex for cubes and volumes
  header[28] = caps2;
  std::string file(reinterpret_cast<const char*>(header), sizeof header);
  file.append(reinterpret_cast<const char*>(texels.data()), texels.size() * 4);
  return file;
}

// An image file of ARGB texels, rows top first.
inline std::string Encode(ImageKind kind, const std::vector<uint32_t>& texels, int width, int height) {
  if (kind == ImageKind::Dds) return Dds(texels, width, height);
  std::vector<uint8_t> rgb;
  for (uint32_t t : texels) rgb.insert(rgb.end(), {uint8_t(t >> 16), uint8_t(t >> 8), uint8_t(t)});
  std::string file;
  switch (kind) {
    case ImageKind::Bmp:
      stbi_write_bmp_to_func(Append, &file, width, height, 3, rgb.data());
      break;
    case ImageKind::Png:
      stbi_write_png_to_func(Append, &file, width, height, 3, rgb.data(), width * 3);
      break;
    case ImageKind::Jpg:
      stbi_write_jpg_to_func(Append, &file, width, height, 3, rgb.data(), 100);
      break;
    default:
      stbi_write_tga_to_func(Append, &file, width, height, 3, rgb.data());
      break;
  }
  return file;
}

// A picture of four solid quadrants (top-left, top-right, bottom-left, bottom-right).
inline std::vector<uint32_t> Quadrants(int size, const uint32_t colours[4]) {
  std::vector<uint32_t> texels(size * size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) texels[y * size + x] = colours[(y >= size / 2) * 2 + (x >= size / 2)];
  }
  return texels;
}

inline std::vector<uint32_t> Solid(int size, uint32_t colour) {
  return std::vector<uint32_t>(size * size, colour);
}

class TextureDevice : public test::OffscreenDevice {
 protected:
  void SetUp() override {
    OffscreenDevice::SetUp();
    textures.reset(new TextureManager());
    textures->Init(D3DFMT_X8R8G8B8, nullptr);
    folder = test::TempFolder() + "/";
    logPath = test::TempFolder() + "/texture-log.txt";
    g_Log.Open(logPath.c_str());
    quad = CreateScreenQuad();
  }

  void TearDown() override {
    g_Log.Close();
    textures.reset();
    OffscreenDevice::TearDown();
  }

  // The log's lines so far (the log is opened again, empty, afterwards).
  std::string TakeLog() {
    g_Log.Close();
    std::string text = test::ReadFile(logPath);
    g_Log.Open(logPath.c_str());
    return text;
  }

  void WriteImage(const std::string& name, ImageKind kind, const std::vector<uint32_t>& texels, int size) {
    test::WriteFile(folder + name, Encode(kind, texels, size, size));
  }

  // Draws the whole viewport with stage 0 showing the texture, point sampled.
  void DrawTextured(const TextureHandle& handle) {
    g_BufferManager.WriteScreenQuad(quad, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 1, 1, 0.5f);
    g_RenderDevice.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    g_RenderDevice.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    textures->SetTexture(0, handle);
    g_BufferManager.SetVertexBuffer(0, quad);
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }

  std::vector<uint32_t> Show(const TextureHandle& handle) {
    BeginFrame(0xFF000000);
    DrawTextured(handle);
    return EndFrame();
  }

  // The presented pixel at the centre of each quadrant, in Quadrants' order.
  static std::vector<uint32_t> QuadrantCentres(const std::vector<uint32_t>& pixels) {
    std::vector<uint32_t> centres;
    for (UINT y : {Height / 4, Height * 3 / 4}) {
      for (UINT x : {Width / 4, Width * 3 / 4}) centres.push_back(pixels[y * Width + x] & 0xFFFFFF);
    }
    return centres;
  }

  static bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
  }

  IDirect3DBaseTexture9* Bound(DWORD stage) {
    IDirect3DBaseTexture9* texture = nullptr;
    Device()->GetTexture(stage, &texture);
    if (texture) texture->Release();
    return texture;
  }

  std::unique_ptr<TextureManager> textures;
  std::string folder;
  std::string logPath;
  int quad = -1;
};

}  // namespace texture_test
