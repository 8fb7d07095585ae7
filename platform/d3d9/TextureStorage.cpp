/*
 * Holds the texels of a 2D, cube or volume texture and moves them between client memory and
 * OpenGL. Each level has one image per face, with its own bytes, lock count and dirty flag. Lock
 * provides bytes to write, the last Unlock of a first write sends them at once and frees them, and
 * later writes stay in memory until Upload sends what is dirty. Create must succeed before the
 * other methods have levels to work on.
 */
#include "platform/d3d9/TextureStorage.h"

#include "platform/d3d9/CubeTexture.h"
#include "platform/d3d9/FormatSupport.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/Texture.h"
#include "platform/d3d9/VolumeTexture.h"
#include "platform/window/Window.h"

namespace {

// Counts levels until every extent is 1: 256x64 gives 9, since the width needs eight halvings
// while the height stays at 1 after six.
UINT FullChain(UINT width, UINT height, UINT depth) {
  UINT levels = 1;
  while (width > 1 || height > 1 || depth > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    depth = depth > 1 ? depth / 2 : 1;
    ++levels;
  }
  return levels;
}

// An extent shifted down to zero is held at 1: for a height of 64, level 7 gives 64 >> 7 = 0 and
// so 1.
UINT Half(UINT size, UINT level) { return size >> level ? size >> level : 1; }

bool SizeFits(TextureStorage::Kind kind, UINT width, UINT height, UINT depth) {
  UINT limit =
      kind == TextureStorage::kVolume ? FormatSupport::kMaxVolumeExtent : FormatSupport::kMaxTextureSize;
  bool positive = width > 0 && height > 0 && depth > 0;
  return positive && width <= limit && height <= limit && depth <= limit;
}

bool FormatFits(TextureStorage::Kind kind, DWORD usage, D3DFORMAT format) {
  if (usage & D3DUSAGE_DEPTHSTENCIL) return false;
  if (usage & D3DUSAGE_RENDERTARGET)
    return kind != TextureStorage::kVolume && FormatSupport::IsRenderTargetFormat(format);
  return FormatSupport::IsTextureFormat(format);
}

}  // namespace

bool TextureStorage::Create(Kind kind, UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                            D3DFORMAT format) {
  if (kind == kCube && width != height) return false;
  if (!SizeFits(kind, width, height, depth) || !FormatFits(kind, usage, format)) return false;
  if (!TextureFormat::Of(format, &glFormat_)) return false;
  // From here on nothing fails by return value. The kind has to be set before Target() picks the
  // texture target.
  kind_ = kind;
  format_ = format;
  usage_ = usage;
  lockable_ = !(usage & D3DUSAGE_RENDERTARGET);
  UINT chain = FullChain(width, height, depth);
  // Zero asks for the full chain, and a larger request is cut to it: 20 levels for a 256x64
  // texture become 9.
  UINT count = levels == 0 || levels > chain ? chain : levels;
  UINT texelBytes = FormatSupport::BytesPerPixel(format);
  for (UINT i = 0; i < count; ++i) {
    Level level{Half(width, i), Half(height, i), Half(depth, i), Half(width, i) * texelBytes,
                std::vector<Image>(FaceCount())};
    for (Image& image : level.faces) {
      if (lockable_) image.size = size_t(level.pitch) * level.height * level.depth;
      // OpenGL leaves new storage undefined, so lockable images start dirty and are filled with
      // zeros if Upload comes before the first lock. Render targets are never dirty.
      image.dirty = lockable_;
    }
    levels_.push_back(std::move(level));
  }
  glCreateTextures(Target(), 1, &name_);
  if (kind == kVolume) {
    glTextureStorage3D(name_, GLsizei(count), glFormat_.internalFormat, GLsizei(width), GLsizei(height),
                       GLsizei(depth));
  } else {
    glTextureStorage2D(name_, GLsizei(count), glFormat_.internalFormat, GLsizei(width), GLsizei(height));
  }
  glTextureParameteriv(name_, GL_TEXTURE_SWIZZLE_RGBA, glFormat_.swizzle);
  glTextureParameteri(name_, GL_TEXTURE_MAX_LEVEL, GLint(count - 1));
  if (kind == kCube) glTextureParameteri(name_, GL_TEXTURE_CUBE_MAP_SEAMLESS, GL_TRUE);
  dirty_ = lockable_;
  return true;
}

