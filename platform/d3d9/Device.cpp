/*
 * Brings a Direct3D 9 device up on an OpenGL 4.5 context, runs its frames and carries it through
 * loss and reset. Create builds the object and Init opens the window and the GL objects, ending in
 * CreateSwapChain, which Reset also calls to rebuild targets and initial state. Draws may wait in
 * a batch, so code here that changes what they depend on calls FlushDraws first. Present sends the
 * back buffer through the gamma pass to the window, then marks the cached GL state stale. A loss
 * is a step of one shared generation number, which a device compares with its own copy.
 */
#include "platform/d3d9/Device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/d3d9/FormatSupport.h"
#include "platform/d3d9/GlHeaders.h"
#include "platform/d3d9/IndexBuffer.h"
#include "platform/d3d9/Query.h"
#include "platform/d3d9/Surface.h"
#include "platform/d3d9/VertexBuffer.h"
#include "platform/d3d9/VertexDeclaration.h"
#include "platform/window/Window.h"

namespace {

// Devices compare this for inequality only, so one increment reaches the devices alive at that
// moment, while a device created later starts from the new value and is not lost.
unsigned g_lossGeneration = 0;

D3DGAMMARAMP IdentityRamp() {
  D3DGAMMARAMP ramp;
  // The factor 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes 32896 and 255
  // becomes 65535.
  for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(i * 257);
  return ramp;
}

// Replaces the counted reference in a slot; a null value just empties it.
template <class T>
void Assign(T** slot, T* value) {
  // AddRef comes before Release so that assigning the object already in the slot cannot drop its
  // last reference on the way.
  if (value) value->AddRef();
  if (*slot) (*slot)->Release();
  *slot = value;
}

}  // namespace

void D3D9InjectDeviceLoss() { ++g_lossGeneration; }

HRESULT Device::Create(IDirect3D9* direct3D, UINT adapter, const D3DDISPLAYMODE& desktop,
                       const D3DCAPS9& caps, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters,
                       IDirect3DDevice9** device) {
  Device* created = new Device(direct3D, desktop, caps);
  HRESULT result = created->Init(adapter, focusWindow, parameters);
  if (FAILED(result)) {
    // The destructor copes with a device whose Init stopped early; *device is left unwritten on
    // this path.
    created->Release();
    return result;
  }
  *device = created;
  return D3D_OK;
}

Device::Device(IDirect3D9* direct3D, const D3DDISPLAYMODE& desktop, const D3DCAPS9& caps)
    : direct3D_(direct3D),
      desktop_(desktop),
      caps_(caps),
      ramp_(IdentityRamp()),
      lossGeneration_(g_lossGeneration) {
  direct3D_->AddRef();
}

Device::~Device() {
  // If the window never opened there is no context, and none of the GL names below were created.
  if (window_.Ready()) {
    // The glDelete calls act on the current context, which may belong to another device by now.
    window_.MakeCurrent();
    FlushDraws();
    UnbindAll();
    Assign<Surface>(&renderTarget_, nullptr);
    Assign<Surface>(&depthStencil_, nullptr);
    Assign<Surface>(&backBuffer_, nullptr);
    Assign<Surface>(&autoDepthStencil_, nullptr);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteFramebuffers(1, &readFramebuffer_);
    glDeleteFramebuffers(1, &drawFramebuffer_);
    glDeleteSamplers(DeviceState::kStages, samplers_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &userVertices_);
    glDeleteBuffers(1, &userIndices_);
    programs_.clear();
  }
  direct3D_->Release();
}

// The caps are promised to the application whatever the driver is, so a driver below them is
// refused at creation. A limit the driver does not report stays 0.
bool Device::MeetsCaps() const {
  GLint textureSize = 0, attributes = 0, units = 0, clipDistances = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  glGetIntegerv(GL_MAX_CLIP_DISTANCES, &clipDistances);
  return DWORD(textureSize) >= caps_.MaxTextureWidth && attributes >= VertexLayout::kSlotCount &&
         DWORD(units) >= caps_.MaxSimultaneousTextures && DWORD(clipDistances) >= caps_.MaxUserClipPlanes;
}

