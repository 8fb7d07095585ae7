/*
 * Runs the program from device start to clean-up. RunSaver brings up the device and the scene,
 * then RunMainLoop drains waiting messages before it ticks a frame, while HandleWindowMessage
 * decides which input ends the run. Ending goes through the quit flag and Shutdown, which may be
 * reached from a message or after the loop and does its work once. A preview skips the device, the
 * scene and the frames.
 */
#include "engine/audio/SoundManager.h"
#include "engine/files/LogFile.h"
#include "engine/files/MediaArchive.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "saver/SaverApp.h"
#include "scene/SceneManager.h"

namespace {

const char kNoDeviceText[] =
    "Could not find any compatible Direct3D\n"
    "devices.";

}  // namespace

// Starts the device and the show, then alternates messages and frames until
// the quit flag is set. The preview only dispatches messages.
int SaverApp::RunSaver() {
  windows9x = !IsWindowsNT();
  if (mode != ModePreview) {
    if (InitDevice(mainWindow) == 2) {
      MessageBoxA(mainWindow, kNoDeviceText, "Error!", MB_ICONERROR);
      Shutdown();
      return 0;
    }
    LoadHudTextures();
    OnBeforeSceneLoad();
    SceneManager::Instance().Init();
    LoadSceneFromArchive();
    SceneManager::Instance().StartPlay();
    g_Log.Write("All Data Was Loaded.");
  }
  SetTimer(mainWindow, TimerId, 1000, nullptr);
  RunMainLoop();
  // A close or destroy ends the loop without the input paths: tidy up once.
  Shutdown();
  return 0;
}

// Without a scene file, or with one that does not parse, an empty scene plays.
void SaverApp::LoadSceneFromArchive() {
  bool found = MediaArchive::ExtractToTempFile("Data\\Scene.xml", "scene", [](const char* path) {
    if (FAILED(SceneManager::Instance().LoadScene(path))) g_Log.Write("Scene file could not be read.");
  });
  if (!found) g_Log.Write("No scene file in the archive.");
}

void SaverApp::RunMainLoop() {
  quit = false;
  // Restarts the clock after loading, so the first frame step does not include the loading time.
  lastFrameTime = timeGetTime();
  MSG message;
  while (!quit) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    } else if (mode != ModePreview) {
      Tick();
    }
  }
}

LRESULT SaverApp::HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_PAINT:
      if (mode == ModePreview) return HandlePreviewMessage(window, message);
      break;
    case WM_CLOSE:
    case WM_DESTROY:
      // Only sets the flag: the loop then stops and RunSaver does the tidying.
      quit = true;
      return 1;
    case WM_KEYDOWN:
      // The space bar ends the run even where EndsOnInput says no.
      if (wParam == VK_SPACE || EndsOnInput()) {
        Shutdown();
        return 1;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (EndsOnInput()) {
        Shutdown();
        return 1;
      }
      break;
    case WM_ACTIVATEAPP:
      if (!wParam && EndsOnInput()) {
        Shutdown();
        return 1;
      }
      break;
    case WM_SETCURSOR:
      if (mode == ModeRun) return 1;
      break;
    case WM_SYSCOMMAND:
      // The low four bits of wParam belong to the system, so they are masked off: 0xF063 becomes
      // 0xF060, which is SC_CLOSE.
      if (mode == ModeRun && IsEndingCommand(wParam & 0xFFF0)) {
        Shutdown();
        return 1;
      }
      break;
    case WM_TIMER:
      if (wParam == TimerId) {
        // The timer fires about once a second, so the frames counted since the last tick are the
        // frame rate.
        frameRate = frameCounter;
        frameCounter = 0;
      }
      break;
    case WM_MOUSEMOVE:
      // The tolerance counts down with each move: starting at 3, three moves pass and the fourth
      // ends the run. With the option off the count is not touched.
      if (mode != ModePreview && settings.ExitOnMouseMove && --mouseMoveTolerance < 0) {
        Shutdown();
        return 1;
      }
      break;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMQUERYSUSPEND) {
        Shutdown();
        return 1;
      }
      break;
    default:
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

bool SaverApp::IsEndingCommand(WPARAM command) {
  return command == SC_SCREENSAVE || command == SC_CLOSE || command == SC_NEXTWINDOW ||
         command == SC_PREVWINDOW;
}

// Runs once, whichever path ends the mode first.
void SaverApp::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  // Brightness goes back to 100 while the device still exists; after a failed start there is none,
  // so the step is skipped. The textures are released before the device.
  if (g_RenderDevice.device) {
    g_RenderDevice.videoSettings.brightness = 100;
    g_RenderDevice.ApplyBrightness();
  }
  g_TextureManager.ReleaseAll();
  OnShutdown();
  g_RenderDevice.Release();
  g_SoundManager.Shutdown();
  KillTimer(mainWindow, TimerId);
  quit = true;
  g_Log.Close();
}
