// Resource creation, render targets and reading images back.
#include <cstring>
#include <new>

#include "platform/d3d9/CubeTexture.h"
#include "platform/d3d9/Device.h"
#include "platform/d3d9/FormatSupport.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/IndexBuffer.h"
#include "platform/d3d9/Query.h"
#include "platform/d3d9/Surface.h"
#include "platform/d3d9/Texture.h"
#include "platform/d3d9/VertexBuffer.h"
#include "platform/d3d9/VertexDeclaration.h"
#include "platform/d3d9/VolumeTexture.h"
#include "platform/window/Window.h"

namespace {

// Shared by every device in the process: it is set through D3D9ReportNoOcclusionQueries and read
// when a query is created, so queries that already exist are not affected.
bool g_noOcclusionQueries = false;

// `rect` (when given) inside `surface`, copied to `out`.
bool Inside(const RECT* rect, const Surface* surface, RECT* out) {
  // With no rectangle, `out` is left as it is, so callers fill it with the whole surface
  // beforehand.
  if (!rect) return true;
  // Empty and reversed rectangles are refused too. On a 64x64 surface {0, 0, 64, 64} passes, since
  // right and bottom are exclusive, while {0, 0, 65, 64} and {8, 8, 8, 16} fail.
  bool inside = rect->left >= 0 && rect->top >= 0 && rect->left < rect->right && rect->top < rect->bottom &&
                rect->right <= LONG(surface->Width()) && rect->bottom <= LONG(surface->Height());
  if (inside) *out = *rect;
  return inside;
}

// Turns the result of a Create function into Direct3D's pair of out pointer and HRESULT. A null
// object clears the caller's pointer and becomes D3DERR_INVALIDCALL. No reference is added here,
// so the caller gets the object with the count it came with. Callers name T themselves, so that a
// pointer to our class converts to the interface type of `out`.
template <class T>
HRESULT Hand(T* object, T** out) {
  *out = object;
  return object ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*) {
  // Creation may call OpenGL, which works on whichever context is current, so this device's
  // context is chosen first.
  window_.MakeCurrent();
  if (!texture) return D3DERR_INVALIDCALL;
  return Hand<IDirect3DTexture9>(Texture::Create(this, width, height, levels, usage, format, pool), texture);
}

HRESULT Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture9** texture, HANDLE*) {
  window_.MakeCurrent();
  if (!texture) return D3DERR_INVALIDCALL;
  return Hand<IDirect3DCubeTexture9>(CubeTexture::Create(this, edgeLength, levels, usage, format, pool),
                                     texture);
}