HRESULT Device::Init(UINT adapter, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters) {
  if (!window_.Open(focusWindow, *parameters, int(adapter))) {
    fprintf(stderr, "d3d9: no OpenGL 4.5 context for the device\n");
    return D3DERR_NOTAVAILABLE;
  }
  if (!MeetsCaps() || !present_.Init()) return D3DERR_NOTAVAILABLE;
  // Matches Direct3D's conventions: row 0 is the top of the target and clip depth runs from 0 to
  // 1. Viewport and scissor rectangles can then be passed on without flipping y.
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PROGRAM_POINT_SIZE);
  // Rows are packed without padding. With GL's default alignment of 4, a row of five 2-byte pixels
  // would step 12 bytes instead of 10.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glCreateFramebuffers(1, &framebuffer_);
  glCreateFramebuffers(1, &readFramebuffer_);
  glCreateFramebuffers(1, &drawFramebuffer_);
  glCreateSamplers(DeviceState::kStages, samplers_);
  glCreateVertexArrays(1, &vertexArray_);
  // A core context draws only with a vertex array bound; InvalidateGl binds this one again after
  // each present.
  glBindVertexArray(vertexArray_);
  glCreateBuffers(1, &userVertices_);
  glCreateBuffers(1, &userIndices_);
  // With all bytes 0xFF the single texel samples as 1.0 in each channel.
  const uint32_t white = 0xFFFFFFFFu;
  glCreateTextures(GL_TEXTURE_2D, 1, &whiteTexture_);
  glTextureStorage2D(whiteTexture_, 1, GL_RGBA8, 1, 1);
  glTextureSubImage2D(whiteTexture_, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &white);
  present_.SetRamp(ramp_);
  return CreateSwapChain(parameters);
}

// Back buffer and automatic depth buffer at the parameters' size (the
// window's when 0), then Direct3D's initial state.
HRESULT Device::CreateSwapChain(D3DPRESENT_PARAMETERS* parameters) {
  int width = 0, height = 0;
  window_.Target(nullptr, &width, &height);
  // Zero or unknown fields are resolved in the caller's own structure, so the caller can read back
  // what was chosen. The 640 by 480 fallback covers a window that reports no size.
  if (parameters->BackBufferWidth == 0) parameters->BackBufferWidth = UINT(width > 0 ? width : 640);
  if (parameters->BackBufferHeight == 0) parameters->BackBufferHeight = UINT(height > 0 ? height : 480);
  if (parameters->BackBufferFormat == D3DFMT_UNKNOWN) parameters->BackBufferFormat = desktop_.Format;
  if (parameters->BackBufferCount == 0) parameters->BackBufferCount = 1;
  bool valid = FormatSupport::IsBackBufferFormat(parameters->BackBufferFormat) &&
               parameters->MultiSampleType == D3DMULTISAMPLE_NONE &&
               (!parameters->EnableAutoDepthStencil ||
                FormatSupport::IsDepthFormat(parameters->AutoDepthStencilFormat));
  if (!valid) return D3DERR_INVALIDCALL;
  UINT w = parameters->BackBufferWidth, h = parameters->BackBufferHeight;
  // The new back buffer is made before the old one is let go, so a refusal up to here leaves the
  // device's surfaces as they were.
  Surface* backBuffer = Surface::CreateColorTarget(this, w, h, parameters->BackBufferFormat);
  if (!backBuffer) return D3DERR_OUTOFVIDEOMEMORY;
  Assign<Surface>(&backBuffer_, nullptr);
  // Takes over the reference from creation, so no AddRef is needed; ResetState adds a second one
  // for renderTarget_.
  backBuffer_ = backBuffer;
  Assign<Surface>(&autoDepthStencil_, nullptr);
  if (parameters->EnableAutoDepthStencil) {
    autoDepthStencil_ = Surface::CreateDepthStencil(this, w, h, parameters->AutoDepthStencilFormat);
  }
  parameters_ = *parameters;
  window_.Apply(parameters_);
  pacer_.Configure(parameters_.PresentationInterval, desktop_.RefreshRate);
  present_.Resize(w, h);
  ResetState();
  return D3D_OK;
}

