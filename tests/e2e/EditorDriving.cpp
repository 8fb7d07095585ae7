/*
 * Works out in the test's own process where things lie on the editor's screen, then acts on those
 * spots in a separately running editor through xdotool. DemoView loads the demo, lays the windows
 * over it and sets the view and projection, so that picking and the gizmo can be asked directly.
 * Its answers live in the global GUI root, render device and scene manager, which the layout
 * helpers also write. The skin's path is relative, so the working folder must be current first. On
 * the editor's side, results are awaited by polling window pixels or a file's inode.
 */
#include "tests/e2e/EditorDriving.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "editor/EditorWindows.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "gui/GuiRoot.h"
#include "gui/TreeList.h"
#include "nodes/logic/Clock3D.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/support/scene/DemoScene.h"

namespace test {

namespace {

const char kEditorTitle[] = "Tessary Editor";
const std::chrono::milliseconds kStartLimit(90000);
const int kScreenWidth = 1024;
const int kScreenHeight = 768;
// The view's scan for pick places, in pixels.
const int kScanLeft = 20, kScanRight = 740, kScanTop = 200, kScanBottom = 740, kScanStep = 12;
// How far around the pivot's picture the gizmo's handles are looked for.
const int kHandleReach = 200, kHandleStep = 3;

// The right and bottom edges lie outside: x = 10 with width 5 covers 10 to 14, and a zero width
// covers nothing.
bool Inside(const Area& area, int x, int y) {
  return x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
}

// The names that a clock turns: its hands move, so their spots do too.
std::set<std::string> TurnedNames(SceneManager& scene) {
  std::set<std::string> turned;
  for (SceneNode* node : scene.Objects()) {
    NodeTypeDesc* type = node->GetDescriptor();
    // The key is compared first because the static_cast below checks nothing itself.
    if (!type || strcmp(type->GetKey(), "Clock3D") != 0) continue;
    Clock3D* clock = static_cast<Clock3D*>(node);
    turned.insert({clock->HA_Object, clock->MA_Object, clock->SA_Object});
  }
  return turned;
}

// The cursor goes in twice, as a fraction of the screen and in pixels: (512, 384) also gives (0.5,
// 0.5). The float casts prevent an integer division.
MouseStep StepAt(int x, int y) {
  return MouseStep{x / float(kScreenWidth), y / float(kScreenHeight), x, y, {}};
}

}  // namespace

DemoView::DemoView(const std::string& workingFolder) {
  loaded_ = LoadDemoScene(workingFolder, TESSARY_EXECUTABLE);
  // After a failed load nothing more is set up, and loaded_ makes both queries come back
  // empty-handed and the destructor skip the unloading.
  if (!loaded_) return;
  g_GuiRoot.Init("Data/GUI/Skin.xml");
  LoadEditorWindows();
  g_RenderDevice.videoSettings.width = kScreenWidth;
  g_RenderDevice.videoSettings.height = kScreenHeight;
  SceneManager& scene = SceneManager::Instance();
  scene.LayoutEditorPanels();
  scene.Update(0);
  scene.Update(0);
  // The camera keeps degrees while the functions below take radians. At alpha 90 and betta 0 the
  // target lies one unit along +z from the eye.
  const float a = ViewCamera::alpha * DegreesToRadiansFactor, b = ViewCamera::betta * DegreesToRadiansFactor;
  const D3DXVECTOR3 eye(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc);
  D3DXMATRIX view, projection;
  BuildLookAtMatrix(view, eye,
                    eye + D3DXVECTOR3(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)),
                    D3DXVECTOR3(0, 1, 0));
  g_RenderDevice.SetViewMatrix(view);
  D3DXMatrixPerspectiveFovLH(&projection, 45.0f * DegreesToRadiansFactor, float(kScreenWidth) / kScreenHeight,
                             0.05f, 300.0f);
  g_RenderDevice.SetProjectionMatrix(projection);
}

// The editor started next needs the X server, not the offscreen device.
DemoView::~DemoView() {
  if (loaded_) UnloadDemoScene();
  unsetenv("SDL_VIDEODRIVER");
}

