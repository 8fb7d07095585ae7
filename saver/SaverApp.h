// The screensaver application: reads its configuration, decides its run mode
// from the command line, checks that it may run, makes the windows of the
// mode and hands over to the configuration dialog, the password change or
// the show. One object lives for the whole process (g_SaverApp).
#pragma once

#include <cstdint>

#include "engine/files/BitmapImage.h"
#include "engine/render/TextureHandle.h"
#include "platform/d3d9/D3DTypes.h"
#include "platform/dialog/Dialog.h"
#include "platform/window/Window.h"
#include "saver/DialogTexts.h"
#include "saver/HudQuad.h"
#include "saver/MonitorRecord.h"
#include "saver/SaverMode.h"
#include "saver/SaverSettings.h"

class SaverApp {
 public:
  static const int MaxMonitors = 9;
  static const int RegistryPathSize = 512;
  static const int TimerId = 7;

  SaverApp();
  virtual ~SaverApp() = default;

  // ---- Virtual operations, in slot order ------------------------------------
  virtual void OnSettingsLoaded() {}
  virtual void OnSettingsSaved() {}
  virtual void OnSettingsReset() {}
  virtual void RefreshDialogText() {}
  virtual void InitExtraControls(HWND dialog) {}
  virtual INT_PTR DefaultDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) { return 0; }
  virtual LRESULT DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnBeforeCreateWindows() {}
  virtual void InitDeviceStates();
  virtual void ShowLoadingScreen();
  virtual int OnBeforeSceneLoad() { return 0; }
  virtual void FrameMove(float dt);
  virtual void Render(float dt);
  virtual int OnShutdown() { return 0; }
  // Every frame after the texture tick, before the scene's update: the
  // tools read their input and run the editor here; the saver does nothing.
  virtual void OnFrameInput() {}

  // ---- Start-up and modes -----------------------------------------------------
  // `commandLine` is the whole process command line, program name first.
  void Create(HMODULE instance, const char* commandLine);
  int Run();
  SaverMode ParseCommandLine(const char* text);
  void EnumerateMonitors();
  HRESULT CreateSaverWindows();

  // ---- Settings and texts ---------------------------------------------------------
  void ReadConfigFiles();
  void ReadSettingsFile(const char* fileName);
  void ReadRegistrySettings(SaverSettings& target);
  // False when the key could not be opened or a value not written.
  bool WriteRegistrySettings(const SaverSettings& source);

  // ---- Dialogs -------------------------------------------------------------------------
  void DoConfig();
  INT_PTR ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void FillModeLists(HWND dialog);
  void InitDialogControls(HWND dialog);

  // ---- Display modes, preview and password ----------------------------------------------
  int RunSaver();
  // 0, or 2 when no device could be created.
  int InitDevice(HWND window);
  // One frame: 0, E_FAIL without a device, or the device's negative state.
  HRESULT Tick();
  LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Shutdown();
  void ChangePassword();
  // The milliseconds between two clock readings; a clock that went back gives 0.
  static double FrameStepMilliseconds(uint64_t now, uint64_t last) {
    return now > last ? static_cast<double>(now - last) : 0.0;
  }

  // ---- HUD and loading screen ----------------------------------------------------------------
  void LoadHudTextures();
  void DrawLoadingScreen(float fade);
  void DrawHud();

  // ---- State -------------------------------------------------------------------------------
  // Start-up.
  HMODULE instance = nullptr;
  SaverMode mode = ModeConfigure;
  HWND parentWindow = nullptr;
  HWND mainWindow = nullptr;
  MonitorRecord monitors[MaxMonitors] = {};
  int monitorCount = 0;
  bool canRun = true;
  // The process's exit status: 1 when the mode had no display to run on.
  int exitStatus = 0;
  bool quit = false;
  bool loggingEnabled = false;
  // The content managers read the archive; the tools read loose files.
  bool packedContent = true;

  // Settings and texts: the defaults block (built in, then the settings file),
  // the current settings and the key path under HKEY_CURRENT_USER.
  SaverSettings defaultSettings;
  SaverSettings settings;
  char registryPath[RegistryPathSize] = "Software\\Vortane\\Tessary";
  char webSiteUrl[256] = "";
  DialogTexts texts;

  // Dialogs and preview.
  BitmapImage settingsPicture;
  BitmapImage logo;
  BitmapImage previewPicture;

  // Frame loop. The clock is kept in whole milliseconds, 64-bit, so long
  // uptimes never round frame times away.
  uint64_t lastFrameTime = 0;
  int frameCounter = 0;
  int frameRate = 0;
  int bufferParity = 1;
  float fadeValue = 1.0f;
  int mouseMoveTolerance = 65;
  bool windows9x = false;

  // HUD and loading screen: one screen quad rewritten for every piece drawn.
  int quadBuffer = -1;
  TextureHandle hudTextures[HudTextureCount];
  TextureHandle loaderTextures[LoaderPictureCount];
  BYTE hudRed = 255, hudGreen = 255, hudBlue = 255;

 protected:
  // False, with one line on standard error, the can-run flag cleared and
  // exit status 1, when the mode's windows have no display to appear on.
  bool HasDisplay(const char* program);
  // The mode the device is created in: the settings' own or the window's.
  virtual void SetDisplayModeForDevice(HWND window);
  void RunMainLoop();
  // A frame's start (target and depth cleared, the scene begun with the
  // render states every frame starts from) and its end (presented).
  void BeginSceneFrame();
  void EndSceneFrame();

 private:
  bool NoOtherInstance();
  void ApplyDisplayModeToSettings();
  void SetGammaLabel(HWND dialog);
  void OnDialogCommand(HWND dialog, int id, unsigned int code);
  void OnListSelection(HWND dialog, int id);
  void RestoreDefaults(HWND dialog);
  void SetDialogTexts(HWND dialog);
  bool OpenRegistryKey(REGSAM access, HKEY* key);
  HWND CreatePreviewWindow();
  HRESULT CreateRunWindows();
  HWND CreateTestWindow();
  bool EndsOnInput() const { return mode != ModeTest; }
  static bool IsEndingCommand(WPARAM command);
  LRESULT HandlePreviewMessage(HWND window, UINT message);
  void LoadSceneFromArchive();
  void StartContentManagers(HWND window);
  bool shutDown_ = false;
};

extern SaverApp* g_SaverApp;

// The platform reports the NT family (Linux has no Windows 9x password check).
bool IsWindowsNT();
// The monitor functions are the window layer's own: always available.
bool LoadMultiMonitorApi();
// Builds the SaverApp, creates and runs it; the SaverApp's exit status.
int WinMain(HMODULE instance, HMODULE previousInstance, const char* commandLine, int showCommand);