TextureStorage::~TextureStorage() {
  if (name_) glDeleteTextures(1, &name_);
}

TextureStorage* TextureStorage::Of(IDirect3DBaseTexture9* texture) {
  if (!texture) return nullptr;
  // The casts rely on GetType() to tell the concrete class, so each type must be returned by its
  // matching class alone.
  switch (texture->GetType()) {
    case D3DRTYPE_TEXTURE:
      return &static_cast<Texture*>(texture)->Storage();
    case D3DRTYPE_CUBETEXTURE:
      return &static_cast<CubeTexture*>(texture)->Storage();
    case D3DRTYPE_VOLUMETEXTURE:
      return &static_cast<VolumeTexture*>(texture)->Storage();
    default:
      return nullptr;
  }
}

HRESULT TextureStorage::GetLevelDesc(UINT level, D3DPOOL pool, D3DSURFACE_DESC* desc) const {
  if (level >= levels_.size() || !desc) return D3DERR_INVALIDCALL;
  *desc = {format_,
           D3DRTYPE_SURFACE,
           usage_,
           pool,
           D3DMULTISAMPLE_NONE,
           0,
           levels_[level].width,
           levels_[level].height};
  return D3D_OK;
}

HRESULT TextureStorage::GetVolumeDesc(UINT level, D3DPOOL pool, D3DVOLUME_DESC* desc) const {
  if (level >= levels_.size() || !desc) return D3DERR_INVALIDCALL;
  *desc = {format_,
           D3DRTYPE_VOLUME,
           usage_,
           pool,
           levels_[level].width,
           levels_[level].height,
           levels_[level].depth};
  return D3D_OK;
}

unsigned TextureStorage::Target() const {
  return kind_ == kCube ? GL_TEXTURE_CUBE_MAP : kind_ == kVolume ? GL_TEXTURE_3D : GL_TEXTURE_2D;
}

HRESULT TextureStorage::Lock(UINT index, UINT face, const D3DBOX* box, DWORD flags, D3DLOCKED_BOX* locked) {
  if (index >= levels_.size() || face >= FaceCount() || !locked || !lockable_) return D3DERR_INVALIDCALL;
  Level& level = levels_[index];
  Image& image = level.faces[face];
  size_t slice = size_t(level.pitch) * level.height;
  size_t offset = 0;
  // A box of zeros means the whole level, which is how LockRect passes a null rectangle.
  bool whole = !box || (box->Left == 0 && box->Right == 0 && box->Top == 0 && box->Bottom == 0 &&
                        box->Front == 0 && box->Back == 0);
  if (!whole) {
    bool inside = box->Left < box->Right && box->Top < box->Bottom && box->Front < box->Back &&
                  box->Right <= level.width && box->Bottom <= level.height && box->Back <= level.depth;
    if (!inside) return D3DERR_INVALIDCALL;
    // In an 8x8 volume level with 4-byte texels the pitch is 32 and the slice 256, so Front 3, Top
    // 1, Left 2 gives 768 + 32 + 8 = 808.
    offset = box->Front * slice + size_t(box->Top) * level.pitch +
             size_t(box->Left) * FormatSupport::BytesPerPixel(format_);
  }
  if (!image.bytes && !TakeBytes(index, face, flags)) return D3DERR_OUTOFVIDEOMEMORY;
  locked->RowPitch = INT(level.pitch);
  locked->SlicePitch = INT(slice);
  locked->pBits = image.bytes.get() + offset;
  // Counted only after every failure exit, so a failed lock needs no unlock.
  ++image.locks;
  // Both flags are needed: Upload returns early when the storage's flag is clear, and skips images
  // whose own flag is clear.
  if (!(flags & D3DLOCK_READONLY)) image.dirty = dirty_ = true;
  return D3D_OK;
}

