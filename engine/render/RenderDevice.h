// The one global wrapper around the Direct3D 9 device: adapters and display
// modes, device creation with its safe-mode fallback, gamma, the cached
// transforms and frustum, state forwarding, the frame's lights, occlusion
// queries and the editing helpers' simple shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/AdapterInfo.h"
#include "engine/render/HelperGeometry.h"
#include "engine/render/LightRecord.h"
#include "engine/render/TextureType.h"
#include "engine/render/VideoSettings.h"
#include "engine/render/ViewportRect.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "platform/d3dx9/D3DX9Tex.h"
#include "platform/system/System.h"

struct TextureSlot;

// The system's own error codes, negative as HRESULTs are.
const HRESULT RENDER_ERROR_NO_DIRECT3D = static_cast<int32_t>(0x82000001u);
const HRESULT RENDER_ERROR_NO_COMPATIBLE_DEVICES = static_cast<int32_t>(0x82000003u);

class RenderDevice {
 public:
  static constexpr int MaxAdapters = 10;
  static constexpr int MaxCollectedModes = 100;
  static constexpr int MaxFrameLights = 32;
  // The format of every depth surface the texture manager creates: the depth
  // and stencil of the back buffer, so a scene drawn into a target (water
  // reflections over a whole terrain) keeps the screen's depth precision.
  static constexpr D3DFORMAT DepthSurfaceFormat = D3DFMT_D24S8;

  RenderDevice();

  // ---- Set-up: adapters, modes, device, gamma --------------------------
  HRESULT Initialize();
  HRESULT EnumerateAdapters();
  void SetDisplayMode(uint32_t width, uint32_t height, int bitCount, int multiSampleType);
  void SelectNextMode(VideoSettings& settings) const;
  void SelectPreviousMode(VideoSettings& settings) const;
  int CreateDevice(HWND focusWindow);
  int ResetDevice();
  void ApplyBrightness();
  HRESULT TestCooperativeLevel();
  void Release();
  DWORD GetMaxTextureWidth() const;
  bool CheckTextureFormat(D3DFORMAT adapterFormat, D3DFORMAT textureFormat) const;
  bool SupportsVertexShader(int major, int minor) const;
  HRESULT ShowError(HRESULT code);
  void ReadVideoIni();
  void SetDefaultVideoSettings();
  void WriteVideoIni() const;

  // The ramp for a brightness in percent, clamped to the 10..200 that the
  // configuration offers (beyond that the entries would wrap).
  static void BuildBrightnessRamp(int brightness, D3DGAMMARAMP& ramp);
  static const char* ErrorMessage(HRESULT code);

  // ---- Transforms and frustum ------------------------------------------
  HRESULT SetWorldMatrix(const D3DXMATRIX& matrix);
  HRESULT SetViewMatrix(const D3DXMATRIX& matrix);
  HRESULT SetProjectionMatrix(const D3DXMATRIX& matrix);
  HRESULT SetPerspective(float fieldOfView, float nearPlane, float farPlane);
  HRESULT SetCamera(const D3DXVECTOR3& eye, const D3DXVECTOR3& lookAt, const D3DXVECTOR3& up);
  void GetWorldMatrix(D3DXMATRIX& out) const { out = worldMatrix; }
  void GetViewMatrix(D3DXMATRIX& out) const { out = viewMatrix; }
  void GetInverseViewMatrix(D3DXMATRIX& out) const { out = inverseViewMatrix; }
  void GetProjectionMatrix(D3DXMATRIX& out) const { out = projectionMatrix; }
  void GetCamera(D3DXVECTOR3& eye, D3DXVECTOR3& lookAt, D3DXVECTOR3& up) const;
  const D3DXMATRIX& GetWorldViewProjection() const { return worldViewProjection; }
  void UpdateWorldViewProjection();
  void UpdateFrustum();
  float GetAspectRatio() const;
  void PixelsToViewportFractions(float& x, float& y) const;
  bool IsBoxVisible(const D3DXVECTOR3* corners) const;

