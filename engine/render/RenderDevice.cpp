// RenderDevice set-up: the Direct3D object, adapter enumeration, display
// modes, caps queries, error messages and release.
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cstring>

#include "engine/files/LogFile.h"

// The constructor only fills in fields, so this global can be built before the program's entry
// point runs; the Direct3D object comes with Initialize.
RenderDevice g_RenderDevice;

namespace {

// The windowed argument of the multisample checks.
const BOOL FullScreen = 0;
// One 32-bit and one 16-bit format. Both the mode list and the depth and multisample checks run
// over these two.
const D3DFORMAT AdapterFormats[2] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
const char* const PerformanceAnalysisAdapter = "NVIDIA PerfHUD";

struct ErrorText {
  uint32_t code;
  const char* message;
};

// Searched from the top by ErrorMessage. The codes are kept unsigned because HRESULT is signed and
// these values have the high bit set.
const ErrorText ErrorTexts[] = {
    {0x82000001u,
     "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
     "installed on your\nsystem."},
    {0x82000003u, "Could not find any compatible Direct3D\ndevices."},
    {0x82000004u,
     "This program cannot run in a desktop\nwindow with the current display settings.\nPlease change your "
     "desktop settings to a\n16- or 32-bit display mode and re-run this\nprogram."},
    {0x82000005u, "No hardware-accelerated Direct3D devices\nwere found."},
    {0x82000006u,
     "This program requires functionality that is\nnot available on your Direct3D hardware\naccelerator."},
    {0x82000007u, "Your Direct3D hardware accelerator cannot\nrender into a window."},
    {0x82000008u,
     "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
     "settings."},
    {0x82000009u,
     "This program requires functionality that is\nnot available on your Direct3D hardware\naccelerator with "
     "the current desktop display\nsettings."},
    {0x8200000Au,
     "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up."},
    {static_cast<uint32_t>(E_OUTOFMEMORY), "Not enough memory."},
    {0x8200000Bu, "Could not load required media."},
    {0x8200000Cu, "Could not reset the Direct3D device."},
    {static_cast<uint32_t>(D3DERR_OUTOFVIDEOMEMORY), "Not enough video memory."},
};

// Direct3D lists a mode once per refresh rate; as DisplayMode holds no rate, those repeats compare
// equal and are dropped.
bool SameMode(const DisplayMode& a, const DisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.format == b.format;
}

}  // namespace

RenderDevice::RenderDevice()
    : videoSettings(),
      adapters(),
      adapterCount(0),
      selectedAdapter(0),
      deviceType(D3DDEVTYPE_HAL),
      d3d(nullptr),
      device(nullptr),
      desktopMode(),
      presentParameters(),
      frameParity(0),
      focusWindow(nullptr),
      directionalLightCount(0),
      pointLightCount(0),
      lightsUnset(true),
      sphereBuffer(nullptr),
      spherePrimitiveCount(0),
      boxBuffer(nullptr),
      bandBuffer(nullptr),
      capsuleBuffer(nullptr),
      screenLineBuffer(nullptr),
      lineBuffer(nullptr) {
  D3DXMatrixIdentity(&worldMatrix);
  viewMatrix = inverseViewMatrix = projectionMatrix = worldViewProjection = worldMatrix;
  memset(frustumPlanes, 0, sizeof(frustumPlanes));
  cameraEye = cameraLookAt = cameraUp = D3DXVECTOR3(0, 0, 0);
  // Full white colour, with position, direction, range and the reserved fields all 0.
  LightRecord white = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ambientLight = white;
  std::fill(directionalLights, directionalLights + MaxFrameLights, white);
  std::fill(pointLights, pointLights + MaxFrameLights, white);
}

