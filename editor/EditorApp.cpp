/*
 * Runs the scene editor in a single desktop window. Start reads the settings, brings up Direct3D
 * and creates the window; RunEditor, which must follow it, sets up device, input, GUI and scene
 * and stays in the main loop until quit is set. The two are linked by canRun and mainWindow: if
 * either is unset, RunEditor returns at once. In a frame, one cursor reading serves first the GUI
 * and then the scene, while drawing goes the other way, scene first and GUI on top.
 */
#include "editor/EditorApp.h"

#include "editor/EditorWindows.h"
#include "engine/files/LogFile.h"
#include "engine/input/InputDevice.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "scene/SceneManager.h"

namespace {

const int kWindowLeft = 40, kWindowTop = 40;
// No sizing border or maximize box, so the user cannot drag the client area away from the video
// mode's size.
const DWORD kWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
const char kNoDeviceText[] =
    "Could not find any compatible Direct3D\n"
    "devices.";

LRESULT EditorWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast is unchecked: in this program g_SaverApp must be null or point to an EditorApp. While
  // it is null, messages get the system's default handling.
  auto* app = static_cast<EditorApp*>(g_SaverApp);
  if (!app) return DefWindowProcA(window, message, wParam, lParam);
  return app->HandleEditorMessage(window, message, wParam, lParam);
}

}  // namespace

void EditorApp::Start(HMODULE moduleInstance) {
  instance = moduleInstance;
  mode = ModeTest;
  packedContent = false;
  if (!HasDisplay("tessary-editor")) return;
  ReadLooseConfigFiles();
  g_Log.Enabled = true;
  g_Log.Open(LogFileName);
  canRun = g_RenderDevice.Initialize() == 0;
  if (!canRun) return;
  // The claim holds from the start, so two editors started together cannot
  // both pass the window check.
  if (!ClaimInstance("editor") || FindWindowA(WindowClass, nullptr)) {
    MessageBoxA(nullptr, "The editor is already running on this display.", WindowTitle, MB_OK | MB_ICONERROR);
    // Initialize had already made this true; clearing it makes RunEditor return without starting a
    // device.
    canRun = false;
    return;
  }
  // Read over the defaults that ReadLooseConfigFiles copied into settings, so it has to come after
  // that call.
  ReadRegistrySettings(settings);
  g_RenderDevice.ReadVideoIni();
  // Set after ReadVideoIni, so that the file cannot ask for full screen. The brightness is copied
  // after both reads, so the video settings' value replaces any earlier GmCntrl.
  g_RenderDevice.videoSettings.windowed = 1;
  settings.GmCntrl = g_RenderDevice.videoSettings.brightness;
  mainWindow = CreateEditorWindow();
  if (!mainWindow) g_Log.Write("Cannot create the editor window!");
}

void EditorApp::ReadLooseConfigFiles() {
  ReadSettingsFile("Data\\cfg\\settings.txt");
  texts.Read("Data\\cfg\\text.txt");
  settings = defaultSettings;
}

