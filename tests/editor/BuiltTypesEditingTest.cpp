// The editor on the built node types, in a copy of the staged working folder
// with the demo scene loaded on a real device: each type's panel shows
// docked over the node editor's collector while a node of it is selected, a
// node made by the editor is moved by a drag of the gizmo through the
// editor's mouse step (the left button and the motion coming through the
// input device), and an edit in a panel reaches the saved scene.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "editor/EditorWindows.h"
#include "editor/NodeEditing.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/NodeTypeRegistry.h"
#include "scene/SceneManager.h"
#include "tests/support/EditorInputEvents.h"
#include "tests/support/scene/DemoScene.h"

namespace fs = std::filesystem;

namespace {

class BuiltTypesEditingTest : public testing::Test {
 protected:
  void SetUp() override {
    work_ = CurrentFolder() + "/work";
    fs::copy(TESSARY_WORKING_FOLDER, work_, fs::copy_options::recursive);
    ASSERT_EQ(chdir(work_.c_str()), 0);
    g_GuiRoot.Init("Data/GUI/Skin.xml");
    LoadEditorWindows();
    ASSERT_TRUE(test::LoadDemoScene(work_, TESSARY_EXECUTABLE));
  }
  void TearDown() override { test::UnloadDemoScene(); }

  // The camera 12 units behind and 3 above the point, looking at it.
  static void LookAt(const D3DXVECTOR3& point) {
    g_RenderDevice.SetCamera(point + D3DXVECTOR3(0, 3, -12), point, D3DXVECTOR3(0, 1, 0));
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 3.14159265f / 4, 640.0f / 480.0f, 0.05f, 300.0f);
    g_RenderDevice.SetProjectionMatrix(projection);
  }

  // The editor's mouse step with the cursor over the world point.
  static MouseStep CursorOver(const D3DXVECTOR3& point) {
    D3DXMATRIX view, projection;
    g_RenderDevice.GetViewMatrix(view);
    g_RenderDevice.GetProjectionMatrix(projection);
    D3DXMATRIX both = view * projection;
    D3DXVECTOR3 screen;
    D3DXVec3TransformCoord(&screen, &point, &both);
    MouseStep step = {};
    step.x = (screen.x + 1) / 2;
    step.y = (1 - screen.y) / 2;
    step.pixelX = static_cast<int>(step.x * 640);
    step.pixelY = static_cast<int>(step.y * 480);
    return step;
  }

  void Step(const MouseStep& cursor, bool buttonDown) {
    if (buttonDown != down_) test::EditorInputEvents::Button(buttonDown);
    down_ = buttonDown;
    test::EditorInputEvents::Poll();
    SceneManager::Instance().OnEditorMouse(cursor);
  }

  // The event as the widget reports it, then one command step.
  static void Report(const char* id, int code) {
    BaseWidget* widget = g_GuiRoot.FindWidget(id);
    ASSERT_NE(widget, nullptr) << id;
    g_GuiListener.OnEvent(widget, code);
    SceneManager::Instance().DispatchEditorCommands();
    g_GuiRoot.lastEventCode = 0;
  }
  static SceneNode* Named(const char* name) {
    for (SceneNode* node : SceneManager::Instance().Objects()) {
      if (strcmp(node->Name, name) == 0) return node;
    }
    return nullptr;
  }

  std::string work_;
  bool down_ = false;
};

