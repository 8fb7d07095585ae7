// The editor's frame on a real device (SDL's offscreen driver): the scene
// first, then the GUI over it with the shipped skin and layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "editor/EditorApp.h"
#include "editor/EditorWindows.h"
#include "engine/render/ScreenVertex.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "scene/RenderQueue.h"
#include "scene/SceneManager.h"
#include "tests/support/OffscreenDevice.h"

namespace fs = std::filesystem;

namespace {

// Opaque pure red: 255 in red and 0 in the other two channels, well inside the limits the test
// uses to tell the wall from a panel.
const D3DCOLOR kWallColour = 0xFFFF0000;

// Geometry just in front of the camera: nearer than any GUI quad.
void DrawWall(SceneNode*, float, int) {
  // The quad spans the whole 1024 by 768 frame that SetUp asks for, so a sampled point that no
  // panel covers comes out red.
  const float w = 1024, h = 768, z = 0.01f;
  ScreenVertex quad[4] = {{0, h, z, 1, kWallColour, 0, 1},
                          {0, 0, z, 1, kWallColour, 0, 0},
                          {w, h, z, 1, kWallColour, 1, 1},
                          {w, 0, z, 1, kWallColour, 1, 0}};
  g_RenderDevice.device->SetTexture(0, nullptr);
  g_RenderDevice.device->SetFVF(ScreenVertex::Fvf);
  // The count is of triangles, not vertices: the strip's four corners make 0-1-2 and 1-2-3.
  g_RenderDevice.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
}

class EditorFrameTest : public test::OffscreenDevice {
 protected:
  void SetUp() override {
    // The recursive copy creates Data/Editor and Data/GUI but not a missing parent, so Data has to
    // exist first.
    fs::create_directories("Data");
    for (const char* folder : {"Editor", "GUI"}) {
      fs::copy(std::string(TESSARY_LOOSE_DATA_FOLDER) + "/Data/" + folder, std::string("Data/") + folder,
               fs::copy_options::recursive);
    }
    Start(1024, 768);
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
    g_TextureManager.SetPacked(false);
    g_GuiRoot.Init("Data/GUI/Skin.xml");
    LoadEditorWindows();
    SceneManager::Instance().Init();
  }
  void TearDown() override {
    // The queue is a singleton that outlives the fixture, and it was given the address of a
    // member, so the entry goes before the node does. The arguments repeat those of Add.
    RenderQueue::Instance().Remove(&wall, DrawWall, nullptr);
    g_TextureManager.ReleaseAll();
    OffscreenDevice::TearDown();
  }

  SceneNode wall;
};

TEST_F(EditorFrameTest, ThePanelsDrawOverGeometryJustBeforeTheCamera) {
  RenderQueue::Instance().Add(&wall, DrawWall, nullptr, 10);
  EditorApp app;
  app.Render(0);
  std::vector<uint32_t> pixels = test::ReadPresentedFrame(Device(), width_, height_);
  // Stops here on a failed read, before the cases index into an empty frame.
  ASSERT_FALSE(pixels.empty());
  struct Case {
    const char* place;
    UINT x, y;
    bool wall;
  } cases[] = {
      {"the control panel's title", 300, 10, false},
      {"the control panel's body", 500, 100, false},
      {"the node editor's tree", 700, 400, false},
      {"the scene beside the panels", 200, 400, true},
  };
  for (const Case& c : cases) {
    const uint32_t pixel = At(pixels, c.x, c.y);
    // The limits leave room for small differences in the rendered colour. A panel case passes with
    // any colour but the wall's, so it shows that something covers the wall, not what the panel
    // looks like.
    const bool red = Red(pixel) > 200 && Green(pixel) < 60 && Blue(pixel) < 60;
    EXPECT_EQ(red, c.wall) << c.place << std::hex << " 0x" << pixel;
  }
}

}  // namespace