// Zeros for an image OpenGL holds no texels of yet, else its texels read
// back (unless the lock discards them); an image locked after its first
// write keeps its bytes.
bool TextureStorage::TakeBytes(UINT index, UINT face, DWORD flags) {
  Image& image = levels_[index].faces[face];
  image.bytes.reset(static_cast<uint8_t*>(calloc(image.size, 1)));
  if (!image.bytes) return false;
  // An image without bytes is dirty only while OpenGL has no texels for it, so this tells a first
  // write from a later one. Lock must therefore set the dirty flag after this call.
  image.kept = !image.dirty;
  if (image.kept && !(flags & D3DLOCK_DISCARD)) ReadBack(index, face);
  return true;
}

HRESULT TextureStorage::LockRect(UINT level, UINT face, const RECT* rect, DWORD flags,
                                 D3DLOCKED_RECT* locked) {
  if (!locked || kind_ == kVolume) return D3DERR_INVALIDCALL;
  D3DBOX box = {0, 0, 0, 0, 0, 0};
  if (rect) {
    // An empty rectangle is refused here because an all-zero one would reach Lock as a request for
    // the whole level. Lock checks the right and bottom edges against the level size.
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom) {
      return D3DERR_INVALIDCALL;
    }
    box = {UINT(rect->left), UINT(rect->top), UINT(rect->right), UINT(rect->bottom), 0, 1};
  }
  D3DLOCKED_BOX lockedBox;
  HRESULT hr = Lock(level, face, &box, flags, &lockedBox);
  if (FAILED(hr)) return hr;
  locked->Pitch = lockedBox.RowPitch;
  locked->pBits = lockedBox.pBits;
  return D3D_OK;
}

HRESULT TextureStorage::Unlock(UINT index, UINT face) {
  if (index >= levels_.size() || face >= FaceCount() || levels_[index].faces[face].locks == 0) {
    return D3DERR_INVALIDCALL;
  }
  Image& image = levels_[index].faces[face];
  // Waits for the last of nested locks, since ending the first write frees the memory their
  // pointers refer to.
  if (--image.locks == 0 && !image.kept) EndFirstWrite(index, face);
  return D3D_OK;
}

void TextureStorage::EndFirstWrite(UINT index, UINT face) {
  Image& image = levels_[index].faces[face];
  UploadImage(index, face);
  // The storage's own flag stays set, as other images may still be dirty; the next Upload clears
  // it.
  image.dirty = false;
  image.bytes.reset();
}

void TextureStorage::UploadImage(UINT index, UINT face) {
  const Level& level = levels_[index];
  const Image& image = level.faces[face];
  std::vector<uint8_t> zeros;
  // An image that was never locked has no bytes, and zeros take their place.
  if (!image.bytes) zeros.assign(image.size, 0);
  const void* bytes = image.bytes ? image.bytes.get() : zeros.data();
  if (kind_ == k2D) {
    glTextureSubImage2D(name_, GLint(index), 0, 0, GLsizei(level.width), GLsizei(level.height),
                        glFormat_.format, glFormat_.type, bytes);
  } else {
    // For a cube the z offset selects the face; for a volume the face is 0 and the depth covers
    // all slices.
    glTextureSubImage3D(name_, GLint(index), 0, 0, GLint(face), GLsizei(level.width), GLsizei(level.height),
                        GLsizei(level.depth), glFormat_.format, glFormat_.type, bytes);
  }
}

// Returns the texture name with its pending writes applied. The bytes of kept images stay
// allocated, so a later lock needs no read back.
unsigned TextureStorage::Upload() {
  if (!dirty_) return name_;
  for (UINT i = 0; i < levels_.size(); ++i) {
    for (UINT f = 0; f < FaceCount(); ++f) {
      Image& image = levels_[i].faces[f];
      if (!image.dirty) continue;
      UploadImage(i, f);
      image.dirty = false;
    }
  }
  dirty_ = false;
  return name_;
}

// The image's bytes must already be allocated at full size, as TakeBytes does. The face serves as
// z offset, as in UploadImage, and the texels arrive in the layout they are uploaded in.
void TextureStorage::ReadBack(UINT index, UINT face) {
  const Level& level = levels_[index];
  Image& image = levels_[index].faces[face];
  glGetTextureSubImage(name_, GLint(index), 0, 0, GLint(face), GLsizei(level.width), GLsizei(level.height),
                       GLsizei(level.depth), glFormat_.format, glFormat_.type, GLsizei(image.size),
                       image.bytes.get());
}
