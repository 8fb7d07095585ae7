// A surface: a level (or a cube face of a level) of a texture, counted with
// its texture, or a surface of its own: a colour target in OpenGL (the back buffer), a depth-stencil
// buffer, or a lockable system-memory image.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/TextureFormat.h"

class TextureStorage;

class Surface : public IDirect3DSurface9 {
 public:
  enum Kind { kTextureLevel, kColorTarget, kDepthStencil, kSystemMemory };

  Surface(IDirect3DBaseTexture9* container, TextureStorage* storage, D3DPOOL pool, UINT level, UINT face);
  // Null when the format cannot be stored that way.
  static Surface* CreateColorTarget(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format);
  static Surface* CreateDepthStencil(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format);
  static Surface* CreateSystemMemory(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format,
                                     D3DPOOL pool);
  virtual ~Surface();

  ULONG AddRef() override;
  ULONG Release() override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
  HRESULT GetDevice(IDirect3DDevice9** device) override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  Kind GetKind() const { return kind_; }
  // The OpenGL colour texture, level and cube face (layer), or the depth renderbuffer.
  unsigned ColorTexture() const;
  UINT ColorLevel() const { return level_; }
  UINT ColorFace() const { return face_; }
  bool IsCubeFace() const;
  // The texture storage of a texture level; null for surfaces of their own.
  TextureStorage* Storage() const { return storage_; }
  unsigned DepthBuffer() const { return name_; }
  bool HasStencil() const { return format_ == D3DFMT_D24S8; }
  UINT Width() const { return width_; }
  UINT Height() const { return height_; }
  D3DFORMAT Format() const { return format_; }
  // Rows top first, `Pitch()` bytes apart (system-memory surfaces).
  uint8_t* Bytes() { return bytes_.data(); }
  UINT Pitch() const { return pitch_; }

 private:
  Surface(Kind kind, IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool);

  Kind kind_;
  IDirect3DDevice9* device_;
  IDirect3DBaseTexture9* container_ = nullptr;
  TextureStorage* storage_ = nullptr;
  UINT level_ = 0;
  UINT face_ = 0;
  UINT width_, height_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  DWORD usage_ = 0;
  unsigned name_ = 0;
  std::vector<uint8_t> bytes_;
  UINT pitch_ = 0;
  ULONG references_ = 1;
};
