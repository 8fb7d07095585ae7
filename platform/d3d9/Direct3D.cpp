/*
 * Answers Direct3D 9's adapter questions from a list of displays read once in the constructor, and
 * creates devices. Mode queries go through ModesOf, while caps and format queries check the
 * adapter and device type with Valid and then ask FormatSupport. CreateDevice fills its caps with
 * the same FillCaps call as GetDeviceCaps, so a device starts from what the program was told. The
 * shader switch g_noShaders is shared by all Direct3D objects.
 */
#include "platform/d3d9/Direct3D.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/d3d9/Device.h"
#include "platform/d3d9/DisplayModeList.h"
#include "platform/d3d9/FormatSupport.h"

namespace {

// Read on every GetDeviceCaps and CreateDevice call, so a change affects later calls, even on
// existing Direct3D objects.
bool g_noShaders = false;

// Reduces SDL's many pixel formats to the two adapter formats by depth: a 15-bit or 16-bit mode
// counts as R5G6B5, a 24-bit or 32-bit one as X8R8G8B8.
D3DFORMAT FormatOf(Uint32 pixelFormat) {
  return SDL_BITSPERPIXEL(pixelFormat) <= 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
}

D3DDISPLAYMODE ModeOf(const SDL_DisplayMode& mode) {
  // SDL gives 0 for an unspecified refresh rate. Using 60 matches the rate of the common sizes, so
  // DisplayModeList::Build can merge the two as duplicates.
  return {UINT(mode.w), UINT(mode.h), UINT(mode.refresh_rate > 0 ? mode.refresh_rate : 60),
          FormatOf(mode.format)};
}

std::vector<D3DDISPLAYMODE> SdlModes(int display) {
  std::vector<D3DDISPLAYMODE> modes;
  int count = SDL_GetNumDisplayModes(display);
  // A negative count, SDL's error result, simply yields an empty list.
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) modes.push_back(ModeOf(mode));
  }
  return modes;
}

}  // namespace

void D3D9ReportNoShaders(bool noShaders) { g_noShaders = noShaders; }

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  return new Direct3D();
}

Direct3D::Direct3D() : video_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
  int displays = video_ ? SDL_GetNumVideoDisplays() : 0;
  // The empty() test forces one pass even when no display is reported, so adapter 0 always exists.
  // With displays at 0, that pass makes no display queries and yields "Display" at 1024x768, 60
  // Hz, X8R8G8B8. Otherwise adapter indices equal SDL display indices.
  for (int display = 0; display < displays || adapters_.empty(); ++display) {
    Adapter adapter;
    const char* name = display < displays ? SDL_GetDisplayName(display) : nullptr;
    adapter.name = name ? name : "Display";
    SDL_DisplayMode desktop;
    bool known = display < displays && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w > 0 &&
                 desktop.h > 0;
    adapter.desktop = known ? ModeOf(desktop) : D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    std::vector<D3DDISPLAYMODE> own = display < displays ? SdlModes(display) : std::vector<D3DDISPLAYMODE>();
    // SDL may list no modes at all, so the desktop mode is added explicitly. Build keeps it in the
    // list of its own format and drops it if it is a repeat.
    own.push_back(adapter.desktop);
    adapter.x8r8g8b8Modes = DisplayModeList::Build(own, D3DFMT_X8R8G8B8);
    adapter.r5g6b5Modes = DisplayModeList::Build(own, D3DFMT_R5G6B5);
    adapters_.push_back(adapter);
  }
}

Direct3D::~Direct3D() {
  // SDL counts subsystem initialisations, so only a successful one may be paired with a quit.
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

UINT Direct3D::GetAdapterCount() { return UINT(adapters_.size()); }

HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) {
  if (adapter >= adapters_.size() || !identifier) return D3DERR_INVALIDCALL;
  // Fields not written below stay zero. snprintf cuts a long display name to fit and still
  // terminates it.
  memset(identifier, 0, sizeof(*identifier));
  snprintf(identifier->Driver, sizeof(identifier->Driver), "OpenGL 4.5");
  snprintf(identifier->Description, sizeof(identifier->Description), "OpenGL 4.5 device on %s",
           adapters_[adapter].name.c_str());
  // Device names count from one: adapter 0 becomes "DISPLAY1".
  snprintf(identifier->DeviceName, sizeof(identifier->DeviceName), "DISPLAY%u", adapter + 1);
  return D3D_OK;
}

