// The built editor in a copy of the staged working folder on a private X
// server, driven by real X input (xdotool) as a person drives it and
// watched from outside: what its window shows, the scene file it writes
// and how it ends.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "editor/EditorWindows.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "nodes/NodeTypes.h"
#include "platform/d3dx9/DdsReader.h"
#include "platform/system/System.h"
#include "scene/SceneManager.h"
#include "tests/e2e/EditorDriving.h"
#include "tests/e2e/SaverProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using std::chrono::milliseconds;
using test::Area;
using test::AreaPixels;
using test::FileIdentity;
using test::WindowPixels;
using test::Xdotool;

const char kSaverTitle[] = "Vortane Tessary";
const milliseconds kStartLimit(90000);

// The names of every node of the scene file.
std::multiset<std::string> NodeNames(const std::string& path) {
  std::multiset<std::string> names;
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str())) return names;
  const TiXmlElement* scene = document.FirstChildElement("Scene");
  for (const char* list : {"SceneObjects", "SceneControllers"}) {
    const TiXmlElement* nodes = scene ? scene->FirstChildElement(list) : nullptr;
    for (const TiXmlElement* node = nodes ? nodes->FirstChildElement("Node") : nullptr; node;
         node = node->NextSiblingElement("Node")) {
      const TiXmlElement* name = node->FirstChildElement("Name");
      if (name && name->Attribute("val")) names.insert(name->Attribute("val"));
    }
  }
  return names;
}

// The objects of the scene file.
size_t ObjectCount(const std::string& path) {
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str())) return 0;
  const TiXmlElement* scene = document.FirstChildElement("Scene");
  const TiXmlElement* objects = scene ? scene->FirstChildElement("SceneObjects") : nullptr;
  size_t count = 0;
  for (const TiXmlElement* node = objects ? objects->FirstChildElement("Node") : nullptr; node;
       node = node->NextSiblingElement("Node")) {
    ++count;
  }
  return count;
}

// Where the editor shows its first type button (the middle, in the pixels of
// its 1024 x 768 client area) and the type it makes: its windows set up here
// as the editor sets them up.
struct TypeButtonPlace {
  int x, y;
  std::string typeKey;
};
TypeButtonPlace FirstTypeButton() {
  g_GuiRoot.Init("Data/GUI/Skin.xml");
  LoadEditorWindows();
  RegisterSceneTypes();
  g_RenderDevice.videoSettings.width = 1024;
  g_RenderDevice.videoSettings.height = 768;
  SceneManager& scene = SceneManager::Instance();
  scene.Init();
  TypeButtonPlace place = {0, 0, ""};
  if (scene.TypeButtons.empty()) return place;
  BaseWidget* button = g_GuiRoot.FindWidget(scene.TypeButtons[0].ButtonId);
  if (!button) return place;
  float x = 0, y = 0;
  button->GetAbsPos(x, y);
  place = {int(x + button->GetWidth() / 2), int(y + button->GetHeight() / 2), scene.TypeButtons[0].TypeKey};
  return place;
}

// A spot where a Ctrl+click picks a node of the demo.
test::PickPlace FindPickPlace(const std::string& workingFolder) {
  test::DemoView view(workingFolder);
  const std::vector<test::PickPlace> places = view.PickPlaces();
  return places.empty() ? test::PickPlace{0, 0, ""} : places.front();
}

// The node editor's name field.
Area NameField() { return test::EditorWidgetArea("IDNE_NAME"); }

bool ReadsAsCubeMap(const std::string& path) {
  const std::string bytes = test::ReadFile(path);
  DecodedImage image;
  return DdsReader::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &image) &&
         image.info.ResourceType == D3DRTYPE_CUBETEXTURE && image.info.Width == 256 &&
         image.otherFaces.size() == 5;
}

class EditorEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    work_ = test::CopyWorkingFolder();
    ASSERT_FALSE(work_.empty());
  }

  // The pointer over the editor's window at (x, y) of its client area.
  bool PointAt(int x, int y) { return test::PointAt(window_, x, y); }
  // What the node editor's name field shows now.
  std::vector<uint32_t> NameShown() { return AreaPixels(test::GrabWindowPixels(window_), nameField_); }
  // Waits until the name field shows something else than `before`: the
  // editor's frames may be slow, and a key struck meanwhile could come
  // before the step that acts on the click.
  bool NameChangesFrom(const std::vector<uint32_t>& before) {
    return test::WaitFor(
        [&] {
          std::vector<uint32_t> now = NameShown();
          return !now.empty() && now != before;
        },
        milliseconds(30000));
  }
  static bool Click() { return test::HeldClick(); }
  // The key struck with another held long enough for the editor's frames to see both.
  bool StrikeHolding(const char* held, const char* key) {
    bool sent = Xdotool(std::string("keydown ") + held) && Xdotool(std::string("key ") + key);
    std::this_thread::sleep_for(milliseconds(1500));
    return Xdotool(std::string("keyup ") + held) && sent;
  }
  // Ctrl held until the editor shows it saw the key: a frame may take long.
  bool CtrlStrikeUntil(const char* key, const std::function<bool()>& done) {
    bool sent = Xdotool("keydown ctrl") && Xdotool(std::string("key ") + key);
    bool seen = test::WaitFor(done, milliseconds(30000));
    return Xdotool("keyup ctrl") && sent && seen;
  }

  void StartEditor() {
    nameField_ = NameField();
    ASSERT_GT(nameField_.width, 0);
    WindowPixels seen;
    window_ = test::StartEditor(editor_, &seen);
    ASSERT_NE(window_, 0u);
    EXPECT_EQ(seen.width, 1024);
    EXPECT_EQ(seen.height, 768);
  }

  void Close() { ASSERT_TRUE(test::RequestWindowClose(window_)); }

  std::string work_;
  test::SaverProcess editor_;
  unsigned long window_ = 0;
  Area nameField_ = {0, 0, 0, 0};
};

// A click on a type button makes a node, named "<type key>_<objects>"; Ctrl+S
// writes the scene with it back to the file it was read from; a saver
// started beside the editor runs; closing the window ends the editor.
TEST_F(EditorEndToEndTest, MakesANodeSavesItAndEndsWhenItsWindowCloses) {
  const std::string sceneFile = work_ + "/Data/Scene.xml";
  std::multiset<std::string> expected = NodeNames(sceneFile);
  ASSERT_GT(expected.size(), 20u);
  const TypeButtonPlace button = FirstTypeButton();
  ASSERT_FALSE(button.typeKey.empty());
  expected.insert(button.typeKey + "_" + std::to_string(ObjectCount(sceneFile)));
  const ino_t before = FileIdentity(sceneFile);
  StartEditor();

  ASSERT_TRUE(PointAt(button.x, button.y));
  std::vector<uint32_t> unnamed = NameShown();
  ASSERT_TRUE(Click());
  EXPECT_TRUE(NameChangesFrom(unnamed));
  ASSERT_TRUE(PointAt(300, 400));
  EXPECT_TRUE(CtrlStrikeUntil("s", [&] { return FileIdentity(sceneFile) != before; }));
  EXPECT_EQ(NodeNames(sceneFile), expected);

  test::SaverProcess saver;
  ASSERT_TRUE(saver.Start(TESSARY_EXECUTABLE, {"/t"}));
  EXPECT_TRUE(test::WaitForView(
      saver, kSaverTitle, [](const WindowPixels& p) { return !p.Empty(); }, kStartLimit));
  saver.Signal(SIGTERM);
  EXPECT_EQ(saver.WaitForExit(test::kExitLimit), 0);
  EXPECT_TRUE(editor_.Running());

  Close();
  EXPECT_EQ(editor_.WaitForExit(test::kExitLimit), 0);
}

// A Ctrl+click in the view picks a node, Shift+Delete deletes it and Ctrl+S
// writes the scene with exactly that node fewer; Ctrl+J writes the cube map
// around the camera into the working folder.
TEST_F(EditorEndToEndTest, PicksDeletesAndSavesANodeAndCapturesACubeMap) {
  const std::string sceneFile = work_ + "/Data/Scene.xml";
  std::multiset<std::string> expected = NodeNames(sceneFile);
  const test::PickPlace pick = FindPickPlace(work_);
  ASSERT_FALSE(pick.name.empty());
  ASSERT_EQ(expected.count(pick.name), 1u);
  expected.erase(pick.name);
  const ino_t before = FileIdentity(sceneFile);
  StartEditor();

  ASSERT_TRUE(PointAt(pick.x, pick.y));
  std::vector<uint32_t> unnamed = NameShown();
  ASSERT_TRUE(Xdotool("keydown ctrl"));
  ASSERT_TRUE(Click());
  ASSERT_TRUE(Xdotool("keyup ctrl"));
  EXPECT_TRUE(NameChangesFrom(unnamed));
  std::vector<uint32_t> picked = NameShown();
  ASSERT_TRUE(StrikeHolding("shift", "Delete"));
  EXPECT_TRUE(NameChangesFrom(picked));
  EXPECT_TRUE(CtrlStrikeUntil("s", [&] { return FileIdentity(sceneFile) != before; }));
  EXPECT_EQ(NodeNames(sceneFile), expected) << pick.name << " at " << pick.x << ", " << pick.y;

  const std::string cubeMap = work_ + "/cubemap.dds";
  EXPECT_TRUE(CtrlStrikeUntil("j", [&] { return ReadsAsCubeMap(cubeMap); }));

  Close();
  EXPECT_EQ(editor_.WaitForExit(test::kExitLimit), 0);
}

}  // namespace