// Every type whose panel the editor loaded: made by its type button, it shows
// its panel over the collector; selecting a node of another type hides it.
TEST_F(BuiltTypesEditingTest, ASelectedNodeShowsItsPanelOverTheCollector) {
  SceneManager& scene = SceneManager::Instance();
  SceneNode* lamp = Named("DemoAmbient");
  SceneNode* column = Named("DemoColumn");
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(column, nullptr);
  int panels = 0;
  for (const TypeButton& button : scene.TypeButtons) {
    const char* panel = NodeTypeRegistry::Instance().FindByKey(button.TypeKey)->GetDialogId();
    if (!g_GuiRoot.FindWidget(panel)) continue;
    ++panels;
    Report(button.ButtonId, 2);
    ASSERT_NE(scene.SelectedNode, nullptr) << button.TypeKey;
    EXPECT_STREQ(scene.SelectedNode->GetDescriptor()->GetKey(), button.TypeKey);
    EXPECT_TRUE(g_GuiRoot.IsVisibleById(panel)) << panel;
    for (auto get : {&GuiRoot::GetXById, &GuiRoot::GetYById, &GuiRoot::GetWidthById}) {
      EXPECT_EQ((g_GuiRoot.*get)(panel), (g_GuiRoot.*get)("IDNE_RCL")) << panel;
    }
    // A node of another type.
    SceneNode* other = strcmp(lamp->GetDescriptor()->GetKey(), button.TypeKey) == 0 ? column : lamp;
    scene.Select(other, nullptr);
    EXPECT_FALSE(g_GuiRoot.IsVisibleById(panel)) << panel;
  }
  EXPECT_GT(panels, 0);
}

// The demo's column: its first material's alpha reference set on the model
// panel's slider is what Save writes back to the scene file.
TEST_F(BuiltTypesEditingTest, APanelEditReachesTheSavedScene) {
  SceneManager& scene = SceneManager::Instance();
  SceneNode* column = Named("DemoColumn");
  ASSERT_NE(column, nullptr);
  scene.Select(column, nullptr);
  g_GuiRoot.SetValueById("IDEMD_AlphaRef", 37);
  Report("IDEMD_AlphaRef", 8);
  Report("IDCP_Save", 2);
  TiXmlDocument document;
  ASSERT_TRUE(document.LoadFile((work_ + "/Data/Scene.xml").c_str()));
  const TiXmlElement* objects = document.FirstChildElement("Scene")->FirstChildElement("SceneObjects");
  std::string alphaReference;
  for (const TiXmlElement* node = objects->FirstChildElement("Node"); node;
       node = node->NextSiblingElement()) {
    if (std::string(node->FirstChildElement("Name")->Attribute("val")) != "DemoColumn") continue;
    const TiXmlElement* material = node->FirstChildElement("Properties")->FirstChildElement("material");
    const TiXmlElement* value = material ? material->FirstChildElement("AlphaRef") : nullptr;
    if (value) alphaReference = value->Attribute("val");
  }
  EXPECT_EQ(alphaReference, "0.370000");
}

// A press on the X handle and a move along it carry the node with the pivot.
TEST_F(BuiltTypesEditingTest, AGizmoDragMovesTheNode) {
  const char* keys[] = {"PointLight", "BillBoards", "ParticaleEmmiter", "StaticCamera", "SFX", "Model"};
  SceneManager& scene = SceneManager::Instance();
  // The node editor would cover the view of a 640 x 480 display.
  g_GuiRoot.SetVisibleById("IDD_NODEED", false);
  test::EditorInputEvents input;
  for (const char* key : keys) {
    NodeEditing::CreateNode(scene, key);
    SceneNode* node = scene.SelectedNode;
    ASSERT_NE(node, nullptr) << key;
    ASSERT_STREQ(node->GetDescriptor()->GetKey(), key);
    ASSERT_TRUE(scene.gizmo.Enabled) << key;
    const D3DXVECTOR3 start(node->x, node->y, node->z);
    EXPECT_EQ(scene.gizmo.Position, start) << key;
    LookAt(start);
    scene.gizmo.UpdateSize();
    const float size = scene.gizmo.Size;
    const MouseStep onHandle = CursorOver(start + D3DXVECTOR3(0.75f * size, 0, 0));
    Step(onHandle, false);
    ASSERT_TRUE(scene.gizmo.HotX) << key;
    Step(onHandle, true);
    Step(CursorOver(start + D3DXVECTOR3(1.75f * size, 0, 0)), true);
    Step(CursorOver(start + D3DXVECTOR3(1.75f * size, 0, 0)), false);
    EXPECT_NEAR(node->x, start.x + size, 0.05f * size) << key;
    EXPECT_NEAR(node->y, start.y, 1e-3f) << key;
    EXPECT_NEAR(node->z, start.z, 1e-3f) << key;
    EXPECT_FALSE(g_GuiRoot.IsMouseOverGui(onHandle.pixelX, onHandle.pixelY)) << key;
  }
}

}  // namespace