void Device::ResetState() {
  UnbindAll();
  Assign(&renderTarget_, backBuffer_);
  Assign(&depthStencil_, autoDepthStencil_);
  // TargetViewport reads renderTarget_, so the targets must be bound before this call.
  state_.Reset(autoDepthStencil_ != nullptr, TargetViewport());
  InvalidateGl();
}

void Device::UnbindAll() {
  for (IDirect3DBaseTexture9*& texture : textures_) Assign<IDirect3DBaseTexture9>(&texture, nullptr);
  for (VertexBuffer*& stream : streams_) Assign<VertexBuffer>(&stream, nullptr);
  Assign<IndexBuffer>(&indices_, nullptr);
  Assign<VertexDeclaration>(&declaration_, nullptr);
  useDeclaration_ = false;
  fvf_ = 0;
}

// Everything OpenGL holds is sent again at the next draw.
void Device::InvalidateGl() {
  dirty_ = kAllRaster;
  keyDirty_ = true;
  program_ = nullptr;
  appliedLayout_ = nullptr;
  // GL never hands out 0 as a buffer name, so a zero here cannot match a real buffer.
  for (unsigned i = 0; i < kStreams; ++i) appliedBuffers_[i] = 0;
  appliedIndexBuffer_ = 0;
  for (bool& sampler : samplerDirty_) sampler = true;
  for (unsigned& name : boundTextures_) name = 0;
  // Raising the counters, rather than clearing them, makes values a program stored earlier compare
  // as old.
  for (uint64_t& version : versions_) ++version;
  // Presenting turns the clip distances off behind the draws' back.
  for (unsigned i = 0; i < D3DMAXUSERCLIPPLANES; ++i) glDisable(GL_CLIP_DISTANCE0 + i);
  appliedClipPlanes_ = 0;
  glBindVertexArray(vertexArray_);
  glUseProgram(0);
  boundProgram_ = 0;
}

D3DVIEWPORT9 Device::TargetViewport() const {
  UINT width = renderTarget_ ? renderTarget_->Width() : 0,
       height = renderTarget_ ? renderTarget_->Height() : 0;
  return {0, 0, width, height, 0.0f, 1.0f};
}

// ---- Life and presentation ---------------------------------------------------

HRESULT Device::TestCooperativeLevel() {
  // A new loss is reported as lost once; the next call turns kLost into kNotReset, and the answer
  // stays D3DERR_DEVICENOTRESET until Reset succeeds.
  if (lossGeneration_ != g_lossGeneration) {
    lossGeneration_ = g_lossGeneration;
    lost_ = kLost;
    return D3DERR_DEVICELOST;
  }
  if (lost_ == kLost) lost_ = kNotReset;
  return lost_ == kWorking ? D3D_OK : D3DERR_DEVICENOTRESET;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  window_.MakeCurrent();
  if (!parameters) return D3DERR_INVALIDCALL;
  // The waiting draws and the running query belong to the old targets, so both are finished before
  // these are replaced.
  FlushDraws();
  if (activeQuery_) EndOcclusion(activeQuery_);
  HRESULT result = CreateSwapChain(parameters);
  // After a failure the loss state stays as it was, so the application can try Reset again.
  if (SUCCEEDED(result)) {
    lost_ = kWorking;
    lossGeneration_ = g_lossGeneration;
  }
  return result;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = caps_;
  return D3D_OK;
}

HRESULT Device::Present(const RECT* source, const RECT* dest, HWND destWindowOverride, const RGNDATA*) {
  window_.MakeCurrent();
  if (lossGeneration_ != g_lossGeneration || lost_ != kWorking) return D3DERR_DEVICELOST;
  FlushDraws();
  // Reads the back buffer itself, whichever render target is set at the moment.
  present_.Run(backBuffer_->ColorTexture());
  int width = 0, height = 0;
  // With no target to show on, the swap is skipped but the wait below still paces the caller's
  // loop.
  if (window_.Target(destWindowOverride, &width, &height)) {
    present_.Show(blit_, source, dest, width, height);
    window_.Swap();
  }
  InvalidateGl();
  // A due time already past returns at once, so a late frame is not delayed further.
  std::this_thread::sleep_until(pacer_.Due(PresentPacer::Clock::now()));
  return D3D_OK;
}