// Null means a bad adapter or a format without a list. GetAdapterModeCount turns that into 0 and
// EnumAdapterModes into D3DERR_INVALIDCALL. The pointer stays good for the object's life, since
// adapters_ is not changed after construction.
const std::vector<D3DDISPLAYMODE>* Direct3D::ModesOf(UINT adapter, D3DFORMAT format) const {
  if (adapter >= adapters_.size()) return nullptr;
  if (format == D3DFMT_X8R8G8B8) return &adapters_[adapter].x8r8g8b8Modes;
  if (format == D3DFMT_R5G6B5) return &adapters_[adapter].r5g6b5Modes;
  return nullptr;
}

// HAL and REF are accepted alike; other device types are refused.
bool Direct3D::Valid(UINT adapter, D3DDEVTYPE type) const {
  return adapter < adapters_.size() && (type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF);
}

UINT Direct3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format) {
  const std::vector<D3DDISPLAYMODE>* modes = ModesOf(adapter, format);
  return modes ? UINT(modes->size()) : 0;
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) {
  const std::vector<D3DDISPLAYMODE>* modes = ModesOf(adapter, format);
  if (!modes || !out || mode >= modes->size()) return D3DERR_INVALIDCALL;
  *out = (*modes)[mode];
  return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) {
  if (adapter >= adapters_.size() || !mode) return D3DERR_INVALIDCALL;
  *mode = adapters_[adapter].desktop;
  return D3D_OK;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) {
  if (!Valid(adapter, type) || !caps) return D3DERR_INVALIDCALL;
  FormatSupport::FillCaps(adapter, type, g_noShaders, caps);
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) {
  if (!Valid(adapter, type)) return D3DERR_INVALIDCALL;
  // An unknown back buffer format stands for the current display format, which only makes sense in
  // a window. So D3DFMT_UNKNOWN passes when windowed and gives D3DERR_NOTAVAILABLE in full screen.
  bool backBuffer =
      FormatSupport::IsBackBufferFormat(backBufferFormat) || (windowed && backBufferFormat == D3DFMT_UNKNOWN);
  return FormatSupport::IsAdapterFormat(adapterFormat) && backBuffer ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                    D3DRESOURCETYPE resourceType, D3DFORMAT format) {
  if (!Valid(adapter, type)) return D3DERR_INVALIDCALL;
  return FormatSupport::CheckFormat(adapterFormat, usage, resourceType, format);
}

HRESULT Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, BOOL windowed,
                                             D3DMULTISAMPLE_TYPE multiSample, DWORD* qualityLevels) {
  if (!Valid(adapter, type)) return D3DERR_INVALIDCALL;
  return FormatSupport::CheckMultiSample(format, multiSample, qualityLevels);
}

HRESULT Direct3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) {
  if (!Valid(adapter, type)) return D3DERR_INVALIDCALL;
  // Each format is judged on its own, so depths need not agree: R5G6B5 with D24S8 is a match.
  bool match = FormatSupport::IsAdapterFormat(adapterFormat) &&
               FormatSupport::IsRenderTargetFormat(renderTargetFormat) &&
               FormatSupport::IsDepthFormat(depthFormat);
  return match ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  // The output was cleared first, so these failures leave the caller a null device. Without video
  // the placeholder adapter can still be queried, but no device can be made on it.
  if (!Valid(adapter, type) || !parameters || !video_) return D3DERR_INVALIDCALL;
  D3DCAPS9 caps;
  FormatSupport::FillCaps(adapter, type, g_noShaders, &caps);
  HRESULT result =
      Device::Create(this, adapter, adapters_[adapter].desktop, caps, focusWindow, parameters, device);
  return result;
}
