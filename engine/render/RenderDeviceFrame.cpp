// RenderDevice per frame: cached transforms and frustum, state forwarding,
// presenting and occlusion queries.
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"

namespace {

// A query that has not answered by then counts as hidden.
const uint64_t QueryWaitLimitMs = 1000;

}  // namespace

// ---- Transforms and frustum ---------------------------------------------

HRESULT RenderDevice::SetWorldMatrix(const D3DXMATRIX& matrix) {
  // The cache is updated even without a device, so the getters and the combined matrix stay
  // current while the call reports D3DERR_INVALIDCALL. The frustum needs no update, as its planes
  // come from view and projection alone.
  worldMatrix = matrix;
  UpdateWorldViewProjection();
  return device ? device->SetTransform(D3DTS_WORLD, &worldMatrix) : D3DERR_INVALIDCALL;
}

// Everything derived from the view is refreshed here: the combined matrix, the frustum planes and
// the inverse. The camera vectors are not, so GetCamera keeps answering with the last SetCamera
// values when a view matrix is set directly.
HRESULT RenderDevice::SetViewMatrix(const D3DXMATRIX& matrix) {
  viewMatrix = matrix;
  UpdateWorldViewProjection();
  UpdateFrustum();
  D3DXMatrixInverse(&inverseViewMatrix, nullptr, &viewMatrix);
  return device ? device->SetTransform(D3DTS_VIEW, &viewMatrix) : D3DERR_INVALIDCALL;
}

HRESULT RenderDevice::SetProjectionMatrix(const D3DXMATRIX& matrix) {
  projectionMatrix = matrix;
  UpdateWorldViewProjection();
  UpdateFrustum();
  return device ? device->SetTransform(D3DTS_PROJECTION, &projectionMatrix) : D3DERR_INVALIDCALL;
}

// The vertical field of view is given in degrees. The aspect ratio is read at the time of the
// call, so a change of the configured size reaches the projection only when this is called again.
HRESULT RenderDevice::SetPerspective(float fieldOfView, float nearPlane, float farPlane) {
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, fieldOfView * DegreesToRadiansFactor, GetAspectRatio(), nearPlane,
                             farPlane);
  return SetProjectionMatrix(projection);
}

// Keeps the three vectors for GetCamera, then passes the left-handed view through SetViewMatrix so
// that the derived matrices and planes follow.
HRESULT RenderDevice::SetCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up) {
  cameraEye = eye;
  cameraLookAt = lookAt;
  cameraUp = up;
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &cameraEye, &cameraLookAt, &cameraUp);
  return SetViewMatrix(view);
}

void RenderDevice::GetCamera(D3DXVECTOR3& eye, D3DXVECTOR3& lookAt, D3DXVECTOR3& up) const {
  eye = cameraEye;
  lookAt = cameraLookAt;
  up = cameraUp;
}

// Direct3D uses row vectors, so the order is world, then view, then projection; swapping factors
// would give a different transform. The second multiply may write over its own input, which D3DX
// permits.
void RenderDevice::UpdateWorldViewProjection() {
  D3DXMatrixMultiply(&worldViewProjection, &worldMatrix, &viewMatrix);
  D3DXMatrixMultiply(&worldViewProjection, &worldViewProjection, &projectionMatrix);
}

// The world matrix is left out, so the planes lie in world space and IsBoxVisible expects
// world-space corners.
void RenderDevice::UpdateFrustum() {
  D3DXMATRIX viewProjection;
  D3DXMatrixMultiply(&viewProjection, &viewMatrix, &projectionMatrix);
  ExtractFrustumPlanes(viewProjection, frustumPlanes);
}

// Uses the configured size and not the current viewport or render target. After the safe mode it
// is 640 / 480, about 1.33. The height must not be zero.
float RenderDevice::GetAspectRatio() const {
  return static_cast<float>(videoSettings.width) / static_cast<float>(videoSettings.height);
}

// Converts in place: with a configured width of 640, x = 320 becomes 0.5. DrawScreenLine takes
// fractions of this kind, but scales them by the current viewport.
void RenderDevice::PixelsToViewportFractions(float& x, float& y) const {
  x /= static_cast<float>(videoSettings.width);
  y /= static_cast<float>(videoSettings.height);
}

bool RenderDevice::IsBoxVisible(const D3DXVECTOR3* corners) const {
  return IsBoxInFrustum(corners, frustumPlanes);
}

// ---- Forwarders -----------------------------------------------------------

HRESULT RenderDevice::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // The forwarders from here to SetStreamSource use the device without a check, unlike the matrix
  // setters, so they may be called only after CreateDevice has succeeded.
  return device->SetRenderState(state, value);
}

HRESULT RenderDevice::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  return device->GetRenderState(state, value);
}

HRESULT RenderDevice::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  return device->SetTextureStageState(stage, type, value);
}

HRESULT RenderDevice::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
  return device->SetSamplerState(sampler, type, value);
}

HRESULT RenderDevice::LightEnable(DWORD index, BOOL on) { return device->LightEnable(index, on); }

HRESULT RenderDevice::Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                            DWORD stencil) {
  return device->Clear(rectCount, rects, flags, colour, z, stencil);
}

HRESULT RenderDevice::BeginScene() { return device->BeginScene(); }

HRESULT RenderDevice::EndScene() { return device->EndScene(); }

HRESULT RenderDevice::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  return device->DrawPrimitive(type, startVertex, primitiveCount);
}

HRESULT RenderDevice::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT vertexCount,
                                           UINT startIndex, UINT primitiveCount) {
  // The 0 is the lowest vertex index, counted from baseVertex, so vertexCount must cover the range
  // from baseVertex up to the highest index used.
  return device->DrawIndexedPrimitive(type, baseVertex, 0, vertexCount, startIndex, primitiveCount);
}