HRESULT Device::CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage,
                                    D3DFORMAT format, D3DPOOL pool, IDirect3DVolumeTexture9** texture,
                                    HANDLE*) {
  window_.MakeCurrent();
  if (!texture) return D3DERR_INVALIDCALL;
  return Hand<IDirect3DVolumeTexture9>(
      VolumeTexture::Create(this, width, height, depth, levels, usage, format, pool), texture);
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, HANDLE*) {
  window_.MakeCurrent();
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  // The out pointer is already null here, so a caller that ignores the result doesn't go on with a
  // stale buffer.
  if (length == 0) return D3DERR_INVALIDCALL;
  // Callers expect an HRESULT, so running out of memory is turned into one instead of leaving as
  // an exception.
  try {
    *buffer = new VertexBuffer(this, length, usage, fvf, pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE*) {
  window_.MakeCurrent();
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  // An index buffer's format gives the size of its indices, 16 or 32 bits; no other format has a
  // meaning here.
  if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
  try {
    *buffer = new IndexBuffer(this, length, usage, format, pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** declaration) {
  if (!elements || !declaration) return D3DERR_INVALIDCALL;
  *declaration = nullptr;
  VertexLayout layout;
  // The elements are parsed once, at creation, and the object is built from both the raw elements
  // and the parsed layout. A declaration that can't be parsed gives no object, and the out pointer
  // stays null.
  if (!VertexLayout::FromDeclaration(elements, &layout)) return D3DERR_INVALIDCALL;
  *declaration = new VertexDeclaration(elements, layout);
  return D3D_OK;
}

void D3D9ReportNoOcclusionQueries(bool noQueries) { g_noOcclusionQueries = noQueries; }

HRESULT Device::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
  window_.MakeCurrent();
  if (query) *query = nullptr;
  // Occlusion and event queries are the two kinds offered; other types get D3DERR_NOTAVAILABLE,
  // which is how a program finds out that it must do without them.
  if (type != D3DQUERYTYPE_OCCLUSION && type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
  if (type == D3DQUERYTYPE_OCCLUSION && g_noOcclusionQueries) return D3DERR_NOTAVAILABLE;
  // A null out pointer asks whether the type is supported.
  if (query) *query = new Query(this, type);
  return D3D_OK;
}

// ---- Render targets ------------------------------------------------------------

HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface) {
  // There is one swap chain with one back buffer, so index 0 is the only valid one for both. The
  // caller gets a reference of its own and must release it.
  if (swapChain != 0 || index != 0 || !surface) return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
  Surface* target = static_cast<Surface*>(surface);
  // A single target is supported, and it can't be unset: a null surface is refused, so the old
  // target stays bound and GetRenderTarget can use renderTarget_ without a null check. Surfaces
  // without a colour texture, such as system-memory ones, can't be drawn to.
  if (index != 0 || !target || !target->ColorTexture()) return D3DERR_INVALIDCALL;
  // Draws still queued belong to the old target and must reach it before the switch.
  FlushDraws();
  // The new reference is taken before the old one is dropped. Setting the current target again
  // could otherwise destroy it in between.
  target->AddRef();
  renderTarget_->Release();
  renderTarget_ = target;
  // As in Direct3D, setting a target also resets the viewport, so a caller that wants a smaller
  // one must set it after this call. The flag brings it to OpenGL at the next draw, and the
  // version tells the programs that their viewport values are out of date.
  state_.viewport = TargetViewport();
  dirty_ |= kTargets | kViewportState;
  ++versions_[FixedFunctionProgram::kViewport];
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface) {
  if (index != 0 || !surface) return D3DERR_INVALIDCALL;
  renderTarget_->AddRef();
  *surface = renderTarget_;
  return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface) {
  Surface* depth = static_cast<Surface*>(surface);
  // Null is allowed and means drawing without a depth buffer; a surface of another kind is refused
  // before anything changes.
  if (depth && depth->GetKind() != Surface::kDepthStencil) return D3DERR_INVALIDCALL;
  FlushDraws();
  // The same order as for the render target: add first, release second, so that setting the bound
  // surface again keeps it alive.
  if (depth) depth->AddRef();
  if (depthStencil_) depthStencil_->Release();
  depthStencil_ = depth;
  dirty_ |= kTargets;
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = depthStencil_;
  // Having no depth buffer is reported as D3DERR_NOTFOUND, with the caller's pointer set to null.
  if (!depthStencil_) return D3DERR_NOTFOUND;
  depthStencil_->AddRef();
  return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD, BOOL,
                                          IDirect3DSurface9** surface, HANDLE*) {
  window_.MakeCurrent();
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // Multisampled depth buffers aren't offered, and the refusal comes before anything is allocated.
  if (multiSample != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
  return Hand<IDirect3DSurface9>(Surface::CreateDepthStencil(this, width, height, format), surface);
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE*) {
  if (!surface) return D3DERR_INVALIDCALL;
  return Hand<IDirect3DSurface9>(Surface::CreateSystemMemory(this, width, height, format, pool), surface);
}

// Direct3D's rule: the destination is a render target (a render-target
// texture level or cube face, or the back buffer); the source may be any
// colour surface of the device. Rectangles must lie inside their surfaces.
HRESULT Device::StretchRect(IDirect3DSurface9* sourceSurface, const RECT* sourceRect,
                            IDirect3DSurface9* destSurface, const RECT* destRect,
                            D3DTEXTUREFILTERTYPE filter) {
  window_.MakeCurrent();
  Surface* source = static_cast<Surface*>(sourceSurface);
  Surface* dest = static_cast<Surface*>(destSurface);
  if (!source || !dest || source == dest || !source->ColorTexture() || !dest->ColorTexture()) {
    return D3DERR_INVALIDCALL;
  }
  D3DSURFACE_DESC destDesc;
  dest->GetDesc(&destDesc);
  // The filter values up to D3DTEXF_LINEAR are none, point and linear; the higher ones, such as
  // anisotropic, are refused.
  if (!(destDesc.Usage & D3DUSAGE_RENDERTARGET) || filter > D3DTEXF_LINEAR) return D3DERR_INVALIDCALL;
  RECT from = {0, 0, LONG(source->Width()), LONG(source->Height())};
  RECT to = {0, 0, LONG(dest->Width()), LONG(dest->Height())};
  if (!Inside(sourceRect, source, &from) || !Inside(destRect, dest, &to)) return D3DERR_INVALIDCALL;
  // Queued draws may write to the source or the destination, so they have to be carried out before
  // the copy.
  FlushDraws();
  TextureStorage* storage = source->Storage();
  // All the ways of copying below read the source's OpenGL texture, so its storage is uploaded
  // first. Surfaces without a storage skip this.
  if (storage) storage->Upload();
  // At the same size every filter reads texel centres: the texels as they are.
  bool sameSize = from.right - from.left == to.right - to.left && from.bottom - from.top == to.bottom - to.top;
  // The cheapest path: neither scaling nor conversion is needed. A 64x64 copy between two
  // different formats goes on to the paths below, with nearest sampling.
  if (sameSize && source->Format() == dest->Format()) {
    CopyTexels(source, from, dest, to);
    return D3D_OK;
  }
  Attach(drawFramebuffer_, dest);
  bool linear = filter == D3DTEXF_LINEAR && !sameSize;
  // Our copy program samples one 2D texture and draws into another.
  if (source->IsCubeFace() || source->ColorTexture() == dest->ColorTexture()) {
    // This also covers copies between two levels of one texture, where a draw would sample the
    // texture it is writing to.
    Attach(readFramebuffer_, source);
    glBlitNamedFramebuffer(readFramebuffer_, drawFramebuffer_, from.left, from.top, from.right, from.bottom,
                           to.left, to.top, to.right, to.bottom, GL_COLOR_BUFFER_BIT,
                           linear ? GL_LINEAR : GL_NEAREST);
    // Detached again after use: OpenGL detaches a deleted texture only from bound framebuffers, so
    // an attachment left here could keep its memory in use.
    glNamedFramebufferTexture(readFramebuffer_, GL_COLOR_ATTACHMENT0, 0, 0);
  } else {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
    blit_.Draw({source->ColorTexture(), source->ColorLevel(), source->Width(), source->Height()}, from, to,
               linear);
    // The draw changes bindings and states behind the device's back, so what it remembers of them
    // no longer holds. The blit above binds nothing and doesn't need this.
    InvalidateGl();
  }
  glNamedFramebufferTexture(drawFramebuffer_, GL_COLOR_ATTACHMENT0, 0, 0);
  return D3D_OK;
}

// Same format, same size: a copy of the stored texels, no draw.
void Device::CopyTexels(Surface* source, const RECT& from, Surface* dest, const RECT& to) {
  // For a cube map the z offset of the copy selects the face, which is why the faces are passed as
  // z with a depth of 1. The size is taken from `from` alone, so the caller must have checked that
  // both rectangles are equally large.
  GLenum sourceTarget = source->IsCubeFace() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  GLenum destTarget = dest->IsCubeFace() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glCopyImageSubData(source->ColorTexture(), sourceTarget, GLint(source->ColorLevel()), from.left, from.top,
                     GLint(source->ColorFace()), dest->ColorTexture(), destTarget, GLint(dest->ColorLevel()),
                     to.left, to.top, GLint(dest->ColorFace()), from.right - from.left, from.bottom - from.top, 1);
}

// ---- Reading back -----------------------------------------------------------------

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest) {
  window_.MakeCurrent();
  Surface* source = static_cast<Surface*>(target);
  Surface* into = static_cast<Surface*>(dest);
  if (!source || !into || into->GetKind() != Surface::kSystemMemory || !source->ColorTexture()) {
    return D3DERR_INVALIDCALL;
  }
  // The image read back has to include the draws that are still queued.
  FlushDraws();
  TextureFormat glFormat;
  // Nothing is scaled or converted on the way, so size and format must agree exactly, and the
  // format must have an OpenGL counterpart to read it with.
  bool matches = source->Width() == into->Width() && source->Height() == into->Height() &&
                 source->Format() == into->Format() && TextureFormat::Of(into->Format(), &glFormat);
  if (!matches) return D3DERR_INVALIDCALL;
  // The buffer size passed along lets OpenGL refuse the read instead of writing past the end of
  // the surface's memory.
  glGetTextureSubImage(source->ColorTexture(), GLint(source->ColorLevel()), 0, 0, GLint(source->ColorFace()),
                       GLsizei(into->Width()), GLsizei(into->Height()), 1, glFormat.format, glFormat.type,
                       GLsizei(size_t(into->Pitch()) * into->Height()), into->Bytes());
  return D3D_OK;
}

HRESULT Device::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) {
  window_.MakeCurrent();
  Surface* into = static_cast<Surface*>(dest);
  // The surface may be larger than the image shown; the pixels to the right of it and below it
  // keep their contents.
  if (swapChain != 0 || !into || into->GetKind() != Surface::kSystemMemory ||
      into->Format() != D3DFMT_A8R8G8B8 || into->Width() < present_.Width() ||
      into->Height() < present_.Height()) {
    return D3DERR_INVALIDCALL;
  }
  std::vector<uint8_t> front;
  present_.Read(&front);
  // The image read is tightly packed at four bytes a pixel, while the surface's rows lie Pitch
  // bytes apart, so it is copied row by row. An image 800 pixels wide has rows of 3200 bytes.
  size_t row = size_t(present_.Width()) * 4;
  for (UINT y = 0; y < present_.Height(); ++y)
    memcpy(into->Bytes() + y * into->Pitch(), &front[y * row], row);
  return D3D_OK;
}