void Device::SetGammaRamp(UINT swapChain, DWORD, const D3DGAMMARAMP* ramp) {
  window_.MakeCurrent();
  if (swapChain != 0 || !ramp) return;
  ramp_ = *ramp;
  present_.SetRamp(ramp_);
}

void Device::GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) {
  if (swapChain == 0 && ramp) *ramp = ramp_;
}

// ---- Frame -------------------------------------------------------------------

HRESULT Device::BeginScene() {
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  FlushDraws();
  // Hands the queued commands to the driver without waiting for them to finish.
  glFlush();
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
  window_.MakeCurrent();
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_) return D3DERR_INVALIDCALL;
  FlushDraws();
  ApplyTargets();
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) mask |= GL_COLOR_BUFFER_BIT;
  if (flags & D3DCLEAR_ZBUFFER) mask |= GL_DEPTH_BUFFER_BIT;
  // A stencil clear on a surface without stencil bits is dropped silently, whereas having no depth
  // surface at all has failed above.
  if ((flags & D3DCLEAR_STENCIL) && depthStencil_->HasStencil()) mask |= GL_STENCIL_BUFFER_BIT;
  // glClear obeys the write masks, so they are opened here and marked dirty at the end for the
  // next draw to restore.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
               float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
  glClearDepth(z);
  glClearStencil(GLint(stencil & 0xFF));
  // Direct3D clears the viewport, or the given rectangles within it.
  const D3DVIEWPORT9& v = state_.viewport;
  LONG vx0 = LONG(v.X), vy0 = LONG(v.Y), vx1 = LONG(v.X + v.Width), vy1 = LONG(v.Y + v.Height);
  glEnable(GL_SCISSOR_TEST);
  DWORD areas = rects && count ? count : 1;
  for (DWORD i = 0; i < areas; ++i) {
    LONG x0 = vx0, y0 = vy0, x1 = vx1, y1 = vy1;
    // For a viewport spanning x 100 to 300 and y 50 to 150, the rectangle (250, 0, 400, 80) is cut
    // to (250, 50, 300, 80), a 50 by 30 scissor. Empty results are skipped.
    if (rects && count) {
      x0 = std::max(x0, rects[i].x1), y0 = std::max(y0, rects[i].y1);
      x1 = std::min(x1, rects[i].x2), y1 = std::min(y1, rects[i].y2);
    }
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(GLint(x0), GLint(y0), GLsizei(x1 - x0), GLsizei(y1 - y0));
    glClear(mask);
  }
  glDisable(GL_SCISSOR_TEST);
  dirty_ |= kColorMask | kDepth | kStencil;
  return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  // An unchanged viewport returns before the flush, so repeated calls do not break up a batch.
  if (memcmp(&state_.viewport, viewport, sizeof(*viewport)) == 0) return D3D_OK;
  FlushDraws();
  state_.viewport = *viewport;
  dirty_ |= kViewportState;
  ++versions_[FixedFunctionProgram::kViewport];
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = state_.viewport;
  return D3D_OK;
}

// ---- Queries -------------------------------------------------------------------

void Device::BeginOcclusion(Query* query, unsigned name) {
  // Draws batched before the query began must not be counted in it.
  FlushDraws();
  // GL runs one samples-passed query at a time, so an earlier one stops counting here.
  if (activeQuery_) glEndQuery(GL_SAMPLES_PASSED);
  glBeginQuery(GL_SAMPLES_PASSED, name);
  activeQuery_ = query;
}

void Device::EndOcclusion(Query* query) {
  // A query already replaced by a newer one was ended in BeginOcclusion, and ending it again would
  // stop the wrong count.
  if (activeQuery_ != query) return;
  FlushDraws();
  glEndQuery(GL_SAMPLES_PASSED);
  activeQuery_ = nullptr;
}
