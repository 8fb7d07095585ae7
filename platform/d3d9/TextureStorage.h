// The texels of a 2D, cube or volume texture: every level of every face
// (one face for 2D and volume textures) in the texture's own format, and the
// OpenGL texture they go to. A lockable image is written in memory: the
// unlock that ends its first write copies it to OpenGL and lets the bytes go,
// so a loaded picture is not held twice. A later lock reads the texels back;
// from then on the image keeps its bytes (it is updated again and again) and
// a changed one is copied when a draw binds it. An image never locked reads
// as zeros. Render-target storage lives in OpenGL only and is drawn into
// through framebuffer attachments.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/TextureFormat.h"

class TextureStorage {
 public:
  enum Kind { k2D, kCube, kVolume };

  // False (nothing created) for a size of 0 or above the device's limits,
  // a format the device lacks for that use, or a volume render target.
  bool Create(Kind kind, UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format);
  ~TextureStorage();

  Kind GetKind() const { return kind_; }
  UINT LevelCount() const { return UINT(levels_.size()); }
  UINT FaceCount() const { return kind_ == kCube ? 6 : 1; }
  bool Lockable() const { return lockable_; }
  D3DFORMAT Format() const { return format_; }
  DWORD Usage() const { return usage_; }
  UINT Width(UINT level) const { return levels_[level].width; }
  UINT Height(UINT level) const { return levels_[level].height; }
  UINT Depth(UINT level) const { return levels_[level].depth; }
  HRESULT GetLevelDesc(UINT level, D3DPOOL pool, D3DSURFACE_DESC* desc) const;
  HRESULT GetVolumeDesc(UINT level, D3DPOOL pool, D3DVOLUME_DESC* desc) const;

  // The storage of a texture of this device (2D, cube or volume); null for none.
  static TextureStorage* Of(IDirect3DBaseTexture9* texture);

  // A box of 6 zeros and `box` null both mean the whole level.
  HRESULT Lock(UINT level, UINT face, const D3DBOX* box, DWORD flags, D3DLOCKED_BOX* locked);
  // One face of a 2D or cube level; `rect` null means the whole face.
  HRESULT LockRect(UINT level, UINT face, const RECT* rect, DWORD flags, D3DLOCKED_RECT* locked);
  HRESULT Unlock(UINT level, UINT face);
  // The OpenGL texture with every changed image uploaded.
  unsigned Upload();
  unsigned Name() const { return name_; }

 private:
  struct FreeBytes {
    void operator()(uint8_t* bytes) const { free(bytes); }
  };
  struct Image {
    // Rows top first (slices front first), without padding; null while
    // OpenGL alone holds the texels.
    std::unique_ptr<uint8_t[], FreeBytes> bytes;
    size_t size = 0;
    // OpenGL's copy is older than the bytes, or was never written.
    bool dirty = false;
    // Locked again after its first write: the bytes stay.
    bool kept = false;
    int locks = 0;
  };
  struct Level {
    UINT width, height, depth, pitch;
    std::vector<Image> faces;
  };
  unsigned Target() const;
  bool TakeBytes(UINT level, UINT face, DWORD flags);
  void EndFirstWrite(UINT level, UINT face);
  void UploadImage(UINT level, UINT face);
  void ReadBack(UINT level, UINT face);

  Kind kind_ = k2D;
  TextureFormat glFormat_ = {};
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  DWORD usage_ = 0;
  bool lockable_ = false;
  bool dirty_ = false;
  unsigned name_ = 0;
  std::vector<Level> levels_;
};
