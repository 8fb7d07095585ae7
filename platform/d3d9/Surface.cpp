/*
 * Makes surfaces and routes each call by where the pixels live. A texture level has neither pixels
 * nor a count of its own: locks go to the texture's storage and references to the texture, which
 * it points to without owning. A surface of its own starts with one reference, holds an OpenGL
 * texture, a renderbuffer or a byte array, and deletes itself when the count reaches zero.
 */
#include "platform/d3d9/Surface.h"

#include "platform/d3d9/Device.h"
#include "platform/d3d9/FormatSupport.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/TextureStorage.h"
#include "platform/window/Window.h"

namespace {

// D16 and D32 map to depth without stencil; any other format gets 24-bit depth with 8-bit stencil,
// so the caller must have ruled out non-depth formats first.
unsigned DepthFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
      return GL_DEPTH_COMPONENT16;
    case D3DFMT_D32:
      return GL_DEPTH_COMPONENT32;
    default:
      return GL_DEPTH24_STENCIL8;
  }
}

}  // namespace

Surface::Surface(IDirect3DBaseTexture9* container, TextureStorage* storage, D3DPOOL pool, UINT level,
                 UINT face)
    : kind_(kTextureLevel),
      device_(nullptr),
      container_(container),
      storage_(storage),
      level_(level),
      face_(face) {
  // The size is that of this level, not of the whole texture: level 2 of a 64x32 texture gives
  // 16x8.
  D3DSURFACE_DESC desc;
  storage->GetLevelDesc(level, pool, &desc);
  width_ = desc.Width;
  height_ = desc.Height;
  format_ = desc.Format;
  pool_ = desc.Pool;
  usage_ = desc.Usage;
}

Surface::Surface(Kind kind, IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool)
    : kind_(kind), device_(device), width_(width), height_(height), format_(format), pool_(pool) {}

Surface* Surface::CreateColorTarget(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format) {
  TextureFormat glFormat;
  if (width == 0 || height == 0 || !TextureFormat::Of(format, &glFormat)) return nullptr;
  Surface* surface = new Surface(kColorTarget, device, width, height, format, D3DPOOL_DEFAULT);
  surface->usage_ = D3DUSAGE_RENDERTARGET;
  glCreateTextures(GL_TEXTURE_2D, 1, &surface->name_);
  glTextureStorage2D(surface->name_, 1, glFormat.internalFormat, GLsizei(width), GLsizei(height));
  // Set on the texture itself, so whatever samples this target later sees the channels as the
  // Direct3D format defines them.
  glTextureParameteriv(surface->name_, GL_TEXTURE_SWIZZLE_RGBA, glFormat.swizzle);
  return surface;
}

Surface* Surface::CreateDepthStencil(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format) {
  if (width == 0 || height == 0 || !FormatSupport::IsDepthFormat(format)) return nullptr;
  Surface* surface = new Surface(kDepthStencil, device, width, height, format, D3DPOOL_DEFAULT);
  surface->usage_ = D3DUSAGE_DEPTHSTENCIL;
  glCreateRenderbuffers(1, &surface->name_);
  glNamedRenderbufferStorage(surface->name_, DepthFormat(format), GLsizei(width), GLsizei(height));
  return surface;
}

Surface* Surface::CreateSystemMemory(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format,
                                     D3DPOOL pool) {
  TextureFormat glFormat;
  if (width == 0 || height == 0 || !TextureFormat::Of(format, &glFormat)) return nullptr;
  Surface* surface = new Surface(kSystemMemory, device, width, height, format, pool);
  // Rows are packed without padding, and the buffer starts zeroed. It is not resized later, so a
  // locked pointer stays valid while the surface lives.
  surface->pitch_ = width * FormatSupport::BytesPerPixel(format);
  surface->bytes_.assign(size_t(surface->pitch_) * height, 0);
  return surface;
}

Surface::~Surface() {
  // A texture level matches neither test: its OpenGL texture belongs to the storage.
  if (kind_ == kColorTarget) glDeleteTextures(1, &name_);
  if (kind_ == kDepthStencil) glDeleteRenderbuffers(1, &name_);
}

// Forwarding the count keeps the whole texture alive while a caller holds one of its levels.
ULONG Surface::AddRef() { return container_ ? container_->AddRef() : ++references_; }

ULONG Surface::Release() {
  if (container_) return container_->Release();
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT Surface::GetDevice(IDirect3DDevice9** device) {
  if (container_) return container_->GetDevice(device);
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  *desc = {format_, D3DRTYPE_SURFACE, usage_, pool_, D3DMULTISAMPLE_NONE, 0, width_, height_};
  return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (storage_) {
    // Draws made before the lock read the texels as they were.
    IDirect3DDevice9* device = nullptr;
    // GetDevice adds a reference, which is given back once the flush no longer needs the device.
    container_->GetDevice(&device);
    FlushDraws(device);
    device->Release();
    return storage_->LockRect(level_, face_, rect, flags, locked);
  }
  if (kind_ != kSystemMemory || !locked) return D3DERR_INVALIDCALL;
  size_t offset = 0;
  if (rect) {
    // The sign tests come before the casts to UINT, where a negative edge would turn into a huge
    // value. Empty and inverted rectangles fail too.
    bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right && rect->top < rect->bottom &&
                  UINT(rect->right) <= width_ && UINT(rect->bottom) <= height_;
    if (!inside) return D3DERR_INVALIDCALL;
    // With 4-byte pixels and a width of 16 the pitch is 64, so a rectangle at left 2, top 3 starts
    // at byte 3 * 64 + 2 * 4 = 200.
    offset = size_t(rect->top) * pitch_ + size_t(rect->left) * FormatSupport::BytesPerPixel(format_);
  }
  locked->Pitch = INT(pitch_);
  locked->pBits = bytes_.data() + offset;
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  if (storage_) return storage_->Unlock(level_, face_);
  // Locks of system memory are not counted, so there is nothing to undo here.
  return kind_ == kSystemMemory ? D3D_OK : D3DERR_INVALIDCALL;
}

unsigned Surface::ColorTexture() const {
  // This names the whole texture; the caller must select the level and face with ColorLevel() and
  // ColorFace().
  if (storage_) return storage_->Name();
  return kind_ == kColorTarget ? name_ : 0;
}

bool Surface::IsCubeFace() const { return storage_ && storage_->GetKind() == TextureStorage::kCube; }
