#include "saver/SaverApp.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/NodeTypes.h"

SaverApp* g_SaverApp = nullptr;

namespace {

const char kWindowClass[] = "Vortane Tessary";
const char kInstanceName[] = "saver";

}  // namespace

bool IsWindowsNT() { return true; }

bool LoadMultiMonitorApi() { return true; }

int WinMain(HMODULE instance, HMODULE, const char* commandLine, int) {
  CrtSrand(static_cast<unsigned int>(time(nullptr)));
  RegisterSceneTypes();
  SaverApp* app = new SaverApp;  // lives until the process ends
  app->Create(instance, commandLine);
  app->Run();
  return app->exitStatus;
}

SaverApp::SaverApp() { g_SaverApp = this; }

LRESULT SaverApp::DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void SaverApp::Create(HMODULE moduleInstance, const char* commandLine) {
  ReadConfigFiles();
  instance = moduleInstance;
  mode = ParseCommandLine(commandLine);
  g_Log.Enabled = loggingEnabled;
  if (IsDisplayMode(mode)) g_Log.Open("Saver_Log.txt");
  if (mode == ModeConfigure) g_Log.Open("Config_Log.txt");
  if (!HasDisplay("tessary")) return;
  if (g_RenderDevice.Initialize() != 0) canRun = false;
  if (canRun && !NoOtherInstance()) canRun = false;
  if (canRun && FindWindowA(kWindowClass, nullptr)) canRun = false;
  if (canRun && FindWindowA(nullptr, texts.Get(TextOptionsCaption))) canRun = false;
  if (!canRun) return;
  // The desktop as it was before our windows cover it.
  if (mode == ModeRun || mode == ModeTest) g_TextureManager.CaptureDesktop();
  OnBeforeCreateWindows();
  EnumerateMonitors();
  if (IsDisplayMode(mode)) {
    if (CreateSaverWindows() < 0) g_Log.Write("Cannot create Saver Window!");
    g_Log.Write("Create Saver Window complete");
  }
}

// Without a display nothing could be shown: the mode says so and fails,
// rather than running unseen or ending as if it had done its work.
bool SaverApp::HasDisplay(const char* program) {
  std::string problem;
  bool sdlOnly = mode == ModeRun || mode == ModeTest;
  if (DisplayAvailable(sdlOnly ? DisplayForSdlWindows : DisplayForDesktopWindows, &problem)) return true;
  fprintf(stderr, "%s: no display to show on: %s\n", program, problem.c_str());
  canRun = false;
  exitStatus = 1;
  return false;
}

// The modes whose windows the window checks look for hold the claim for
// their whole life, so that two started in the same instant, before either
// has a window, cannot both run; the preview and the password change only look.
bool SaverApp::NoOtherInstance() {
  if (mode == ModeRun || mode == ModeTest || mode == ModeConfigure) return ClaimInstance(kInstanceName);
  return !InstanceClaimed(kInstanceName);
}

int SaverApp::Run() {
  if (!canRun) return 0;
  if (mode == ModeConfigure) {
    DoConfig();
  } else if (mode == ModeChangePassword) {
    ChangePassword();
  } else if (!mainWindow) {
    // Without its window a display mode could only spin: it ends at once.
    g_Log.Write("No saver window: nothing to show.");
  } else {
    ReadRegistrySettings(settings);
    OnSettingsLoaded();
    ApplyDisplayModeToSettings();
    RunSaver();
    DestroyWindow(mainWindow);
  }
  return 0;
}

// The device keeps only modes it lists; the settings take what it chose.
void SaverApp::ApplyDisplayModeToSettings() {
  g_RenderDevice.SetDisplayMode(settings.Width, settings.Height, settings.BitCount, settings.FSAA);
  const VideoSettings& chosen = g_RenderDevice.videoSettings;
  settings.Width = static_cast<int>(chosen.width);
  settings.Height = static_cast<int>(chosen.height);
  settings.BitCount = DisplayMode::BitCountOf(chosen.backBufferFormat);
  settings.FSAA = chosen.multiSampleType;
}
