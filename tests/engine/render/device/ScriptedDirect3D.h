// A Direct3D object whose adapters, modes, checks and device creations are
// scripted by the test, recording the creation requests it receives.
#pragma once

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

namespace test {

// A correctly negative failure code for the script.
const HRESULT ScriptedFailure = static_cast<int32_t>(0x80004005u);

// One adapter's answers. A format or multisample type missing from its set is refused with
// ScriptedFailure, so even "no multisampling" passes only if 0 is in multiSamples.
struct ScriptedAdapter {
  std::string description;
  std::vector<D3DDISPLAYMODE> x8r8g8b8Modes;
  std::vector<D3DDISPLAYMODE> r5g6b5Modes;
  std::set<DWORD> depthFormats;  // D3DFORMAT values that pass both depth checks
  std::set<DWORD> multiSamples;  // multisample types that pass
  D3DCAPS9 caps;
};

inline D3DDISPLAYMODE Mode(UINT width, UINT height, D3DFORMAT format) { return {width, height, 60, format}; }

class ScriptedDirect3D : public IDirect3D9 {
 public:
  // Holds a copy of the presentation parameters, so a caller that edits its own structure between
  // attempts does not change the requests already recorded.
  struct CreateRequest {
    UINT adapter;
    D3DDEVTYPE type;
    DWORD flags;
    D3DPRESENT_PARAMETERS parameters;
  };

  std::vector<ScriptedAdapter> adapters;
  D3DDISPLAYMODE desktopMode = {1280, 1024, 60, D3DFMT_X8R8G8B8};
  // Each creation takes the next result; once they run out, creation fails.
  std::vector<HRESULT> createResults;
  // Handed out by a successful creation (may be null in pure tests).
  IDirect3DDevice9* deviceToHand = nullptr;
  std::vector<CreateRequest> createRequests;
  int releases = 0;

  // No reference count is kept and Release deletes nothing, so the object can be a plain member or
  // local of a test; releases tells how often it was let go.
  ULONG AddRef() override { return 1; }
  ULONG Release() override {
    ++releases;
    return 0;
  }
  UINT GetAdapterCount() override { return static_cast<UINT>(adapters.size()); }
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier) override {
    // Zeroing first and copying at most size - 1 characters keeps the last byte zero, so an
    // overlong description is cut but still terminated.
    memset(identifier, 0, sizeof(*identifier));
    strncpy(identifier->Description, adapters[adapter].description.c_str(),
            sizeof(identifier->Description) - 1);
    return D3D_OK;
  }
  // The count and EnumAdapterModes read the same list, and the latter does not check its index:
  // mode must be below the count given for that adapter and format.
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    return static_cast<UINT>(ModesOf(adapter, format).size());
  }
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override {
    *out = ModesOf(adapter, format)[mode];
    return D3D_OK;
  }
  HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE* mode) override {
    *mode = desktopMode;
    return D3D_OK;
  }
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE, D3DCAPS9* caps) override {
    *caps = adapters[adapter].caps;
    return D3D_OK;
  }
  HRESULT CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override { return D3D_OK; }
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                            D3DFORMAT format) override {
    // Only depth-stencil use is scripted; a check for any other usage succeeds whatever the
    // format.
    if (usage != D3DUSAGE_DEPTHSTENCIL) return D3D_OK;
    return adapters[adapter].depthFormats.count(format) ? D3D_OK : ScriptedFailure;
  }
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE type,
                                     DWORD*) override {
    return adapters[adapter].multiSamples.count(type) ? D3D_OK : ScriptedFailure;
  }
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT depth) override {
    return adapters[adapter].depthFormats.count(depth) ? D3D_OK : ScriptedFailure;
  }
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND, DWORD flags, D3DPRESENT_PARAMETERS* parameters,
                       IDirect3DDevice9** device) override {
    // The request is recorded before its outcome is chosen, so failed attempts are listed too and
    // the new size minus one is the attempt's index. With two entries in createResults, the third
    // call has index 2 and fails with ScriptedFailure.
    createRequests.push_back({adapter, type, flags, *parameters});
    size_t attempt = createRequests.size() - 1;
    HRESULT result = attempt < createResults.size() ? createResults[attempt] : ScriptedFailure;
    *device = SUCCEEDED(result) ? deviceToHand : nullptr;
    return result;
  }

 private:
  const std::vector<D3DDISPLAYMODE>& ModesOf(UINT adapter, D3DFORMAT format) {
    // Static because a reference to it is returned and must outlive the call. Formats other than
    // the two scripted ones get this empty list, hence a mode count of 0.
    static const std::vector<D3DDISPLAYMODE> none;
    if (format == D3DFMT_X8R8G8B8) return adapters[adapter].x8r8g8b8Modes;
    if (format == D3DFMT_R5G6B5) return adapters[adapter].r5g6b5Modes;
    return none;
  }
};

}  // namespace test