// Creates the Direct3D object and fills the adapter list, but makes no device. Returns 0 on
// success; a failure is logged and shown in a message box before its code is returned.
HRESULT RenderDevice::Initialize() {
  lightsUnset = true;
  ambientLight.r = ambientLight.g = ambientLight.b = 0.2f;
  ambientLight.a = 1.0f;
  d3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!d3d) {
    const char* message = ErrorMessage(RENDER_ERROR_NO_DIRECT3D);
    g_Log.Write("%s", message);
    MessageBoxA(nullptr, message, "Error!", MB_ICONERROR);
    return RENDER_ERROR_NO_DIRECT3D;
  }
  g_Log.Write("Create D3D complete");
  HRESULT result = EnumerateAdapters();
  d3d->GetAdapterDisplayMode(0, &desktopMode);
  if (SUCCEEDED(result)) {
    g_Log.Write("Enumerate Device List complete");
    return 0;
  }
  g_Log.Write("Cant Enumerate Device List");
  d3d->Release();
  // Cleared so that a later Release does not release the object a second time.
  d3d = nullptr;
  return ShowError(result);
}

HRESULT RenderDevice::EnumerateAdapters() {
  selectedAdapter = 0;
  deviceType = D3DDEVTYPE_HAL;
  adapterCount = 0;
  UINT systemAdapters = d3d->GetAdapterCount();
  for (UINT adapter = 0; adapter < systemAdapters && adapterCount < MaxAdapters; ++adapter) {
    // The slot is claimed only when adapterCount goes up below. An adapter without a usable mode
    // leaves its slot to be wiped and filled by the next one.
    AdapterInfo& info = adapters[adapterCount];
    // The format checks only ever set flags to true, so they rely on this clearing when the
    // adapters are enumerated again. AdapterInfo must stay plain data for it.
    memset(&info, 0, sizeof(info));
    d3d->GetAdapterIdentifier(adapter, 0, &info.identifier);
    if (strcmp(info.identifier.Description, PerformanceAnalysisAdapter) == 0) {
      selectedAdapter = adapter;
      deviceType = D3DDEVTYPE_REF;
    }
    EnumerateAdapterModes(adapter, info);
    if (info.modeCount > 0) ++adapterCount;
  }
  if (adapterCount == 0) return RENDER_ERROR_NO_COMPATIBLE_DEVICES;
  // A width other than 0 means the settings were already filled in, and they are kept as they are.
  if (videoSettings.width != 0) return 0;
  SetDefaultModeSettings();
  return 0;
}

// Collects the distinct modes of both formats, sorts them, then copies them into info.modes while
// putting the 16-bit mode of a resolution first. A mode that cannot be read is skipped, as is one
// narrower than 640 or lower than 480.
void RenderDevice::EnumerateAdapterModes(UINT adapter, AdapterInfo& info) {
  std::vector<DisplayMode> collected;
  for (D3DFORMAT format : AdapterFormats) {
    UINT count = d3d->GetAdapterModeCount(adapter, format);
    for (UINT i = 0; i < count; ++i) {
      D3DDISPLAYMODE mode = {};
      if (FAILED(d3d->EnumAdapterModes(adapter, format, i, &mode))) continue;
      if (mode.Width < 640 || mode.Height < 480) continue;
      DisplayMode entry = {mode.Width, mode.Height, mode.Format};
      bool known = std::any_of(collected.begin(), collected.end(),
                               [&](const DisplayMode& m) { return SameMode(m, entry); });
      // The copy into info.modes further down has no limit of its own, so this cap is what bounds
      // it; modes past the cap are dropped.
      if (!known && collected.size() < static_cast<size_t>(MaxCollectedModes)) collected.push_back(entry);
    }
  }
  // The sort must be stable: modes of equal size keep the order of AdapterFormats, 32-bit before
  // 16-bit. The swap below looks only at neighbours and depends on that order.
  std::stable_sort(collected.begin(), collected.end(), CompareDisplayModes);
  d3d->GetDeviceCaps(adapter, D3DDEVTYPE_HAL, &info.caps);
  info.deviceTypeName = "HAL";
  CheckAdapterFormats(adapter, info);
  info.modeCount = 0;
  for (const DisplayMode& mode : collected) {
    DisplayMode* modes = info.modes;
    int n = info.modeCount++;
    modes[n] = mode;
    // Within one resolution the 16-bit mode comes first.
    if (n > 0 && modes[n - 1].width == mode.width && modes[n - 1].height == mode.height &&
        modes[n - 1].BitCount() == 32 && mode.BitCount() == 16) {
      // 800x600 at 32 bits followed by 800x600 at 16 bits ends up as 16, 32.
      std::swap(modes[n - 1], modes[n]);
    }
  }
}

