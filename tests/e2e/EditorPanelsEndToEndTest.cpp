// The selected node's panel in the built editor as a person meets it, on a
// private X server through real X input (xdotool), at the frame rate the
// software GL driver gives it, watched from outside: what its window shows
// and the scene file it writes. The demo scene is cut to the nodes a case
// needs, at the top of the node tree, one a row.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "gui/GuiRoot.h"
#include "gui/Slider.h"
#include "nodes/NodeTypes.h"
#include "nodes/landscape/Terrain.h"
#include "nodes/objects/Model.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "tests/e2e/EditorDriving.h"
#include "tests/e2e/SaverProcess.h"
#include "tests/gui/DrawLog.h"
#include "tests/support/TestSupport.h"

namespace {

using std::chrono::milliseconds;
using test::Area;
using test::AreaPixels;
using test::WindowPixels;
using test::Xdotool;

// Longer than two frames of the editor on the software driver.
const milliseconds kFrames(1500);

// The demo scene at `path` with only the named objects, in that order, all
// at the top level: no folders, no controllers.
void CutDemoScene(const std::string& path, const std::vector<std::string>& names) {
  TiXmlDocument document;
  ASSERT_TRUE(document.LoadFile(path.c_str()));
  TiXmlElement* scene = document.FirstChildElement("Scene");
  ASSERT_NE(scene, nullptr);
  TiXmlElement* objects = scene->FirstChildElement("SceneObjects");
  ASSERT_NE(objects, nullptr);
  std::vector<TiXmlElement> kept;
  for (const std::string& wanted : names) {
    for (TiXmlElement* node = objects->FirstChildElement("Node"); node;
         node = node->NextSiblingElement("Node")) {
      const TiXmlElement* name = node->FirstChildElement("Name");
      if (name && name->Attribute("val") && wanted == name->Attribute("val")) kept.push_back(*node);
    }
  }
  ASSERT_EQ(kept.size(), names.size());
  objects->Clear();
  for (TiXmlElement& node : kept) {
    node.FirstChildElement("TreePath")->SetAttribute("val", "");
    objects->InsertEndChild(node);
  }
  for (const char* emptied : {"sceneFolders", "SceneControllers"}) {
    if (TiXmlElement* list = scene->FirstChildElement(emptied)) list->Clear();
  }
  scene->FirstChildElement("NumofNodes")->SetAttribute("val", int(names.size()));
  ASSERT_TRUE(document.SaveFile(path.c_str()));
}

// The "val" of the node's property in the scene file, "" when absent.
std::string SavedProperty(const std::string& path, const std::string& node, const char* property) {
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str())) return "";
  const TiXmlElement* scene = document.FirstChildElement("Scene");
  const TiXmlElement* objects = scene ? scene->FirstChildElement("SceneObjects") : nullptr;
  for (const TiXmlElement* entry = objects ? objects->FirstChildElement("Node") : nullptr; entry;
       entry = entry->NextSiblingElement("Node")) {
    const TiXmlElement* name = entry->FirstChildElement("Name");
    if (!name || !name->Attribute("val") || node != name->Attribute("val")) continue;
    const TiXmlElement* properties = entry->FirstChildElement("Properties");
    const TiXmlElement* value = properties ? properties->FirstChildElement(property) : nullptr;
    return value && value->Attribute("val") ? value->Attribute("val") : "";
  }
  return "";
}

// The names of the scene file's objects, in order.
std::vector<std::string> SavedNames(const std::string& path) {
  std::vector<std::string> names;
  TiXmlDocument document;
  if (!document.LoadFile(path.c_str())) return names;
  const TiXmlElement* scene = document.FirstChildElement("Scene");
  const TiXmlElement* objects = scene ? scene->FirstChildElement("SceneObjects") : nullptr;
  for (const TiXmlElement* entry = objects ? objects->FirstChildElement("Node") : nullptr; entry;
       entry = entry->NextSiblingElement("Node")) {
    const TiXmlElement* name = entry->FirstChildElement("Name");
    names.push_back(name && name->Attribute("val") ? name->Attribute("val") : "");
  }
  return names;
}

// The panel's widgets where the editor shows them: the windows laid out,
// the type panels built and docked as the editor builds them, and the
// type's rollouts stacked as a drawing of its panel stacks them.
void LayOutPanel(NodeTypeDesc* type) {
  if (NodeTypeRegistry::Instance().Count() == 0) RegisterSceneTypes();
  test::LayOutEditorWindows();
  SceneManager::Instance().Init();
  BaseWidget* panel = g_GuiRoot.FindWidget(type->GetDialogId());
  ASSERT_NE(panel, nullptr);
  test::DrawLog drawing;
  panel->Render(&drawing);
}

// A check box's box: a square at its left edge.
Area BoxOf(const Area& checkBox) { return {checkBox.x, checkBox.y, checkBox.height, checkBox.height}; }

