// The editor on the built node types, in a copy of the staged working folder
// with the demo scene loaded on a real device: a node made by the editor is
// moved by a drag of the gizmo through the editor's mouse step, with the
// left button and the motion coming through the input device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor/EditorWindows.h"
#include "editor/NodeEditing.h"
#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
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

  std::string work_;
  bool down_ = false;
};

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