// A flag is set as soon as either adapter format passes, so it does not promise support with both.
// A depth format must be usable as a depth surface and also match a render target of the adapter
// format.
void RenderDevice::CheckAdapterFormats(UINT adapter, AdapterInfo& info) {
  struct DepthFlag {
    D3DFORMAT format;
    bool AdapterInfo::*flag;
  };
  // Pairs each depth format with the AdapterInfo flag it sets, through a pointer to member, so one
  // loop serves all three.
  const DepthFlag depths[3] = {{D3DFMT_D16, &AdapterInfo::depthD16Supported},
                               {D3DFMT_D24X8, &AdapterInfo::depthD24X8Supported},
                               {D3DFMT_D32, &AdapterInfo::depthD32Supported}};
  for (D3DFORMAT format : AdapterFormats) {
    for (const DepthFlag& depth : depths) {
      if (SUCCEEDED(d3d->CheckDeviceFormat(adapter, D3DDEVTYPE_HAL, format, D3DUSAGE_DEPTHSTENCIL,
                                           D3DRTYPE_SURFACE, depth.format)) &&
          SUCCEEDED(d3d->CheckDepthStencilMatch(adapter, D3DDEVTYPE_HAL, format, format, depth.format))) {
        info.*depth.flag = true;
      }
    }
    for (int type = 0; type <= 16; ++type) {
      int index = AdapterInfo::MultiSampleFlagIndex(type);
      // A negative index means AdapterInfo keeps no flag for this type.
      if (index < 0) continue;
      if (SUCCEEDED(d3d->CheckDeviceMultiSampleType(adapter, D3DDEVTYPE_HAL, format, FullScreen,
                                                    static_cast<D3DMULTISAMPLE_TYPE>(type), nullptr))) {
        info.multiSampleSupported[index] = true;
      }
    }
  }
}

// Needs an adapter with at least one mode, which EnumerateAdapters makes sure of before the call.
// modes[0] is the smallest resolution, in 16 bits if the adapter offers it so.
void RenderDevice::SetDefaultModeSettings() {
  const AdapterInfo& info = SelectedAdapterInfo();
  TakeMode(videoSettings, info.modes[0]);
  videoSettings.multiSampleType = D3DMULTISAMPLE_NONE;
  videoSettings.windowed = 0;
  videoSettings.brightness = 100;
  if (info.depthD32Supported) {
    videoSettings.depthFormat = D3DFMT_D32;
  } else if (info.depthD24X8Supported) {
    videoSettings.depthFormat = D3DFMT_D24X8;
  } else {
    // The fallback when neither deeper format is supported; the D16 flag is not consulted.
    videoSettings.depthFormat = D3DFMT_D16;
  }
}

const AdapterInfo& RenderDevice::SelectedAdapterInfo() const {
  int index = static_cast<int>(selectedAdapter);
  // Falls back to the first record when the index is past the list. With no adapters at all that
  // record has no modes, so callers that index modes must check modeCount first.
  return index < adapterCount ? adapters[index] : adapters[0];
}

// Compares the bit count rather than the format, and returns -1 when the adapter has no such mode.
int RenderDevice::FindMode(const AdapterInfo& adapter, uint32_t width, uint32_t height, int bitCount) const {
  for (int i = 0; i < adapter.modeCount; ++i) {
    const DisplayMode& mode = adapter.modes[i];
    if (mode.width == width && mode.height == height && mode.BitCount() == bitCount) return i;
  }
  return -1;
}

// Sets size, format and bit count together so they stay consistent. It writes to the settings
// passed in, which lets the mode steppers work on a copy without touching videoSettings.
void RenderDevice::TakeMode(VideoSettings& settings, const DisplayMode& mode) const {
  settings.width = mode.width;
  settings.height = mode.height;
  settings.backBufferFormat = mode.format;
  settings.bitCount = mode.BitCount();
}