// The check box's tick, the skin's blue strokes, shows in its box.
bool ShowsTick(const WindowPixels& pixels, const Area& box) {
  for (uint32_t pixel : AreaPixels(pixels, box)) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (b >= 120 && b - r >= 80 && b - g >= 50) return true;
  }
  return false;
}

// The value whose thumb the slider shows: the thumb's middle is the mean of
// its centre line's pixel centres (the skin's slate, unlike the thumb's face
// and outline, the track and the ticks) in the rows it covers, and the
// slider draws the thumb of value v at (width - thumb) x v / range. -1 when
// no thumb shows.
int ThumbValue(const WindowPixels& pixels, const char* sliderId) {
  const Slider* slider = static_cast<const Slider*>(g_GuiRoot.FindWidget(sliderId));
  if (!slider) return -1;
  const Area area = test::WidgetArea(sliderId);
  double sum = 0;
  int count = 0;
  for (int y = area.y; y < area.y + int(slider->ThumbHeight); ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      const uint32_t pixel = pixels.At(x, y);
      const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      if (std::abs(r - 90) <= 3 && std::abs(g - 104) <= 3 && std::abs(b - 134) <= 3) {
        sum += x;
        ++count;
      }
    }
  }
  if (count == 0) return -1;
  const double middle = sum / count + 0.5;
  const double travel = area.width - slider->ThumbWidth;
  return int(std::lround((middle - area.x - slider->ThumbWidth / 2) * slider->Range / travel));
}

// The text of a label (dark ink on the panel's light grey) shows.
bool ShowsText(const std::vector<uint32_t>& pixels) {
  int ink = 0;
  for (uint32_t pixel : pixels) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF;
    if (r < 110 && g < 120) ++ink;
  }
  return ink >= 8;
}

class EditorPanelsEndToEndTest : public test::EditorSessionTest {
 protected:
  bool StartEditor() {
    window_ = test::StartEditor(editor_, nullptr);
    return window_ != 0;
  }
  bool PointAt(int x, int y) { return test::PointAt(window_, x, y); }
  bool ClickAt(const Area& area) {
    return PointAt(area.x + area.width / 2, area.y + area.height / 2) && test::HeldClick();
  }
  // The node of that row of the tree chosen, and a frame more for its panel;
  // the windows laid out already.
  bool ChooseRow(int row) {
    const bool clicked = ClickAt(test::TreeRowName(row));
    std::this_thread::sleep_for(kFrames);
    return clicked;
  }
};

// The demo terrain (fog on, colour 0.3, 0.15, 0.4) chosen: its panel shows
// "Fog on" checked and the sliders at 30, 15 and 40. One click on the box
// switches the fog off and the saved scene says so; a second switches it on.
TEST_F(EditorPanelsEndToEndTest, TheTerrainPanelShowsItsFogAndItsBoxSwitchesIt) {
  CutDemoScene(sceneFile_, {"DemoTerrain"});
  ASSERT_EQ("1", SavedProperty(sceneFile_, "DemoTerrain", "isFogged"));
  ASSERT_NO_FATAL_FAILURE(LayOutPanel(Terrain::Descriptor()));
  const Area box = BoxOf(test::WidgetArea("IDTR_fgEnable"));
  ASSERT_GT(box.height, 0);
  struct Thumb {
    const char* slider;
    int value;
  } thumbs[] = {{"IDTR_FGR", 30}, {"IDTR_FGG", 15}, {"IDTR_FGB", 40}};
  ASSERT_TRUE(StartEditor());
  ASSERT_TRUE(ChooseRow(0));
  EXPECT_TRUE(Shows([&](const WindowPixels& p) { return ShowsTick(p, box); })) << "Fog on, checked";
  const WindowPixels chosen = Shown();
  for (const Thumb& thumb : thumbs) EXPECT_EQ(thumb.value, ThumbValue(chosen, thumb.slider)) << thumb.slider;

  ASSERT_TRUE(ClickAt(box));
  EXPECT_TRUE(Shows([&](const WindowPixels& p) { return !ShowsTick(p, box); })) << "the fog off";
  ASSERT_TRUE(PointAt(300, 400));
  ASSERT_TRUE(SaveWithCtrlS());
  EXPECT_EQ("0", SavedProperty(sceneFile_, "DemoTerrain", "isFogged"));

  ASSERT_TRUE(ClickAt(box));
  EXPECT_TRUE(Shows([&](const WindowPixels& p) { return ShowsTick(p, box); })) << "the fog on again";
  ASSERT_TRUE(PointAt(300, 400));
  ASSERT_TRUE(SaveWithCtrlS());
  EXPECT_EQ("1", SavedProperty(sceneFile_, "DemoTerrain", "isFogged"));
}