HRESULT RenderDevice::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
  return device->SetTexture(stage, texture);
}

ViewportRect RenderDevice::GetViewport() {
  // Zeroed first, so a failed query yields an empty rectangle instead of stray values.
  D3DVIEWPORT9 viewport = {};
  device->GetViewport(&viewport);
  return {static_cast<int>(viewport.X), static_cast<int>(viewport.Y), static_cast<int>(viewport.Width),
          static_cast<int>(viewport.Height)};
}

// The depth range is set back to the full 0 to 1 with each call. Position and size must not be
// negative, as the casts would turn them into huge unsigned values.
HRESULT RenderDevice::SetViewport(int x, int y, int width, int height) {
  D3DVIEWPORT9 viewport = {static_cast<DWORD>(x),
                           static_cast<DWORD>(y),
                           static_cast<DWORD>(width),
                           static_cast<DWORD>(height),
                           0.0f,
                           1.0f};
  return device->SetViewport(&viewport);
}

HRESULT RenderDevice::CreateVertexBuffer(UINT length, DWORD fvf, IDirect3DVertexBuffer9** buffer) {
  *buffer = nullptr;
  // Managed buffers survive a device reset, so ResetDevice need not rebuild them.
  return device->CreateVertexBuffer(length, 0, fvf, D3DPOOL_MANAGED, buffer, nullptr);
}

HRESULT RenderDevice::CreateIndexBuffer(UINT length, IDirect3DIndexBuffer9** buffer) {
  *buffer = nullptr;
  // The length is in bytes and the indices are 16 bits wide: 36 indices need 72 bytes.
  return device->CreateIndexBuffer(length, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, buffer, nullptr);
}

// The vertex format is set together with the stream so that the two cannot disagree. Only the
// stream's result is returned.
HRESULT RenderDevice::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, DWORD fvf, UINT stride) {
  device->SetFVF(fvf);
  return device->SetStreamSource(stream, buffer, 0, stride);
}

// ---- Presenting -------------------------------------------------------------

HRESULT RenderDevice::Present(const RECT* sourceRect, const RECT* destinationRect, HWND window,
                              const RGNDATA* dirtyRegion) {
  // The parity flips and the frame's lights are dropped whether or not a device exists, so lights
  // have to be added again for each frame.
  frameParity ^= 1;
  directionalLightCount = 0;
  pointLightCount = 0;
  lightsUnset = true;
  return device ? device->Present(sourceRect, destinationRect, window, dirtyRegion) : D3DERR_INVALIDCALL;
}

// Evens out the number of presents. After three calls of Present from a parity of 0 it is 1, so
// one more present follows and the parity returns to 0; after two calls nothing happens. The
// device is called directly, which leaves the frame lights alone. The result is always 0.
int RenderDevice::PresentIfOddFrame(const RECT* sourceRect, const RECT* destinationRect, HWND window,
                                    const RGNDATA* dirtyRegion) {
  if (frameParity == 1) {
    if (device) device->Present(sourceRect, destinationRect, window, dirtyRegion);
    frameParity = 0;
  }
  return 0;
}

// ---- Occlusion queries --------------------------------------------------------

void RenderDevice::CreateOcclusionQuery(int& index) {
  IDirect3DQuery9* query = nullptr;
  // A failed creation still takes a slot, holding null. The caller gets a valid index, on which
  // begin and end do nothing and the result is 0.
  if (!device || FAILED(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query))) query = nullptr;
  occlusionQueries.push_back(query);
  index = static_cast<int>(occlusionQueries.size()) - 1;
}

void RenderDevice::BeginOcclusionQuery(int index) {
  if (index < 0 || index >= static_cast<int>(occlusionQueries.size()) || !occlusionQueries[index]) return;
  occlusionQueries[index]->Issue(D3DISSUE_BEGIN);
}

void RenderDevice::EndOcclusionQuery(int index) {
  if (index < 0 || index >= static_cast<int>(occlusionQueries.size()) || !occlusionQueries[index]) return;
  occlusionQueries[index]->Issue(D3DISSUE_END);
}

void RenderDevice::GetOcclusionQueryResult(int index, DWORD& pixelCount) {
  pixelCount = 0;
  if (index < 0 || index >= static_cast<int>(occlusionQueries.size()) || !occlusionQueries[index]) return;
  pixelCount = WaitForOcclusionResult(occlusionQueries[index]);
}

DWORD RenderDevice::WaitForOcclusionResult(IDirect3DQuery9* query) {
  if (!query) return 0;
  uint64_t start = timeGetTime();
  uint32_t visible = 0;
  HRESULT result;
  // S_FALSE means the result is pending. The flush flag pushes queued commands to the driver;
  // without it the query might never finish. The loop spins without sleeping, so a late result
  // holds up the calling thread.
  while ((result = query->GetData(&visible, sizeof(visible), D3DGETDATA_FLUSH)) == S_FALSE) {
    if (timeGetTime() - start > QueryWaitLimitMs) return 0;
  }
  return result == S_OK ? visible : 0;
}

// Refills the slots in place, so indices held by callers stay good. Results of the old queries are
// lost, and each new query needs its own begin and end before it is read.
void RenderDevice::RecreateOcclusionQueries() {
  if (!device) return;
  for (IDirect3DQuery9*& query : occlusionQueries) {
    if (query) query->Release();
    query = nullptr;
    if (FAILED(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &query))) query = nullptr;
  }
}

void RenderDevice::ReleaseOcclusionQueries() {
  for (IDirect3DQuery9*& query : occlusionQueries) {
    if (query) query->Release();
    query = nullptr;
  }
}
