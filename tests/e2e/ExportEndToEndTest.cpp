// The demo scene changed and saved in a copy of the staged working folder
// (its sky box hidden, the sky backdrop shown in red), exported from the
// editor's control panel with Demo.ini, and the exported screensaver run on
// its own on a private X server: its archive holds the change and its
// window shows it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/EditorWindows.h"
#include "engine/files/MediaArchive.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "platform/dialog/Dialog.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/SceneManager.h"
#include "tests/e2e/SaverProcess.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scene/DemoScene.h"
#include "tests/support/scene/EmbeddedArchive.h"

namespace fs = std::filesystem;

namespace {

using std::chrono::milliseconds;
using test::WindowPixels;

const char kSaverTitle[] = "Vortane Tessary";
const milliseconds kStartLimit(90000);

SceneNode* FindObject(const char* name) {
  for (SceneNode* node : SceneManager::Instance().Objects()) {
    if (node->Name == std::string(name)) return node;
  }
  return nullptr;
}

// The node's colour row, set through its type's parameter table.
bool SetColor(SceneNode* node, float r, float g, float b) {
  ParamTable* table = node->GetDescriptor()->GetParamTable();
  if (!table) return false;
  table->SetOwner(node);
  table->BindAll();
  for (int i = 0; i < table->RowCount(); ++i) {
    const ParamRecord& row = table->RowAt(i);
    if (row.kind != ParamColor || std::string(row.name) != "Color") continue;
    float* color = static_cast<float*>(row.value);
    color[0] = r, color[1] = g, color[2] = b;
    return true;
  }
  return false;
}

// The scene file the executable carries.
std::string EmbeddedScene(const std::string& executable) {
  for (const auto& [name, bytes] : test::EmbeddedArchiveFiles(executable)) {
    if (MediaArchive::NamesMatch("Data\\Scene.xml", name.c_str())) return bytes;
  }
  return "";
}

// The colour the scene file gives the named node.
std::string SceneColor(const std::string& scene, const char* name) {
  TiXmlDocument document;
  document.Parse(scene.c_str());
  const TiXmlElement* objects = document.FirstChildElement("Scene")
                                    ? document.FirstChildElement("Scene")->FirstChildElement("SceneObjects")
                                    : nullptr;
  for (const TiXmlElement* node = objects ? objects->FirstChildElement("Node") : nullptr; node;
       node = node->NextSiblingElement("Node")) {
    const TiXmlElement* nodeName = node->FirstChildElement("Name");
    const TiXmlElement* properties = node->FirstChildElement("Properties");
    if (!nodeName || !properties || std::string(nodeName->Attribute("val")) != name) continue;
    std::string color;
    for (const char* channel : {"Color_R", "Color_G", "Color_B"}) {
      const TiXmlElement* value = properties->FirstChildElement(channel);
      color += std::to_string(value ? atof(value->Attribute("val")) : -1) + " ";
    }
    return color;
  }
  return "";
}

// What `restool list` prints for the file.
std::string ResourceListing(const std::string& file) {
  std::string listing;
  FILE* output = popen((ProgramFolder() + "/restool list '" + file + "'").c_str(), "r");
  if (!output) return listing;
  char line[256];
  while (fgets(line, sizeof line, output)) listing += line;
  pclose(output);
  return listing;
}

// The sky's colour at the top corners of the frame: (red - blue) at each.
std::vector<int> TopRedOverBlue(const WindowPixels& pixels) {
  std::vector<int> corners;
  for (double fx : {0.02, 0.98}) {
    uint32_t pixel = pixels.At(int(fx * pixels.width), int(0.03 * pixels.height));
    corners.push_back(int((pixel >> 16) & 0xFF) - int(pixel & 0xFF));
  }
  return corners;
}

// The demo's sky is blue at the top, though clouds and the sun can whiten a
// corner for a while; the exported saver's backdrop is red at both.
bool ShowsSky(const WindowPixels& pixels, bool red) {
  std::vector<int> corners = TopRedOverBlue(pixels);
  if (red) return *std::min_element(corners.begin(), corners.end()) > 20;
  return *std::min_element(corners.begin(), corners.end()) < -40;
}

std::string Describe(const WindowPixels& pixels) {
  if (pixels.Empty()) return "no window";
  std::string text;
  for (int corner : TopRedOverBlue(pixels)) text += std::to_string(corner) + " ";
  return text;
}

// The demo changed through its parameter tables and saved, then exported
// as a person starts it: the control panel's button, then Demo.ini chosen in
// the file dialog.
void ChangeAndExport(const std::string& work) {
  ASSERT_TRUE(test::LoadDemoScene(work, TESSARY_EXECUTABLE));
  SceneManager& scene = SceneManager::Instance();
  // The sky box hidden, the backdrop behind it shown, in red.
  SceneNode* backdrop = FindObject("SkyBackdrop");
  SceneNode* sky = FindObject("DemoSky");
  ASSERT_NE(backdrop, nullptr);
  ASSERT_NE(sky, nullptr);
  ASSERT_TRUE(SetColor(backdrop, 1, 0, 0));
  backdrop->ShowOnStartUp = true;
  sky->ShowOnStartUp = false;
  ASSERT_EQ(scene.SaveScene((scene.CurrentSceneFolder + scene.CurrentSceneName).c_str()), S_OK);
  test::MessageBoxLog boxes;
  std::vector<std::string> asked;
  SetFileDialogRecorder([&](const OPENFILENAMEA& dialog, bool save) {
    asked.push_back(std::string(dialog.lpstrTitle) + " in " + dialog.lpstrInitialDir);
    return work + "/SaverData/Demo.ini";
  });
  g_GuiRoot.Init("Data/GUI/Skin.xml");
  LoadEditorWindows();
  g_GuiListener.OnEvent(g_GuiRoot.FindWidget("IDCP_Export"), 2);
  scene.DispatchEditorCommands();
  SetFileDialogRecorder({});
  EXPECT_EQ(asked, std::vector<std::string>{"Select Saver INI in " + work + "/SaverData/"});
  EXPECT_TRUE(boxes.Boxes().empty());
  test::UnloadDemoScene();
}

// ChangeAndExport in a child process, as the editor is one: the savers are
// then started from a process that never ran a GL device, as a user's are.
// True when the child ended with every check passed.
bool ChangeAndExportApart(const std::string& work) {
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    ChangeAndExport(work);
    fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ExportEndToEnd, TheChangedSceneExportsAndPlaysOnItsOwn) {
  const std::string work = CurrentFolder() + "/work";
  fs::copy(TESSARY_WORKING_FOLDER, work, fs::copy_options::recursive);
  ASSERT_TRUE(ChangeAndExportApart(work));
  const std::string exported = work + "/SaverData/OUT/tessary";
  EXPECT_EQ(SceneColor(EmbeddedScene(exported), "SkyBackdrop"), "1.000000 0.000000 0.000000 ");
  std::string listing = ResourceListing(exported);
  for (const char* resource : {"MEDIADATA 455 ", "BASS 471 ", "DIALOG 2003 ", "DIALOG 235 ", "ICON 224 "}) {
    EXPECT_NE(listing.find(resource), std::string::npos) << resource << " in\n" << listing;
  }
  WindowPixels last;
  for (const auto& [executable, red] :
       {std::pair{std::string(TESSARY_EXECUTABLE), false}, std::pair{exported, true}}) {
    test::SaverProcess saver;
    ASSERT_TRUE(saver.Start(executable, {"/t"}));
    auto shows = [red = red](const WindowPixels& p) { return ShowsSky(p, red); };
    EXPECT_TRUE(test::WaitForView(saver, kSaverTitle, shows, kStartLimit, &last))
        << executable << ": red over blue at the top corners " << Describe(last);
    saver.Signal(SIGTERM);
    EXPECT_EQ(saver.WaitForExit(test::kExitLimit), 0) << executable;
  }
}

}  // namespace