std::vector<PickPlace> DemoView::PickPlaces(const std::vector<Area>& avoid) {
  std::vector<PickPlace> places;
  if (!loaded_) return places;
  SceneManager& scene = SceneManager::Instance();
  // A multiset, so that a name borne by two nodes counts 2 and is passed over: a pick there could
  // not be told apart by name.
  std::multiset<std::string> names;
  for (SceneNode* node : scene.Objects()) names.insert(node->Name);
  const std::set<std::string> turned = TurnedNames(scene);
  std::set<std::string> found;
  for (int y = kScanTop; y < kScanBottom; y += kScanStep) {
    for (int x = kScanLeft; x < kScanRight; x += kScanStep) {
      if (g_GuiRoot.IsMouseOverGui(float(x), float(y))) continue;
      bool avoided = false;
      for (const Area& area : avoid) avoided = avoided || Inside(area, x, y);
      if (avoided) continue;
      scene.CollectPickCandidates(x / float(kScreenWidth), y / float(kScreenHeight));
      if (scene.PickCount == 0) continue;
      const std::string name = scene.PickCandidates[0].node->Name;
      // Entry 0 is taken as the nearest. If it lies at depth 10, the next must lie beyond 11;
      // exactly 11 is refused.
      const bool clear =
          scene.PickCount == 1 || scene.PickCandidates[1].depth > scene.PickCandidates[0].depth + 1;
      if (!clear || name.empty() || names.count(name) != 1 || turned.count(name) || found.count(name))
        continue;
      found.insert(name);
      places.push_back({x, y, name});
    }
  }
  // The candidates are kept in the scene itself, so the last scan's are cleared before returning.
  scene.ResetPicking();
  return places;
}

// If several nodes share the name, the last one is chosen. x and y are written only on success.
bool DemoView::HandleSpot(const std::string& name, int& x, int& y) {
  SceneManager& scene = SceneManager::Instance();
  SceneNode* chosen = nullptr;
  for (SceneNode* node : scene.Objects()) {
    if (name == node->Name) chosen = node;
  }
  if (!loaded_ || !chosen) return false;
  scene.Select(chosen, nullptr);
  TransformGizmo& gizmo = scene.gizmo;
  bool found = false;
  if (gizmo.Enabled) {
    D3DXMATRIX view, projection;
    g_RenderDevice.GetViewMatrix(view);
    g_RenderDevice.GetProjectionMatrix(projection);
    const D3DXMATRIX viewProjection = view * projection;
    D3DXVECTOR3 pivot;
    // The transform divides by w, so the pivot comes out in -1 to 1 with y upwards; the next line
    // flips y. (0, 0.5) becomes pixel (512, 192).
    D3DXVec3TransformCoord(&pivot, &gizmo.Position, &viewProjection);
    const int cx = int((pivot.x + 1) / 2 * kScreenWidth), cy = int((1 - pivot.y) / 2 * kScreenHeight);
    // Offsets run from -200 to 199 in steps of 3, row by row, so the spot found is the topmost one
    // hit, not the one nearest the pivot.
    for (int dy = -kHandleReach; dy <= kHandleReach && !found; dy += kHandleStep) {
      for (int dx = -kHandleReach; dx <= kHandleReach && !found; dx += kHandleStep) {
        const int px = cx + dx, py = cy + dy;
        if (px < 0 || py < 0 || px >= kScreenWidth || py >= kScreenHeight) continue;
        if (g_GuiRoot.IsMouseOverGui(float(px), float(py))) continue;
        gizmo.OnMouse(StepAt(px, py));
        // True for a handle merely under the cursor, so no button needs to be down.
        if (!gizmo.IsDragging()) continue;
        x = px;
        y = py;
        found = true;
      }
    }
  }
  // Deselects whether or not a spot was found.
  scene.Select(nullptr, nullptr);
  return found;
}

std::vector<uint32_t> AreaPixels(const WindowPixels& pixels, const Area& area) {
  std::vector<uint32_t> inside;
  if (pixels.Empty()) return inside;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) inside.push_back(pixels.At(x, y));
  }
  return inside;
}

// Needs no demo loaded, unlike DemoView.
void LayOutEditorWindows() {
  g_GuiRoot.Init("Data/GUI/Skin.xml");
  LoadEditorWindows();
  g_RenderDevice.videoSettings.width = kScreenWidth;
  g_RenderDevice.videoSettings.height = kScreenHeight;
  g_RenderDevice.presentParameters.BackBufferWidth = kScreenWidth;
  g_RenderDevice.presentParameters.BackBufferHeight = kScreenHeight;
  SceneManager::Instance().LayoutEditorPanels();
}

