// The device: Direct3D 9's state machine drawn with OpenGL 4.5. The frame
// is drawn into a back-buffer framebuffer and presented through the gamma
// pass. Fixed-function drawing runs programs generated from the state and
// cached per state combination. The GL detail lives in the .cpp files:
// Device.cpp (life, frame, presentation), DeviceStates.cpp (states,
// transforms, lights), DeviceResources.cpp (resources and targets) and
// DeviceDraw.cpp (vertex input and draws).
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/d3d9/BlitProgram.h"
#include "platform/d3d9/DeviceState.h"
#include "platform/d3d9/DeviceWindow.h"
#include "platform/d3d9/DrawBatch.h"
#include "platform/d3d9/FixedFunctionKey.h"
#include "platform/d3d9/FixedFunctionProgram.h"
#include "platform/d3d9/PresentPacer.h"
#include "platform/d3d9/PresentPass.h"
#include "platform/d3d9/RefCounted.h"
#include "platform/d3d9/VertexLayout.h"

// Declared by name only, since the class holds and passes these as pointers; code that calls into
// them includes their headers.
class IndexBuffer;
class ProgramHook;
class Query;
class Surface;
class VertexBuffer;
class VertexDeclaration;

// Draws what a device of ours keeps batched: before a resource of it changes.
void FlushDraws(IDirect3DDevice9* device);

// Keeps three layers apart: the Direct3D state the application set, the GL state last sent, and
// the marks saying where they differ. A change to the first flushes waiting draws, then sets a
// dirty_ bit or raises a versions_ counter, as SetViewport does. Entry points that touch GL make
// the window's context current first, because several devices may share a thread.
class Device : public RefCounted<IDirect3DDevice9> {
 public:
  // `adapter` numbers the display whose screen a full-screen device takes.
  static HRESULT Create(IDirect3D9* direct3D, UINT adapter, const D3DDISPLAYMODE& desktop,
                        const D3DCAPS9& caps, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters,
                        IDirect3DDevice9** device);

  // Life and presentation
  HRESULT TestCooperativeLevel() override;
  // Success requires acceptable parameters and a new back buffer. It unbinds textures, streams,
  // indices and the declaration and puts the state back to its initial values, so the application
  // must set them again.
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  // The dirty region is ignored. Returns D3DERR_DEVICELOST without drawing while a loss is pending
  // or the device waits for Reset.
  HRESULT Present(const RECT* source, const RECT* dest, HWND destWindowOverride,
                  const RGNDATA* dirtyRegion) override;
  // Only swap chain 0 exists here; other numbers and a null ramp are ignored. The flags have no
  // effect.
  void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
  void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override;

  // Frame
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  // With no rectangles, or a count of 0, the whole viewport is cleared once. Asking for depth or
  // stencil without a depth surface fails before anything is cleared.
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;

