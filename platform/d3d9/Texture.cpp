#include "platform/d3d9/Texture.h"

#include "platform/d3d9/FormatSupport.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/Surface.h"
#include "platform/window/Window.h"

namespace {

UINT FullChain(UINT width, UINT height) {
  UINT levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++levels;
  }
  return levels;
}

}  // namespace

Texture* Texture::Create(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                         D3DFORMAT format, D3DPOOL pool) {
  TextureFormat glFormat;
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return nullptr;
  if (!FormatSupport::IsTextureFormat(format) || !TextureFormat::Of(format, &glFormat)) return nullptr;
  if ((usage & D3DUSAGE_RENDERTARGET) && !FormatSupport::IsRenderTargetFormat(format)) return nullptr;
  Texture* texture = new Texture(device, glFormat, format, usage, pool);
  UINT chain = FullChain(width, height);
  UINT count = levels == 0 || levels > chain ? chain : levels;
  UINT bytesPerPixel = FormatSupport::BytesPerPixel(format);
  for (UINT i = 0; i < count; ++i) {
    UINT w = width >> i ? width >> i : 1, h = height >> i ? height >> i : 1;
    Level level{w, h, w * bytesPerPixel, {}, texture->lockable_, 0};
    if (texture->lockable_) level.bytes.assign(size_t(level.pitch) * h, 0);
    texture->levels_.push_back(std::move(level));
    texture->surfaces_.push_back(new Surface(texture, i));
  }
  glCreateTextures(GL_TEXTURE_2D, 1, &texture->name_);
  glTextureStorage2D(texture->name_, GLsizei(count), glFormat.internalFormat, GLsizei(width),
                     GLsizei(height));
  glTextureParameteriv(texture->name_, GL_TEXTURE_SWIZZLE_RGBA, glFormat.swizzle);
  glTextureParameteri(texture->name_, GL_TEXTURE_MAX_LEVEL, GLint(count - 1));
  texture->dirty_ = texture->lockable_;
  return texture;
}

Texture::Texture(IDirect3DDevice9* device, const TextureFormat& glFormat, D3DFORMAT format, DWORD usage,
                 D3DPOOL pool)
    : device_(device),
      glFormat_(glFormat),
      format_(format),
      usage_(usage),
      pool_(pool),
      lockable_(!(usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL))) {}

Texture::~Texture() {
  for (Surface* surface : surfaces_) delete surface;
  glDeleteTextures(1, &name_);
}

HRESULT Texture::GetDevice(IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level >= levels_.size() || !desc) return D3DERR_INVALIDCALL;
  *desc = {format_,
           D3DRTYPE_SURFACE,
           usage_,
           pool_,
           D3DMULTISAMPLE_NONE,
           0,
           levels_[level].width,
           levels_[level].height};
  return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  if (level >= levels_.size() || !surface) return D3DERR_INVALIDCALL;
  AddRef();
  *surface = surfaces_[level];
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT index, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (index >= levels_.size() || !locked || !lockable_) return D3DERR_INVALIDCALL;
  Level& level = levels_[index];
  size_t offset = 0;
  if (rect) {
    bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right && rect->top < rect->bottom &&
                  UINT(rect->right) <= level.width && UINT(rect->bottom) <= level.height;
    if (!inside) return D3DERR_INVALIDCALL;
    offset = size_t(rect->top) * level.pitch + size_t(rect->left) * FormatSupport::BytesPerPixel(format_);
  }
  locked->Pitch = INT(level.pitch);
  locked->pBits = level.bytes.data() + offset;
  ++level.locks;
  if (!(flags & D3DLOCK_READONLY)) level.dirty = dirty_ = true;
  return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT index) {
  if (index >= levels_.size() || levels_[index].locks == 0) return D3DERR_INVALIDCALL;
  --levels_[index].locks;
  return D3D_OK;
}

unsigned Texture::Upload() {
  if (!dirty_) return name_;
  for (size_t i = 0; i < levels_.size(); ++i) {
    Level& level = levels_[i];
    if (!level.dirty) continue;
    glTextureSubImage2D(name_, GLint(i), 0, 0, GLsizei(level.width), GLsizei(level.height), glFormat_.format,
                        glFormat_.type, level.bytes.data());
    level.dirty = false;
  }
  dirty_ = false;
  return name_;
}

bool Texture::ReadLevel(UINT index, std::vector<uint8_t>* bytes, UINT* pitch) {
  if (index >= levels_.size()) return false;
  const Level& level = levels_[index];
  *pitch = level.pitch;
  if (lockable_) {
    *bytes = level.bytes;
    return true;
  }
  bytes->assign(size_t(level.pitch) * level.height, 0);
  glGetTextureImage(name_, GLint(index), glFormat_.format, glFormat_.type, GLsizei(bytes->size()),
                    bytes->data());
  return true;
}
