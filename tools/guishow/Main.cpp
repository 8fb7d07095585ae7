// guishow: one type's editor panel, set up as the editor sets it up, live
// in a desktop window, or one frame of it written to a PNG. Run it in a
// folder holding the loose Data folder (the build's data/loose):
//
//   guishow [--extension] <type key> [--png <file>]
//
// --extension takes the key from the extension types ("Track" is both).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/input/InputDevice.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "platform/window/Window.h"
#include "tools/guishow/PanelStage.h"
#include "tools/hudtextures/Canvas.h"

namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr D3DCOLOR Background = 0xFF404850;
const char* const WindowClass = "Tessary guishow";

struct Options {
  std::string typeKey;
  bool extension = false;
  std::string pngFile;
};

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--extension") {
      options.extension = true;
    } else if (argument == "--png" && i + 1 < argc) {
      options.pngFile = argv[++i];
    } else if (options.typeKey.empty() && argument.compare(0, 2, "--") != 0) {
      options.typeKey = argument;
    } else {
      return false;
    }
  }
  return !options.typeKey.empty();
}

// The pointer as the window last reported it, and whether it was closed.
PointerRecord g_pointer;
bool g_quit = false;

LRESULT ShowWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSEMOVE) {
    const float x = static_cast<float>(static_cast<short>(LOWORD(lParam)));
    const float y = static_cast<float>(static_cast<short>(HIWORD(lParam)));
    g_pointer = PointerRecord{x / ScreenWidth, y / ScreenHeight, x, y};
  }
  if (message == WM_CLOSE || message == WM_DESTROY) g_quit = true;
  return message == WM_CLOSE ? 0 : DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateShowWindow(const std::string& title) {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = ShowWindowProc;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetStockObject(BLACK_BRUSH);
  windowClass.lpszClassName = WindowClass;
  RegisterClassA(&windowClass);
  const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT rect{0, 0, ScreenWidth, ScreenHeight};
  AdjustWindowRect(&rect, style, 0);
  return CreateWindowExA(0, WindowClass, title.c_str(), style | WS_VISIBLE, 0, 0, rect.right - rect.left,
                         rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
}

// The device and the content managers as the tools start them, on the
// loose files; stage 0 multiplies texture and vertex colour.
bool StartDevice(HWND window) {
  if (g_RenderDevice.Initialize() != 0) return false;
  g_RenderDevice.videoSettings.windowed = 1;
  g_RenderDevice.videoSettings.width = ScreenWidth;
  g_RenderDevice.videoSettings.height = ScreenHeight;
  if (g_RenderDevice.CreateDevice(window) != 0 || !g_RenderDevice.device) return false;
  g_TextureManager.Init(g_RenderDevice.presentParameters.BackBufferFormat, window);
  g_TextureManager.SetPacked(false);
  g_BufferManager.Init(window);
  for (D3DTEXTURESTAGESTATETYPE state : {D3DTSS_COLOROP, D3DTSS_ALPHAOP})
    g_RenderDevice.SetTextureStageState(0, state, D3DTOP_MODULATE);
  for (D3DTEXTURESTAGESTATETYPE state : {D3DTSS_COLORARG1, D3DTSS_ALPHAARG1})
    g_RenderDevice.SetTextureStageState(0, state, D3DTA_TEXTURE);
  for (D3DTEXTURESTAGESTATETYPE state : {D3DTSS_COLORARG2, D3DTSS_ALPHAARG2})
    g_RenderDevice.SetTextureStageState(0, state, D3DTA_DIFFUSE);
  g_EffectManager.Init(window);
  g_ModelManager.SetWindow(window);
  return g_InputDevice.Init(window, false);
}

void DrawFrame() {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, Background, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_GuiRoot.Render();
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
}

// What the window shows, read back from the presented frame.
bool SaveFrame(const std::string& path) {
  IDirect3DDevice9* device = g_RenderDevice.device;
  IDirect3DSurface9* surface = nullptr;
  if (FAILED(device->CreateOffscreenPlainSurface(ScreenWidth, ScreenHeight, D3DFMT_A8R8G8B8,
                                                 D3DPOOL_SYSTEMMEM, &surface, nullptr)) ||
      !surface)
    return false;
  D3DLOCKED_RECT locked = {};
  bool read = SUCCEEDED(device->GetFrontBufferData(0, surface)) &&
              SUCCEEDED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY));
  Canvas picture(ScreenWidth, ScreenHeight);
  for (int y = 0; read && y < ScreenHeight; ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const char*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint32_t argb = row[x];
      picture.Set(x, y,
                  Rgba{static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                       static_cast<unsigned char>(argb), 0xFF});
    }
  }
  if (read) surface->UnlockRect();
  surface->Release();
  return read && picture.SavePng(path);
}

// One frame of input, the panel's events, then the frame drawn, until the
// window is closed.
void RunLoop(PanelSubject& subject) {
  MSG message;
  while (!g_quit) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) g_quit = true;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    g_InputDevice.PollKeyboard();
    g_InputDevice.PollMouse();
    g_GuiRoot.UpdateInput(g_pointer, true);
    g_GuiRoot.UpdateKeyboard();
    subject.OnPanelEvent();
    subject.ReadPanel();
    DrawFrame();
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    fprintf(stderr, "usage: guishow [--extension] <type key> [--png <file>]\n");
    return 2;
  }
  HWND window = CreateShowWindow("guishow " + options.typeKey);
  if (!window || !StartDevice(window)) {
    fprintf(stderr, "guishow: no window or device\n");
    return 1;
  }
  PanelStage::Build();
  PanelSubject subject;
  if (!subject.Make(options.typeKey, options.extension)) {
    fprintf(stderr, "guishow: no %s type \"%s\"\n", options.extension ? "extension" : "node",
            options.typeKey.c_str());
    return 2;
  }
  subject.OpenPanel(1);
  subject.ReadPanel();
  if (!options.pngFile.empty()) {
    // The second frame: rollout collectors stack their rollouts as they draw.
    DrawFrame();
    DrawFrame();
    if (SaveFrame(options.pngFile)) return 0;
    fprintf(stderr, "guishow: %s not written\n", options.pngFile.c_str());
    return 1;
  }
  RunLoop(subject);
  return 0;
}