HWND EditorApp::CreateEditorWindow() {
  WNDCLASSA windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = EditorWndProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetStockObject(BLACK_BRUSH);
  windowClass.lpszClassName = WindowClass;
  RegisterClassA(&windowClass);
  const VideoSettings& video = g_RenderDevice.videoSettings;
  // This is the client area wanted; AdjustWindowRect then grows it outward by the frame. For a 640
  // x 480 mode it starts as 40, 40, 680, 520, and the drawable part stays 640 x 480.
  RECT rect{kWindowLeft, kWindowTop, kWindowLeft + static_cast<LONG>(video.width),
            kWindowTop + static_cast<LONG>(video.height)};
  AdjustWindowRect(&rect, kWindowStyle, 0);
  return CreateWindowExA(0, WindowClass, WindowTitle, kWindowStyle | WS_VISIBLE, rect.left, rect.top,
                         rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
}

int EditorApp::RunEditor() {
  if (!canRun || !mainWindow) return 0;
  if (InitDevice(mainWindow) == 2) {
    MessageBoxA(mainWindow, kNoDeviceText, "Error!", MB_ICONERROR);
    Shutdown();
    return 0;
  }
  g_InputDevice.Init(mainWindow, false);
  g_GuiRoot.Init(SkinFile);
  LoadEditorWindows();
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  // An unreadable scene is only logged, and the editor still opens.
  if (FAILED(scene.LoadScene(SceneFile))) g_Log.Write("Scene file could not be read.");
  g_Log.Write("All Data Was Loaded.");
  SetTimer(mainWindow, TimerId, 1000, nullptr);
  RunMainLoop();
  // Shutdown runs while the window still exists, since the device and input were set up on it.
  Shutdown();
  DestroyWindow(mainWindow);
  return 0;
}

// Only closing the window ends the editor: keys and clicks are its input.
LRESULT EditorApp::HandleEditorMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
    case WM_DESTROY:
      // Returning here keeps WM_CLOSE from the default handling, which would destroy the window at
      // once. RunEditor destroys it after the shutdown, and the WM_DESTROY from that merely sets
      // quit again.
      quit = true;
      return 1;
    case WM_TIMER:
      if (wParam == TimerId) {
        // The timer fires about once a second, so the count since the last tick serves as frames
        // per second.
        frameRate = frameCounter;
        frameCounter = 0;
      }
      break;
    default:
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

void EditorApp::OnFrameInput() {
  // Polling comes first because ToMouseStep reads the button states further down.
  g_InputDevice.PollKeyboard();
  g_InputDevice.PollMouse();
  const PointerRecord pointer = ReadPointer();
  g_GuiRoot.UpdateInput(pointer, true);
  g_GuiRoot.UpdateKeyboard();
  SceneManager& scene = SceneManager::Instance();
  scene.DispatchEditorCommands();
  // The panels show the selection's values while they are open, and the
  // open move or scale dialog moves the gizmo as its fields are typed.
  if (!scene.playing) scene.ApplyTransformDialogs();
  scene.OnEditorMouse(ToMouseStep(pointer));
  scene.OnEditorKeys();
}

PointerRecord EditorApp::ReadPointer() const {
  PointerRecord pointer;
  POINT cursor{};
  RECT client{};
  // If any call fails, the pointer goes back with its default values.
  if (!GetCursorPos(&cursor) || !ScreenToClient(mainWindow, &cursor) || !GetClientRect(mainWindow, &client)) {
    return pointer;
  }
  pointer.pixelX = static_cast<float>(cursor.x);
  pointer.pixelY = static_cast<float>(cursor.y);
  // A cursor at pixel 160 of a 640-pixel client area gives 0.25; outside the window the fraction
  // falls below 0 or above 1. The test avoids dividing by zero when the client area is empty, as
  // in a minimized window.
  if (client.right > 0) pointer.x = pointer.pixelX / static_cast<float>(client.right);
  if (client.bottom > 0) pointer.y = pointer.pixelY / static_cast<float>(client.bottom);
  return pointer;
}

MouseStep EditorApp::ToMouseStep(const PointerRecord& pointer) {
  MouseStep step = {};
  step.x = pointer.x;
  step.y = pointer.y;
  step.pixelX = static_cast<int>(pointer.pixelX);
  step.pixelY = static_cast<int>(pointer.pixelY);
  for (int button = 0; button < 3; ++button) step.buttons[button] = g_InputDevice.IsMouseButtonDown(button);
  return step;
}

// The scene, then the GUI over it: depth is cleared between them so that
// geometry near the camera never covers a panel.
void EditorApp::Render(float dt) {
  BeginSceneFrame();
  SceneManager::Instance().Render(dt, true);
  // Clears depth alone, so the scene's colours remain behind the panels.
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  g_GuiRoot.Render();
  EndSceneFrame();
}

int EditorApp::OnShutdown() {
  g_InputDevice.Release();
  return 0;
}