// The multisample type and the mode are judged separately: an unsupported one leaves its old
// setting in place while the other may still change. Only videoSettings is altered; the device is
// not reset here.
void RenderDevice::SetDisplayMode(uint32_t width, uint32_t height, int bitCount, int multiSampleType) {
  const AdapterInfo& info = SelectedAdapterInfo();
  if (info.SupportsMultiSample(multiSampleType)) {
    videoSettings.multiSampleType = static_cast<D3DMULTISAMPLE_TYPE>(multiSampleType);
  }
  int mode = FindMode(info, width, height, bitCount);
  if (mode >= 0) TakeMode(videoSettings, info.modes[mode]);
}

void RenderDevice::SelectNextMode(VideoSettings& settings) const {
  const AdapterInfo& info = SelectedAdapterInfo();
  if (info.modeCount == 0) return;
  int mode = FindMode(info, settings.width, settings.height, settings.bitCount);
  // Wraps from the last mode to the first: with 3 modes, 2 becomes (2 + 1) % 3 = 0. Settings that
  // match no mode start at the first. The check for an empty list above also prevents a remainder
  // by zero.
  int next = mode < 0 ? 0 : (mode + 1) % info.modeCount;
  TakeMode(settings, info.modes[next]);
}

void RenderDevice::SelectPreviousMode(VideoSettings& settings) const {
  const AdapterInfo& info = SelectedAdapterInfo();
  if (info.modeCount == 0) return;
  int mode = FindMode(info, settings.width, settings.height, settings.bitCount);
  // The count is added before the remainder because -1 % 3 is -1 in C++; from mode 0 of 3 this
  // gives (0 + 3 - 1) % 3 = 2. Settings that match no mode go to the last.
  int previous = mode < 0 ? info.modeCount - 1 : (mode + info.modeCount - 1) % info.modeCount;
  TakeMode(settings, info.modes[previous]);
}

HRESULT RenderDevice::TestCooperativeLevel() { return device ? device->TestCooperativeLevel() : E_FAIL; }

// Can be called repeatedly or before Initialize, since each pointer is tested and then cleared.
// What was made from the device goes first, then the device, then the Direct3D object.
void RenderDevice::Release() {
  if (device) {
    D3DGAMMARAMP identity;
    BuildBrightnessRamp(100, identity);
    // The ramp belongs to the display rather than to a resource, so it is put back to brightness
    // 100 while the device still exists to set it.
    device->SetGammaRamp(0, D3DSGR_CALIBRATE, &identity);
    ReleaseOcclusionQueries();
    ReleaseHelperGeometry();
    device->Release();
    device = nullptr;
    focusWindow = nullptr;
  }
  if (d3d) {
    d3d->Release();
    d3d = nullptr;
  }
}

DWORD RenderDevice::GetMaxTextureWidth() const {
  // Zeroed so that the result is 0 when there is no device.
  D3DCAPS9 caps = {};
  if (device) device->GetDeviceCaps(&caps);
  return caps.MaxTextureWidth;
}

bool RenderDevice::CheckTextureFormat(D3DFORMAT adapterFormat, D3DFORMAT textureFormat) const {
  // Usage 0 asks for plain texture use. The answer is false while there is no Direct3D object.
  return d3d && SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, 0, D3DRTYPE_TEXTURE,
                                                 textureFormat));
}

bool RenderDevice::SupportsVertexShader(int major, int minor) const {
  if (adapterCount == 0) return false;
  // D3DVS_VERSION puts the major number above the minor one, so a plain comparison orders
  // versions: 3.0 (0xFFFE0300) passes a test for 2.0 (0xFFFE0200).
  return SelectedAdapterInfo().caps.VertexShaderVersion >= D3DVS_VERSION(major, minor);
}

// Returns a string literal, never null, which the caller must not free.
const char* RenderDevice::ErrorMessage(HRESULT code) {
  uint32_t key = static_cast<uint32_t>(code);
  for (const ErrorText& text : ErrorTexts) {
    if (text.code == key) return text.message;
  }
  return "Generic application error.";
}

// Blocks until the message box is closed, then hands the code back unchanged so a caller can
// return it directly.
HRESULT RenderDevice::ShowError(HRESULT code) {
  const char* message = ErrorMessage(code);
  g_Log.Write("%s", message);
  MessageBoxA(nullptr, message, "Error!", MB_ICONERROR);
  return code;
}
