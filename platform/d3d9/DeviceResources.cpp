// Resource creation, render targets and reading images back.
#include <cstring>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/FormatSupport.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/IndexBuffer.h"
#include "platform/d3d9/Query.h"
#include "platform/d3d9/Surface.h"
#include "platform/d3d9/Texture.h"
#include "platform/d3d9/VertexBuffer.h"
#include "platform/d3d9/VertexDeclaration.h"

namespace {

template <class T>
HRESULT Hand(T* object, T** out) {
  *out = object;
  return object ? D3D_OK : D3DERR_INVALIDCALL;
}

}  // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, HANDLE*) {
  window_.MakeCurrent();
  if (!texture) return D3DERR_INVALIDCALL;
  return Hand<IDirect3DTexture9>(Texture::Create(this, width, height, levels, usage, format, pool), texture);
}

HRESULT Device::CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DCubeTexture9** texture,
                                  HANDLE*) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  return D3DERR_NOTAVAILABLE;
}

HRESULT Device::CreateVolumeTexture(UINT, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                    IDirect3DVolumeTexture9** texture, HANDLE*) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  return D3DERR_NOTAVAILABLE;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** buffer, HANDLE*) {
  window_.MakeCurrent();
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (length == 0) return D3DERR_INVALIDCALL;
  *buffer = new VertexBuffer(this, length, usage, fvf, pool);
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE*) {
  window_.MakeCurrent();
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  if (length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) return D3DERR_INVALIDCALL;
  *buffer = new IndexBuffer(this, length, usage, format, pool);
  return D3D_OK;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** declaration) {
  if (!elements || !declaration) return D3DERR_INVALIDCALL;
  *declaration = nullptr;
  VertexLayout layout;
  if (!VertexLayout::FromDeclaration(elements, &layout)) return D3DERR_INVALIDCALL;
  *declaration = new VertexDeclaration(elements, layout);
  return D3D_OK;
}

HRESULT Device::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
  window_.MakeCurrent();
  if (type != D3DQUERYTYPE_OCCLUSION && type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
  // A null out pointer asks whether the type is supported.
  if (query) *query = new Query(this, type);
  return D3D_OK;
}

// ---- Render targets ------------------------------------------------------------

HRESULT Device::GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface9** surface) {
  if (swapChain != 0 || index != 0 || !surface) return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface) {
  Surface* target = static_cast<Surface*>(surface);
  if (index != 0 || !target || !target->ColorTexture()) return D3DERR_INVALIDCALL;
  target->AddRef();
  renderTarget_->Release();
  renderTarget_ = target;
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
  if (depth && depth->GetKind() != Surface::kDepthStencil) return D3DERR_INVALIDCALL;
  if (depth) depth->AddRef();
  if (depthStencil_) depthStencil_->Release();
  depthStencil_ = depth;
  dirty_ |= kTargets;
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = depthStencil_;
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
  if (multiSample != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
  return Hand<IDirect3DSurface9>(Surface::CreateDepthStencil(this, width, height, format), surface);
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, HANDLE*) {
  if (!surface) return D3DERR_INVALIDCALL;
  return Hand<IDirect3DSurface9>(Surface::CreateSystemMemory(this, width, height, format, pool), surface);
}

HRESULT Device::StretchRect(IDirect3DSurface9*, const RECT*, IDirect3DSurface9*, const RECT*,
                            D3DTEXTUREFILTERTYPE) {
  return D3DERR_NOTAVAILABLE;
}

// ---- Reading back -----------------------------------------------------------------

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest) {
  window_.MakeCurrent();
  Surface* source = static_cast<Surface*>(target);
  Surface* into = static_cast<Surface*>(dest);
  if (!source || !into || into->GetKind() != Surface::kSystemMemory || !source->ColorTexture()) {
    return D3DERR_INVALIDCALL;
  }
  TextureFormat glFormat;
  bool matches = source->Width() == into->Width() && source->Height() == into->Height() &&
                 source->Format() == into->Format() && TextureFormat::Of(into->Format(), &glFormat);
  if (!matches) return D3DERR_INVALIDCALL;
  glGetTextureImage(source->ColorTexture(), GLint(source->ColorLevel()), glFormat.format, glFormat.type,
                    GLsizei(size_t(into->Pitch()) * into->Height()), into->Bytes());
  return D3D_OK;
}

HRESULT Device::GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) {
  window_.MakeCurrent();
  Surface* into = static_cast<Surface*>(dest);
  if (swapChain != 0 || !into || into->GetKind() != Surface::kSystemMemory ||
      into->Format() != D3DFMT_A8R8G8B8 || into->Width() < present_.Width() ||
      into->Height() < present_.Height()) {
    return D3DERR_INVALIDCALL;
  }
  std::vector<uint8_t> front;
  present_.Read(&front);
  size_t row = size_t(present_.Width()) * 4;
  for (UINT y = 0; y < present_.Height(); ++y)
    memcpy(into->Bytes() + y * into->Pitch(), &front[y * row], row);
  return D3D_OK;
}