Area WidgetArea(const char* widgetId) {
  BaseWidget* widget = g_GuiRoot.FindWidget(widgetId);
  if (!widget) return {0, 0, 0, 0};
  float x = 0, y = 0;
  widget->GetAbsPos(x, y);
  return {int(x), int(y), int(widget->GetWidth()), int(widget->GetHeight())};
}

// Lays everything out again on each call; for several widgets, lay out once and use WidgetArea.
Area EditorWidgetArea(const char* widgetId) {
  LayOutEditorWindows();
  return WidgetArea(widgetId);
}

Area TreeRowName(int row) {
  TreeList* tree = static_cast<TreeList*>(g_GuiRoot.FindWidget("IDNE_NLIST"));
  if (!tree) return {0, 0, 0, 0};
  const Area area = WidgetArea("IDNE_NLIST");
  // Three quarters of the row height: rows of 20 give 15, so the point lies 45 pixels into the
  // tree. Half a row is added below to hit the row's middle.
  const float unit = tree->RowHeight * kScreenHeight / kScreenWidth;
  const int y = int(area.y + tree->marginTop + (row + 0.5f) * tree->RowHeight);
  return {int(area.x + 3 * unit), y, 1, 1};
}

bool ShowsControlPanel(const WindowPixels& pixels) {
  uint32_t pixel = pixels.At(pixels.width / 2, 8);
  // Compares the lowest byte, blue, with the red one at bit 16. Grey has both equal and fails;
  // blue 200 over red 140 passes.
  return int(pixel & 0xFF) > int((pixel >> 16) & 0xFF) + 50;
}

std::string CopyWorkingFolder() {
  const std::string work = CurrentFolder() + "/work";
  // Throws if the copy fails, also when files from an earlier copy are already there.
  std::filesystem::copy(TESSARY_WORKING_FOLDER, work, std::filesystem::copy_options::recursive);
  return chdir(work.c_str()) == 0 ? work : std::string();
}

bool Xdotool(const std::string& arguments) { return system(("xdotool " + arguments).c_str()) == 0; }

bool PointAt(unsigned long window, int x, int y) {
  return Xdotool("mousemove --sync --window " + std::to_string(window) + " " + std::to_string(x) + " " +
                 std::to_string(y));
}

bool HeldClick() {
  bool sent = Xdotool("mousedown 1");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  // The release comes first in the expression, so it is sent even if the press failed.
  return Xdotool("mouseup 1") && sent;
}

unsigned long StartEditor(SaverProcess& editor, WindowPixels* seen) {
  if (!editor.Start(TESSARY_EDITOR, {})) return 0;
  if (!WaitForView(editor, kEditorTitle, ShowsControlPanel, kStartLimit, seen)) return 0;
  return FindTopLevelWindow(kEditorTitle);
}

ino_t FileIdentity(const std::string& path) {
  struct stat status = {};
  // A missing file gives 0, so its first appearance also counts as a change.
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Starts no editor: a case must store the window's id in window_, or TearDown closes nothing.
void EditorSessionTest::SetUp() {
  work_ = CopyWorkingFolder();
  ASSERT_FALSE(work_.empty());
  sceneFile_ = work_ + "/Data/Scene.xml";
}

void EditorSessionTest::TearDown() {
  if (window_ != 0 && editor_.Running()) {
    EXPECT_TRUE(RequestWindowClose(window_));
    EXPECT_EQ(editor_.WaitForExit(kExitLimit), 0);
  }
}

WindowPixels EditorSessionTest::Shown() { return GrabWindowPixels(window_); }

bool EditorSessionTest::Shows(const std::function<bool(const WindowPixels&)>& shows) {
  return WaitFor([&] { return shows(Shown()); }, kFrameLimit);
}

bool EditorSessionTest::SaveWithCtrlS() {
  // Read before any key is sent, or a quick save would already be in it and the wait would run
  // out.
  const ino_t before = FileIdentity(sceneFile_);
  const bool sent = Xdotool("keydown ctrl") && Xdotool("key s");
  const bool written = WaitFor([&] { return FileIdentity(sceneFile_) != before; }, kFrameLimit);
  // Ctrl is let go first, whatever failed before, so that it does not stay down for later input.
  return Xdotool("keyup ctrl") && sent && written;
}

}  // namespace test
