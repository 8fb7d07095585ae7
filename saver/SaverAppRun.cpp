#include "engine/files/LogFile.h"
#include "saver/SaverApp.h"

// The display modes' message loop: the windows stay up until an input or a
// close ends the mode; the frames come with the show.
int SaverApp::RunSaver() {
  windows9x = !IsWindowsNT();
  SetTimer(mainWindow, TimerId, 1000, nullptr);
  quit = false;
  MSG message;
  while (!quit) {
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // A close or destroy ends the loop without the input paths: tidy up once.
  Shutdown();
  return 0;
}

LRESULT SaverApp::HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_PAINT:
      if (mode == ModePreview) return HandlePreviewMessage(window, message);
      break;
    case WM_CLOSE:
    case WM_DESTROY:
      quit = true;
      return 1;
    case WM_KEYDOWN:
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
      if (mode == ModeRun && IsEndingCommand(wParam & 0xFFF0)) {
        Shutdown();
        return 1;
      }
      break;
    case WM_TIMER:
      if (wParam == TimerId) {
        frameRate = frameCounter;
        frameCounter = 0;
      }
      break;
    case WM_MOUSEMOVE:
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
  OnShutdown();
  KillTimer(mainWindow, TimerId);
  quit = true;
  g_Log.Close();
}
