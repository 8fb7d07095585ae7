// RenderDevice creation and reset with the safe-mode fallback, and the
// gamma ramp of the brightness setting.
#include <algorithm>
#include <cstring>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"

namespace {

// The windowed argument of the multisample checks.
const BOOL FullScreen = 0;
const int MinBrightness = 10;
const int MaxBrightness = 200;

}  // namespace

// Rebuilt from the settings before each create and each reset, so a changed mode takes effect at
// either point. Callers need a live d3d, because the two checks below ask it.
void RenderDevice::BuildPresentParameters() {
  D3DPRESENT_PARAMETERS& pp = presentParameters;
  memset(&pp, 0, sizeof(pp));
  pp.BackBufferWidth = videoSettings.width;
  pp.BackBufferHeight = videoSettings.height;
  if (videoSettings.windowed) {
    // A window takes the desktop's format, which avoids a conversion on present. A 24-bit desktop
    // is the exception: R8G8B8 cannot serve as a back buffer, so R5G6B5 stands in.
    pp.BackBufferFormat = desktopMode.Format == D3DFMT_R8G8B8 ? D3DFMT_R5G6B5 : desktopMode.Format;
  } else {
    pp.BackBufferFormat = videoSettings.backBufferFormat;
  }
  pp.BackBufferCount = 1;
  pp.MultiSampleType = videoSettings.multiSampleType;
  pp.MultiSampleQuality = 0;
  // Direct3D 9 accepts multisampling only with this swap effect.
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.hDeviceWindow = nullptr;
  pp.Windowed = videoSettings.windowed;
  pp.EnableAutoDepthStencil = 1;
  pp.FullScreen_RefreshRateInHz = 0;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  D3DFORMAT format = pp.BackBufferFormat;
  pp.AutoDepthStencilFormat =
      SUCCEEDED(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, format, format, D3DFMT_D24S8)) ? D3DFMT_D24S8
                                                                                              : D3DFMT_D16;
  if (FAILED(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, format, FullScreen, pp.MultiSampleType,
                                             nullptr))) {
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
  }
}

DWORD RenderDevice::VertexProcessingFlags() const {
  const D3DCAPS9& caps = SelectedAdapterInfo().caps;
  // Shader versions compare as ordered numbers: against 2.0 (0xFFFE0200), 3.0 (0xFFFE0300) passes
  // and 1.1 (0xFFFE0101) fails. One missing capability is enough to choose software processing.
  bool hardware = (caps.DevCaps & D3DDEVCAPS_TLVERTEXSYSTEMMEMORY) != 0 &&
                  caps.VertexShaderVersion >= D3DVS_VERSION(2, 0) && caps.MaxVertexBlendMatrices != 0;
  return hardware ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
}

// The 640 x 480 16-bit mode without multisampling that nearly every device
// offers; the settings follow so that the recorded size is the one created.
void RenderDevice::UseSafeMode() {
  presentParameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  presentParameters.AutoDepthStencilFormat = D3DFMT_D16;
  presentParameters.BackBufferFormat = D3DFMT_R5G6B5;
  presentParameters.BackBufferWidth = 640;
  presentParameters.BackBufferHeight = 480;
  videoSettings.multiSampleType = D3DMULTISAMPLE_NONE;
  videoSettings.depthFormat = D3DFMT_D16;
  videoSettings.backBufferFormat = D3DFMT_R5G6B5;
  videoSettings.bitCount = 16;
  videoSettings.width = 640;
  videoSettings.height = 480;
}

bool RenderDevice::TryCreateDevice(HWND focusWindow, DWORD flags) {
  device = nullptr;
  HRESULT result =
      d3d->CreateDevice(selectedAdapter, deviceType, focusWindow, flags, &presentParameters, &device);
  if (SUCCEEDED(result) && device) return true;
  // Null after a failure, since other methods test this pointer to learn whether a device exists.
  device = nullptr;
  return false;
}

// Returns 0 on success and 2 on failure. The gamma ramp and the helper buffers come last because
// both need the created device.
int RenderDevice::CreateDevice(HWND focusWindow) {
  if (!d3d) return 2;
  BuildPresentParameters();
  DWORD flags = VertexProcessingFlags();
  if (!TryCreateDevice(focusWindow, flags)) {
    g_Log.Write("Cant create HAL D3D_Device, try use safe mode.");
    UseSafeMode();
    // The retry also gives up hardware vertex processing, whatever the capabilities said.
    if (!TryCreateDevice(focusWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING)) {
      g_Log.Write("Cant create any HAL D3D_Device!");
      return 2;
    }
  }
  this->focusWindow = focusWindow;
  ApplyBrightness();
  CreateHelperGeometry();
  frameParity = 0;
  return 0;
}

int RenderDevice::ResetDevice() {
  if (!device) return 2;
  // Direct3D 9 refuses a reset while queries are alive. The emptied slots stay in the vector, so
  // indices handed out earlier still fit when RecreateOcclusionQueries refills them.
  ReleaseOcclusionQueries();
  BuildPresentParameters();
  if (FAILED(device->Reset(&presentParameters))) {
    g_Log.Write("Cant create HAL D3D_Device, try use safe mode.");
    UseSafeMode();
    if (FAILED(device->Reset(&presentParameters))) {
      g_Log.Write("Cant create any HAL D3D_Device!");
      return 2;
    }
  }
  return 0;
}

void RenderDevice::BuildBrightnessRamp(int brightness, D3DGAMMARAMP& ramp) {
  int b = std::clamp(brightness, MinBrightness, MaxBrightness);
  // Above 100 the ramp pivots on its bright end: at 200, k is 106, so entry 0 rises to 65355 - 106
  // * 255 = 38325 while entry 255 stays at 65355. Up to 100 it is a line through zero: 256 per
  // step at 100, reaching 65280, and 76 per step at 10, reaching 19380.
  int k = static_cast<int>(256 - (b - 100) * 1.5);
  for (int i = 0; i < 256; ++i) {
    int value = b <= 100 ? (2 * b + 56) * i : 65355 - k * (255 - i);
    WORD entry = static_cast<WORD>(value & 0xFFFF);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = entry;
  }
}

void RenderDevice::ApplyBrightness() {
  if (!device) return;
  D3DGAMMARAMP ramp;
  device->GetGammaRamp(0, &ramp);
  BuildBrightnessRamp(videoSettings.brightness, ramp);
  device->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
}