// Two models chosen in turn each show their own mesh and animation graph
// names: the column "Column.EMD" and "ColumnShow.eap", the pebble another
// mesh and no graph, and the column again what it showed first.
TEST_F(EditorPanelsEndToEndTest, EachModelChosenShowsItsOwnMeshAndGraph) {
  CutDemoScene(sceneFile_, {"DemoColumn", "Pebble"});
  ASSERT_EQ("ColumnShow.eap", SavedProperty(sceneFile_, "DemoColumn", "AnimGraphName"));
  ASSERT_EQ("", SavedProperty(sceneFile_, "Pebble", "AnimGraphName"));
  ASSERT_NO_FATAL_FAILURE(LayOutPanel(Model::Descriptor()));
  const Area mesh = test::WidgetArea("ID_EMD_EMD"), graph = test::WidgetArea("ID_EMD_ESA");
  ASSERT_GT(mesh.width, 0);
  ASSERT_GT(graph.width, 0);
  ASSERT_TRUE(StartEditor());

  ASSERT_TRUE(ChooseRow(0));
  ASSERT_TRUE(Shows([&](const WindowPixels& p) {
    return ShowsText(AreaPixels(p, mesh)) && ShowsText(AreaPixels(p, graph));
  })) << "the column's mesh and graph";
  const WindowPixels column = Shown();
  const std::vector<uint32_t> columnMesh = AreaPixels(column, mesh), columnGraph = AreaPixels(column, graph);

  ASSERT_TRUE(ChooseRow(1));
  EXPECT_TRUE(Shows([&](const WindowPixels& p) {
    const std::vector<uint32_t> shown = AreaPixels(p, mesh);
    return ShowsText(shown) && shown != columnMesh && !ShowsText(AreaPixels(p, graph));
  })) << "the pebble's mesh and no graph";

  ASSERT_TRUE(ChooseRow(0));
  EXPECT_TRUE(Shows([&](const WindowPixels& p) {
    return AreaPixels(p, mesh) == columnMesh && AreaPixels(p, graph) == columnGraph;
  })) << "the column's names again";
}

// 2.5 typed into Position Z of the move dialog and Ok pressed, with no
// Enter: the column is saved at z 2.5.
TEST_F(EditorPanelsEndToEndTest, OkInTheMoveDialogKeepsWhatWasTyped) {
  CutDemoScene(sceneFile_, {"DemoColumn"});
  ASSERT_EQ(0.0, atof(SavedProperty(sceneFile_, "DemoColumn", "z").c_str()));
  test::LayOutEditorWindows();
  const Area dialog = test::WidgetArea("IDD_NODEMOVE");
  const Area z = test::WidgetArea("IDNDM_pZ"), ok = test::WidgetArea("IDNDM_Ok");
  ASSERT_GT(z.width, 0);
  ASSERT_TRUE(StartEditor());
  ASSERT_TRUE(ChooseRow(0));
  ASSERT_TRUE(PointAt(150, 600));
  const std::vector<uint32_t> closed = AreaPixels(Shown(), dialog);
  ASSERT_TRUE(Xdotool("keydown F11"));
  std::this_thread::sleep_for(kFrames);
  ASSERT_TRUE(Xdotool("keyup F11"));
  ASSERT_TRUE(Shows([&](const WindowPixels& p) { return AreaPixels(p, dialog) != closed; })) << "the dialog";

  // The field shows "0.00"; the caret comes at its end. The keys come a
  // second apart.
  ASSERT_TRUE(ClickAt(z));
  ASSERT_TRUE(
      Xdotool("key --delay 1000 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace 2 period 5"));
  std::this_thread::sleep_for(kFrames);
  ASSERT_TRUE(ClickAt(ok));
  ASSERT_TRUE(PointAt(150, 600));
  ASSERT_TRUE(SaveWithCtrlS());
  EXPECT_DOUBLE_EQ(2.5, atof(SavedProperty(sceneFile_, "DemoColumn", "z").c_str()));
}

// A word typed into the name field with no pause between the keys, many
// keys a frame, then Enter: every letter lands, and the column is saved
// under the longer name.
TEST_F(EditorPanelsEndToEndTest, AWordTypedQuickerThanTheFramesRenamesTheNode) {
  CutDemoScene(sceneFile_, {"DemoColumn"});
  test::LayOutEditorWindows();
  const Area name = test::WidgetArea("IDNE_NAME");
  ASSERT_GT(name.width, 0);
  ASSERT_TRUE(StartEditor());
  ASSERT_TRUE(ChooseRow(0));
  ASSERT_TRUE(ClickAt(name));
  std::this_thread::sleep_for(kFrames);
  ASSERT_TRUE(Xdotool("type --delay 0 top"));
  ASSERT_TRUE(Xdotool("key Return"));
  std::this_thread::sleep_for(kFrames);
  ASSERT_TRUE(PointAt(150, 600));
  ASSERT_TRUE(SaveWithCtrlS());
  EXPECT_EQ(SavedNames(sceneFile_), std::vector<std::string>{"DemoColumntop"});
}

}  // namespace
