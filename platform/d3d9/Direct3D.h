// The Direct3D object: adapters are the displays SDL reports (one when video
// is unavailable), with their mode lists, caps and format checks.
#pragma once

#include <string>
#include <vector>

#include "platform/d3d9/RefCounted.h"

// The constructor takes a snapshot of the displays, and the queries answer from it without asking
// SDL again. Adapter and mode indices therefore stay stable for the object's life, and a display
// plugged in later is not seen.
class Direct3D : public RefCounted<IDirect3D9> {
 public:
  Direct3D();
  UINT GetAdapterCount() override;
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                          BOOL windowed) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE resourceType, D3DFORMAT format) override;
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                                     D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) override;
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;

 private:
  // Private, so outside code can neither delete the object directly nor place one on the stack.
  ~Direct3D() override;
  struct Adapter {
    std::string name;
    D3DDISPLAYMODE desktop;
    // Built by DisplayModeList::Build and never empty, since the common sizes are added to both.
    std::vector<D3DDISPLAYMODE> x8r8g8b8Modes, r5g6b5Modes;
  };
  const std::vector<D3DDISPLAYMODE>* ModesOf(UINT adapter, D3DFORMAT format) const;
  bool Valid(UINT adapter, D3DDEVTYPE type) const;

  // Whether this object's own SDL video initialisation succeeded. It decides whether CreateDevice
  // may work and whether the destructor shuts video down.
  bool video_;
  std::vector<Adapter> adapters_;
};
