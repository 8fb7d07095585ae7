// The desktop picture and the texture "Screen" made from it.
#include <cstring>
#include <vector>

#include "engine/files/LogFile.h"
#include "engine/render/TextureManager.h"

namespace {

// Makes a texture of the desktop by wrapping its bitmap data as a BMP file in memory and giving
// that to the ordinary image loader. CaptureDesktop has to run first, as LoadScreenCapture uses
// the bitmap it kept. LoadFromBitmap checks the header size before BmpFromDib reads the header.
const uint32_t BmpFileHeaderSize = 14;

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  // Lowest byte first on any machine: 54 in four bytes becomes 36 00 00 00 in hex.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A BMP file: the 14-byte file header, then the packed DIB.
std::vector<uint8_t> BmpFromDib(const std::vector<uint8_t>& dib) {
  BITMAPINFOHEADER header;
  memcpy(&header, dib.data(), sizeof header);
  uint32_t palette = DibPaletteBytes(dib.data());
  std::vector<uint8_t> file;
  file.reserve(BmpFileHeaderSize + dib.size());
  file.push_back('B');
  file.push_back('M');
  PutLittleEndian(file, BmpFileHeaderSize + sizeof header + palette + header.biSizeImage, 4);
  PutLittleEndian(file, 0, 4);
  // Where the pixels start: 14 + 40 = 54 without a palette.
  PutLittleEndian(file, BmpFileHeaderSize + sizeof header + palette, 4);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

}  // namespace

void TextureManager::CaptureDesktop() {
  if (desktopBitmap) return;
  desktopBitmap = CaptureDesktopBitmap();
  if (!desktopBitmap) g_Log.Write("The desktop picture could not be taken: no display");
}

TextureHandle TextureManager::LoadScreenCapture() { return LoadFromBitmap(desktopBitmap); }

TextureHandle TextureManager::LoadFromBitmap(HBITMAP bitmap) {
  std::vector<uint8_t> dib = BitmapToDib(bitmap);
  uint32_t headerSize = 0;
  if (dib.size() >= sizeof(BITMAPINFOHEADER)) memcpy(&headerSize, dib.data(), sizeof headerSize);
  // An empty or short DIB leaves headerSize at 0 and stops here too.
  if (headerSize != sizeof(BITMAPINFOHEADER)) {
    LogLoadFailure(E_FAIL, "Screen");
    return emptyHandle;
  }
  std::vector<uint8_t> file = BmpFromDib(dib);
  TextureHandle handle = LoadFromMemoryAuto(file.data(), static_cast<UINT>(file.size()), "Screen", "", false);
  return handle.index < 0 ? emptyHandle : handle;
}