  // ---- Forwarders -------------------------------------------------------
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value);
  HRESULT LightEnable(DWORD index, BOOL on);
  HRESULT Clear(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil);
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount);
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT vertexCount, UINT startIndex,
                               UINT primitiveCount);
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture);
  ViewportRect GetViewport();
  HRESULT SetViewport(int x, int y, int width, int height);
  HRESULT CreateVertexBuffer(UINT length, DWORD fvf, IDirect3DVertexBuffer9** buffer);
  HRESULT CreateIndexBuffer(UINT length, IDirect3DIndexBuffer9** buffer);
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, DWORD fvf, UINT stride);

  // ---- Textures and targets (the TextureManager's device side) ---------
  // The image's kind decides the texture: volume, cube or 2D, in the managed
  // pool. Width and height 0 take the image's size.
  HRESULT LoadTextureFromMemory(IDirect3DBaseTexture9** texture, const void* bytes, UINT size,
                                TextureType* type, UINT width, UINT height, D3DFORMAT format, UINT mipLevels);
  HRESULT LoadTextureFromFile(IDirect3DBaseTexture9** texture, const char* file, TextureType* type,
                              UINT width, UINT height, D3DFORMAT format, UINT mipLevels);
  // One level in the default pool: 2D (dynamic), render target, cube, cube
  // render target; other types E_FAIL.
  HRESULT CreateTextureResource(TextureSlot* slot, UINT width, UINT height, TextureType type,
                                D3DFORMAT format);
  HRESULT CreateDepthSurface(TextureSlot* slot, UINT width, UINT height);
  HRESULT ReleaseTextureResource(TextureSlot* slot, TextureType type);
  HRESULT ReleaseSurface(IDirect3DSurface9** surface);
  HRESULT SaveTextureToFile(const TextureSlot& slot, const char* file);
  HRESULT LockTextureRect(IDirect3DBaseTexture9* texture, D3DLOCKED_RECT* locked, UINT level);
  HRESULT UnlockTextureRect(IDirect3DBaseTexture9* texture, UINT level);
  // A 2D level or a cube face (level 0), with an added reference.
  HRESULT GetTextureSurface(const TextureSlot& slot, UINT faceOrLevel, IDirect3DSurface9** surface);
  HRESULT SetRenderTarget(IDirect3DSurface9* colour, IDirect3DSurface9* depth);
  // Each with an added reference.
  HRESULT GetRenderTarget(IDirect3DSurface9** surface);
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface);
  // Level 0 of the whole source onto level 0 of the whole destination.
  HRESULT StretchTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination);
  HRESULT CopyBackBufferToTexture(IDirect3DBaseTexture9* destination);
  HRESULT FillTexture(IDirect3DBaseTexture9* texture, LPD3DXFILL2D function, void* data);

  // ---- Frame lights -----------------------------------------------------
  void SetAmbientLight(LightRecord light);
  void AddDirectionalLight(LightRecord light);
  void AddPointLight(LightRecord light);
  void GetAmbientLight(LightRecord& out) const;
  int GetDirectionalLightCount() const;
  void GetDirectionalLight(LightRecord& out, int index) const;
  int GetPointLightCount() const;
  void GetPointLight(LightRecord& out, int index) const;

  // ---- Presenting -------------------------------------------------------
  HRESULT Present(const RECT* sourceRect, const RECT* destinationRect, HWND window,
                  const RGNDATA* dirtyRegion);
  int PresentIfOddFrame(const RECT* sourceRect, const RECT* destinationRect, HWND window,
                        const RGNDATA* dirtyRegion);

  // ---- Occlusion queries ------------------------------------------------
  void CreateOcclusionQuery(int& index);
  void BeginOcclusionQuery(int index);
  void EndOcclusionQuery(int index);
  void GetOcclusionQueryResult(int index, DWORD& pixelCount);
  void RecreateOcclusionQueries();
  // The visible pixels of a query made on the device: a flushed read repeated
  // while the result is pending, for at most a second; a query that has not
  // answered by then, or answers an error, counts 0.
  static DWORD WaitForOcclusionResult(IDirect3DQuery9* query);

  // ---- Helper drawing ---------------------------------------------------
  void CreateHelperGeometry();
  void DrawSphere(float x, float y, float z, float radius, D3DCOLOR colour);
  void DrawSphereBand(float x, float y, float z, float radius, float lowerAngle, float upperAngle,
                      const D3DXMATRIX& rotation, D3DCOLOR colour);
  void DrawBox(float x, float y, float z, float sx, float sy, float sz, D3DCOLOR colour,
               const D3DXMATRIX& rotation);
  void DrawCapsule(float radius, float halfLength, const D3DXMATRIX& rotation, const D3DXVECTOR3& position,
                   D3DCOLOR colour);
  void DrawAxisCircle(float cx, float cy, float cz, float radius, int axis, D3DCOLOR frontColour,
                      D3DCOLOR backColour, bool depthColouring);
  void DrawScreenLine(float x0, float y0, float x1, float y1, D3DCOLOR colour);
  void DrawLine3D(float x0, float y0, float z0, float x1, float y1, float z1, D3DCOLOR colour);
  void DrawScreenRect(float x, float y, float width, float height, D3DCOLOR colour);
  void DrawScreenRotatedRect(float centreX, float centreY, float width, float height, float angle,
                             D3DCOLOR colour);

  // ---- State (other subsystems read these and the device pointer) -------
  std::vector<IDirect3DQuery9*> occlusionQueries;
  VideoSettings videoSettings;
  AdapterInfo adapters[MaxAdapters];
  int adapterCount;
  UINT selectedAdapter;
  D3DDEVTYPE deviceType;
  IDirect3D9* d3d;
  IDirect3DDevice9* device;
  D3DDISPLAYMODE desktopMode;
  D3DPRESENT_PARAMETERS presentParameters;
  int frameParity;
  // The window the device was created for, the owner of the tools' file
  // dialogs; none before CreateDevice.
  HWND focusWindow;

 private:
  const AdapterInfo& SelectedAdapterInfo() const;
  int FindMode(const AdapterInfo& adapter, uint32_t width, uint32_t height, int bitCount) const;
  void TakeMode(VideoSettings& settings, const DisplayMode& mode) const;
  void EnumerateAdapterModes(UINT adapter, AdapterInfo& info);
  void CheckAdapterFormats(UINT adapter, AdapterInfo& info);
  void SetDefaultModeSettings();
  void BuildPresentParameters();
  DWORD VertexProcessingFlags() const;
  bool TryCreateDevice(HWND focusWindow, DWORD flags);
  void UseSafeMode();
  void ReleaseOcclusionQueries();
  void ReleaseHelperGeometry();
  void ReadVideoIniLines(FILE* file);
  void DrawHelperBuffer(IDirect3DVertexBuffer9* buffer, UINT triangleCount, const D3DXMATRIX& world,
                        D3DCOLOR colour);
  void FillHelperBuffer(IDirect3DVertexBuffer9* buffer, const void* vertices, UINT size);

  D3DXMATRIX worldMatrix;
  D3DXMATRIX viewMatrix;
  D3DXMATRIX inverseViewMatrix;
  D3DXMATRIX projectionMatrix;
  D3DXMATRIX worldViewProjection;
  D3DXPLANE frustumPlanes[6];
  D3DXVECTOR3 cameraEye;
  D3DXVECTOR3 cameraLookAt;
  D3DXVECTOR3 cameraUp;
  LightRecord ambientLight;
  int directionalLightCount;
  LightRecord directionalLights[MaxFrameLights];
  int pointLightCount;
  LightRecord pointLights[MaxFrameLights];
  bool lightsUnset;

  IDirect3DVertexBuffer9* sphereBuffer;
  UINT spherePrimitiveCount;
  IDirect3DVertexBuffer9* boxBuffer;
  IDirect3DVertexBuffer9* bandBuffer;
  IDirect3DVertexBuffer9* capsuleBuffer;
  IDirect3DVertexBuffer9* screenLineBuffer;
  IDirect3DVertexBuffer9* lineBuffer;
};

extern RenderDevice g_RenderDevice;
