// The application in the tools configuration: the screensaver's device
// start-up and frame loop in one ordinary desktop window, on the loose files
// under the working folder's "Data", with the GUI, the editor's control
// panel, node editor and dialogs, and the editor's entry points every frame.
// The scene is read but not played. Closing the window or the quit button
// ends it (a termination signal too, as in the saver).
#pragma once

#include "gui/PointerRecord.h"
#include "saver/SaverApp.h"
#include "scene/MouseStep.h"

class EditorApp : public SaverApp {
 public:
  static constexpr const char* WindowClass = "Vortane Tessary Editor";
  static constexpr const char* WindowTitle = "Tessary Editor";
  static constexpr const char* LogFileName = "Editor_Log.txt";
  static constexpr const char* SkinFile = "Data/GUI/Skin.xml";
  static constexpr const char* SceneFile = "Data/Scene.xml";

  // The loose cfg texts, the settings and video.ini (windowed); refuses to
  // run without a display (exit status 1) or beside another editor; opens
  // the window.
  void Start(HMODULE moduleInstance);
  // Device, input, GUI and scene, then frames until the window closes.
  int RunEditor();
  LRESULT HandleEditorMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // ---- Overrides ------------------------------------------------------------
  void Render(float dt) override;
  int OnShutdown() override;
  // Input polled, the GUI's input step, then the editor's three entry points.
  void OnFrameInput() override;

 protected:
  // The mode video.ini gave stands.
  void SetDisplayModeForDevice(HWND window) override {}

 private:
  void ReadLooseConfigFiles();
  HWND CreateEditorWindow();
  // The cursor over the window, in pixels and as fractions of its client area.
  PointerRecord ReadPointer() const;
  static MouseStep ToMouseStep(const PointerRecord& pointer);
};
