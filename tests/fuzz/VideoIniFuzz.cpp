// Feeds arbitrary bytes to the device's reader of "video.ini" in the working
// folder, over a scripted adapter with two modes in each format, two depth
// formats and two multisample types. Whatever the file says, the settings it
// leaves are ones the adapter offers (a listed mode in full screen, a window
// of a positive size in 32 bits), and written and read back they stay as
// they are.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/render/RenderDevice.h"
#include "tests/engine/render/device/ScriptedDirect3D.h"

namespace {

test::ScriptedDirect3D& Direct3D() {
  static test::ScriptedDirect3D d3d = [] {
    test::ScriptedDirect3D scripted;
    test::ScriptedAdapter adapter;
    adapter.description = "Card";
    adapter.x8r8g8b8Modes = {test::Mode(800, 600, D3DFMT_X8R8G8B8), test::Mode(1024, 768, D3DFMT_X8R8G8B8)};
    adapter.r5g6b5Modes = {test::Mode(800, 600, D3DFMT_R5G6B5), test::Mode(1280, 1024, D3DFMT_R5G6B5)};
    adapter.depthFormats = {D3DFMT_D16, D3DFMT_D24X8};
    adapter.multiSamples = {0, 4};
    adapter.caps = {};
    scripted.adapters.push_back(adapter);
    return scripted;
  }();
  return d3d;
}

bool IsListedMode(const AdapterInfo& adapter, const VideoSettings& settings) {
  for (int i = 0; i < adapter.modeCount; ++i) {
    const DisplayMode& mode = adapter.modes[i];
    if (mode.width == settings.width && mode.height == settings.height &&
        mode.format == settings.backBufferFormat)
      return settings.bitCount == mode.BitCount();
  }
  return false;
}

void CheckOffered(const RenderDevice& device) {
  const VideoSettings& settings = device.videoSettings;
  const AdapterInfo& adapter = device.adapters[device.selectedAdapter];
  if (settings.windowed != 0 && settings.windowed != 1) abort();
  if (settings.windowed) {
    if (settings.width == 0 || settings.height == 0 || settings.width > INT32_MAX ||
        settings.height > INT32_MAX)
      abort();
    if (settings.bitCount != 32 || settings.backBufferFormat != D3DFMT_A8R8G8B8) abort();
  } else if (!IsListedMode(adapter, settings)) {
    abort();
  }
  if (settings.depthFormat != D3DFMT_D16 && settings.depthFormat != D3DFMT_D24X8) abort();
  if (!adapter.SupportsMultiSample(settings.multiSampleType)) abort();
  D3DGAMMARAMP ramp;
  RenderDevice::BuildBrightnessRamp(settings.brightness, ramp);
  for (int i = 1; i < 256; ++i) {
    if (ramp.red[i] < ramp.red[i - 1]) abort();
  }
}

bool SameSettings(const VideoSettings& a, const VideoSettings& b) {
  return a.width == b.width && a.height == b.height && a.backBufferFormat == b.backBufferFormat &&
         a.depthFormat == b.depthFormat && a.multiSampleType == b.multiSampleType &&
         a.windowed == b.windowed && a.bitCount == b.bitCount && a.brightness == b.brightness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* file = fopen("video.ini", "wb");
  if (!file) return 0;
  fwrite(data, 1, size, file);
  fclose(file);
  auto device = std::make_unique<RenderDevice>();
  device->d3d = &Direct3D();
  if (device->EnumerateAdapters() != 0) abort();
  device->ReadVideoIni();
  CheckOffered(*device);
  const VideoSettings read = device->videoSettings;
  device->WriteVideoIni();
  device->SetDisplayMode(800, 600, 16, 0);
  device->ReadVideoIni();
  if (!SameSettings(read, device->videoSettings)) abort();
  return 0;
}