  // Render targets and surfaces
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL discard,
                                    IDirect3DSurface9** surface, HANDLE* shared) override;
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9** surface, HANDLE* shared) override;
  HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                      const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* target, IDirect3DSurface9* dest) override;
  HRESULT GetFrontBufferData(UINT swapChain, IDirect3DSurface9* dest) override;

  // Transforms, lights, material, clip planes
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT GetMaterial(D3DMATERIAL9* material) override;
  HRESULT SetClipPlane(DWORD index, const float* plane) override;
  HRESULT GetClipPlane(DWORD index, float* plane) override;

  // States
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;

  // Resources
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* shared) override;
  HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DCubeTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVolumeTexture(UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DVolumeTexture9** texture, HANDLE* shared) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** buffer, HANDLE* shared) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration) override;
  HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;

  // Vertex input
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD* fvf) override;
  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** declaration) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* indices) override;
  HRESULT GetIndices(IDirect3DIndexBuffer9** indices) override;

  // Draws
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                               UINT startIndex, UINT primitiveCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                          UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                 const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                 UINT stride) override;

  // For queries: one occlusion query counts at a time.
  bool Lost() const { return lost_ != kWorking; }
  // `name` is the GL query object that receives the count. The device remembers `query` to
  // recognise it in EndOcclusion.
  void BeginOcclusion(Query* query, unsigned name);
  // Does nothing unless `query` is the one counting now.
  void EndOcclusion(Query* query);

  // For effects: while a hook is set, draws use its program (ProgramHook.h).
  void SetProgramHook(ProgramHook* hook);
  ProgramHook* CurrentProgramHook() const { return hook_; }
  void MakeCurrent() { window_.MakeCurrent(); }
  // Draws the batch of draws kept (DrawBatch.h), if any.
  void FlushDraws();

 private:
  // Marks groups of GL raster state to send again. Setting a bit costs nothing until a draw needs
  // the group, and several changes to one group are sent once.
  enum Dirty : uint32_t {
    kBlend = 1u << 0,
    kDepth = 1u << 1,
    kStencil = 1u << 2,
    kCull = 1u << 3,
    kColorMask = 1u << 4,
    kFill = 1u << 5,
    kDepthBias = 1u << 6,
    kTargets = 1u << 7,
    kViewportState = 1u << 8,
    // Bits 0 to 8 together, 511 in decimal; a tenth flag needs this mask widened, or InvalidateGl
    // would miss it.
    kAllRaster = 0x1FF
  };
  // Moves from kWorking to kLost to kNotReset through TestCooperativeLevel, and back to kWorking
  // only through a successful Reset.
  enum Loss { kWorking, kLost, kNotReset };
  // Sizes the stream arrays and their applied copies, so a stream index must be checked against it
  // before use.
  static const unsigned kStreams = 4;

  // Makes no GL calls, since the context exists only once Init has opened the window.
  Device(IDirect3D9* direct3D, const D3DDISPLAYMODE& desktop, const D3DCAPS9& caps);
  // Private, so a device ends through its reference count and not by a direct delete.
  ~Device() override;
  // Runs once, from Create. After a failure the object is fit only for Release.
  HRESULT Init(UINT adapter, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters);
  bool MeetsCaps() const;
  // Writes the resolved sizes and formats back into `parameters`, and copies them to parameters_
  // once they are accepted.
  HRESULT CreateSwapChain(D3DPRESENT_PARAMETERS* parameters);
  // Expects the back buffer and automatic depth buffer to be in place already, as it binds them as
  // the current targets.
  void ResetState();
  void UnbindAll();
  // Needed after code outside the draw path, such as the present pass, has changed GL bindings;
  // otherwise the applied values below would claim state GL no longer has.
  void InvalidateGl();
  // Covers the whole render target with depth 0 to 1, or has zero size when no target is set.
  D3DVIEWPORT9 TargetViewport() const;

  // States
  void NoteRenderState(D3DRENDERSTATETYPE state);
  void ApplyRasterStates();
  void ApplyBlend();
  void ApplyDepthStencil();
  void ApplyTargets();
  void Attach(unsigned framebuffer, Surface* colour);
  void CopyTexels(Surface* source, const RECT& from, Surface* dest, const RECT& to);
  void ActiveLights(const DeviceState::LightSlot** lights, unsigned* count) const;

  // Draw preparation
  HRESULT PrepareDraw(UINT streamZeroStride, bool userPointer);
  HRESULT PrepareState(const VertexLayout** layout);
  bool Batchable(UINT stride, UINT vertices);
  HRESULT AddToBatch(unsigned mode, UINT stride, const void* vertices, UINT count);
  const VertexLayout* CurrentLayout();
  void BuildKey(const VertexLayout& layout, FixedFunctionKey* key) const;
  void SelectProgram(const VertexLayout& layout);
  void UseProgram(unsigned program);
  bool UseHookProgram(const VertexLayout& layout);
  void ApplyHookAlphaTest();
  void UploadUniforms(FixedFunctionProgram* program);
  void UploadTransforms(FixedFunctionProgram* program);
  void UploadLights(FixedFunctionProgram* program);
  void UploadFactors(FixedFunctionProgram* program);
  void BindTextures();
  void ApplySampler(unsigned unit);
  void ApplyLayout(const VertexLayout& layout);
  bool BindStreams(const VertexLayout& layout, bool userPointer, UINT userStride);
  void UploadUserVertices(const void* vertices, size_t size, size_t padding);
  bool VertexRangeFits(UINT firstVertex, UINT vertexCount) const;

  // Holds a reference from constructor to destructor, so the parent outlives the device.
  IDirect3D9* direct3D_;
  // Supplies the back buffer format when the application leaves it unknown, and the refresh rate
  // for pacing.
  D3DDISPLAYMODE desktop_;
  D3DCAPS9 caps_;
  D3DPRESENT_PARAMETERS parameters_ = {};
  // Declared before the members that hold GL objects. Members are destroyed in reverse order, so
  // the window goes after them.
  DeviceWindow window_;
  // Needs Init with a current context, then a ramp and a size, before Run and Show.
  PresentPass present_;
  BlitProgram blit_;
  PresentPacer pacer_;
  DeviceState state_;
  // Kept so that GetGammaRamp can answer; starts as the identity ramp.
  D3DGAMMARAMP ramp_;
  Loss lost_ = kWorking;
  // The generation this device has already answered for. A difference from the global count means
  // a loss not yet reported.
  unsigned lossGeneration_ = 0;
  bool inScene_ = false;

  // The four surface pointers hold separate references. After a reset the back buffer therefore
  // has two from the device, one here and one through renderTarget_.
  Surface* backBuffer_ = nullptr;
  // Null when the application asked for no automatic depth buffer.
  Surface* autoDepthStencil_ = nullptr;
  Surface* renderTarget_ = nullptr;
  Surface* depthStencil_ = nullptr;
  unsigned framebuffer_ = 0;
  // StretchRect's source and destination.
  unsigned readFramebuffer_ = 0, drawFramebuffer_ = 0;

  // Sized by kSamplers while the GL arrays below use kStages, so an index valid here must be
  // checked before it is used there. Bound textures are held by reference.
  IDirect3DBaseTexture9* textures_[DeviceState::kSamplers] = {};
  unsigned samplers_[DeviceState::kStages] = {};
  // Starts false; the reset that ends Init sets the entries true, so the first draw sends the
  // sampler states.
  bool samplerDirty_[DeviceState::kStages] = {};
  unsigned whiteTexture_ = 0;
  // GL names last bound, with 0 for a binding that is no longer known.
  unsigned boundTextures_[DeviceState::kStages] = {};

  // Holds references; the offset and stride of a stream sit at the same index in the next two
  // arrays.
  VertexBuffer* streams_[kStreams] = {};
  UINT streamOffsets_[kStreams] = {};
  UINT streamStrides_[kStreams] = {};
  IndexBuffer* indices_ = nullptr;
  DWORD fvf_ = 0;
  VertexDeclaration* declaration_ = nullptr;
  bool useDeclaration_ = false;
  // An unordered_map keeps its values in place as it grows, so a pointer to a layout stays valid
  // while its entry exists.
  std::unordered_map<DWORD, VertexLayout> fvfLayouts_;
  unsigned vertexArray_ = 0;
  unsigned userVertices_ = 0, userIndices_ = 0;
  // User-pointer vertices with their padding, kept between draws.
  std::vector<uint8_t> userBytes_;
  // Draws held here have not reached GL. They rely on the state at the time they were added, hence
  // the flush before that state changes.
  DrawBatch batch_;
  const VertexLayout* appliedLayout_ = nullptr;
  // What the vertex array holds for a stream is the buffer, offset and stride together.
  // InvalidateGl clears the names alone.
  unsigned appliedBuffers_[kStreams] = {};
  UINT appliedOffsets_[kStreams] = {};
  UINT appliedStrides_[kStreams] = {};
  unsigned appliedIndexBuffer_ = 0;
  // InvalidateGl sets this to 0 and also disables the clip distances, so the record and GL agree
  // again.
  unsigned appliedClipPlanes_ = 0;

  // Owns the programs. They live behind unique_ptr, so program_ stays valid when the map rehashes,
  // but not once the map is cleared.
  std::unordered_map<FixedFunctionKey, std::unique_ptr<FixedFunctionProgram>, FixedFunctionKeyHash> programs_;
  FixedFunctionProgram* program_ = nullptr;
  // The program made current last, fixed-function or an effect pass's.
  unsigned boundProgram_ = 0;
  const VertexLayout* keyLayout_ = nullptr;
  // True from the start, so the first draw cannot rely on key_ before it has been built.
  bool keyDirty_ = true;
  FixedFunctionKey key_;
  // One counter per group of uniforms. A program can compare it with the value it last uploaded,
  // so a change reaches each program when that program is next used.
  uint64_t versions_[FixedFunctionProgram::kGroupCount] = {};
  uint32_t dirty_ = kAllRaster;

  // Derived transforms, recomputed when the transforms' version moves on
  // (the normal matrix only for programs that read it).
  uint64_t derivedVersion_ = ~0ull, normalVersion_ = ~0ull;
  // Unset until first derived. The version marks start at the largest 64-bit value while the
  // counters start at 0, so the first comparison finds them stale. Points are row vectors, so
  // world comes first in the product, then view, then projection.
  D3DMATRIX worldView_, worldViewProjection_;
  // Nine floats, a 3 by 3 matrix, with its own version mark because it may be older than the two
  // above.
  float normalMatrix_[9];

  // Stored without AddRef, so a query must leave through EndOcclusion before it is destroyed. Null
  // means nothing is being counted.
  Query* activeQuery_ = nullptr;

  // The effect pass drawing instead of the fixed-function programs, and the
  // alpha test its draws were last given.
  ProgramHook* hook_ = nullptr;
  DWORD hookAlphaTest_[3] = {0, 0, 0};
};
