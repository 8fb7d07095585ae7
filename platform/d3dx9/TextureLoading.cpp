/*
 * Carries a texture load from a file and a request to stored mip levels. ReadFile supplies the
 * bytes, the choosing functions settle size, level count and format against the image's info, and
 * UploadChain scales and stores one face. No state is kept between calls, so the caller passes
 * each result on. A colour key must be applied before UploadChain, because averaged texels would
 * no longer equal it. The target is reached only through the size and store callbacks.
 */
#include "platform/d3dx9/TextureLoading.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/d3dx9/ImageScaler.h"
#include "platform/d3dx9/TexelWriter.h"
#include "platform/system/System.h"

namespace {

// Larger files hold no image of at most 4096 x 4096 texels with its chain.
const long kMaxFileBytes = 256L << 20;

// An exact power of two is kept, 300 becomes 512, and 0 gives 1.
UINT NextPowerOfTwo(UINT value) {
  UINT p = 1;
  while (p < value) p <<= 1;
  return p;
}

}  // namespace

bool TextureLoading::ReadFile(const char* file, std::vector<uint8_t>* bytes) {
  if (!file) return false;
  std::string path = ResolvePath(file);
  // The file is closed on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(path.c_str(), "rb"), fclose);
  if (!f || fseek(f.get(), 0, SEEK_END) != 0) return false;
  long size = ftell(f.get());
  // The size is checked before the buffer is allocated; ftell reports failure as a negative
  // number.
  if (size < 0 || size > kMaxFileBytes || fseek(f.get(), 0, SEEK_SET) != 0) return false;
  bytes->resize(size_t(size));
  // A short read counts as failure, though bytes has already been resized. An empty file succeeds
  // with no bytes.
  return fread(bytes->data(), 1, bytes->size(), f.get()) == bytes->size();
}

UINT TextureLoading::TargetSize(UINT requested, UINT image, DWORD limit) {
  UINT size = requested;
  if (requested == 0 || requested == D3DX_DEFAULT)
    size = NextPowerOfTwo(image);
  else if (requested == D3DX_DEFAULT_NONPOW2 || requested == D3DX_FROM_FILE)
    size = image;
  // The limit comes last and also caps explicit sizes: an image of 300 rounds to 512 and a limit
  // of 256 brings it down to 256. A limit of 0 means none.
  return limit && size > limit ? UINT(limit) : size;
}

bool TextureLoading::PointFilter(DWORD filter) {
  // The low byte holds the kind of filter, the higher bits its options. D3DX_DEFAULT does not
  // count as point sampling.
  DWORD kind = filter & 0xFF;
  return filter != D3DX_DEFAULT && (kind == D3DX_FILTER_NONE || kind == D3DX_FILTER_POINT);
}

UINT TextureLoading::LevelCount(UINT requested, const D3DXIMAGE_INFO& info) {
  // In Direct3D texture creation 0 asks for the full chain. UploadChain needs the real count
  // instead, as 0 there stores level 0 alone.
  if (requested == D3DX_DEFAULT) return 0;
  return requested == D3DX_FROM_FILE ? info.MipLevels : requested;
}

D3DFORMAT TextureLoading::TextureFormatFor(D3DFORMAT requested, const D3DXIMAGE_INFO& info) {
  D3DFORMAT format = requested == D3DFMT_UNKNOWN || requested == D3DFMT_FROM_FILE ? info.Format : requested;
  return TexelWriter::CanWrite(format) ? format : D3DFMT_A8R8G8B8;
}

void TextureLoading::ApplyColourKey(D3DCOLOR key, DecodedImage* image) {
  // A key of 0 turns colour keying off.
  if (key == 0) return;
  auto apply = [key](std::vector<DecodedImage::Level>& levels) {
    for (DecodedImage::Level& level : levels) {
      for (uint32_t& texel : level.texels) {
        // Alpha is compared too, so the key 0xFF000000 clears opaque black only. Matches become
        // transparent black.
        if (texel == key) texel = 0;
      }
    }
  };
  apply(image->levels);
  for (std::vector<DecodedImage::Level>& face : image->otherFaces) apply(face);
}

HRESULT TextureLoading::UploadChain(UINT levelCount, const LevelSize& size, const StoreLevel& store,
                                    const std::vector<DecodedImage::Level>& file, DWORD filter,
                                    DWORD mipFilter) {
  UINT width = 0, height = 0;
  HRESULT hr = size(0, &width, &height);
  if (FAILED(hr)) return hr;
  const DecodedImage::Level& top = file[0];
  // Once the top level is resized, the file's smaller levels are no longer used and the chain is
  // filtered from the resized one.
  bool scaled = width != top.width || height != top.height;
  DecodedImage::Level level = scaled ? ImageScaler::Resize(top, width, height, PointFilter(filter)) : top;
  // The loop ends inside, at the first failed store or after the last level; level 0 is stored in
  // any case.
  for (UINT i = 0;; ++i) {
    hr = store(i, level);
    if (FAILED(hr) || i + 1 >= levelCount) return hr;
    size(i + 1, &width, &height);
    // Decided afresh for each level, so a file with a partial chain supplies what it has and the
    // rest is halved from the level just stored.
    bool fromFile =
        !scaled && i + 1 < file.size() && file[i + 1].width == width && file[i + 1].height == height;
    level = fromFile ? file[i + 1] : ImageScaler::Halve(level, PointFilter(mipFilter));
  }
}
