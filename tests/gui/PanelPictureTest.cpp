// The pictures of the node panels: every static that a panel's layout file
// gives an image, shown with a picture of one colour through the root on the
// offscreen device, shows that colour over its rectangle.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "tests/gui/GuiDevice.h"
#include "tests/gui/SkinSheet.h"
#include "tests/support/TestSupport.h"
#include "tools/hudtextures/Canvas.h"

namespace fs = std::filesystem;

namespace {

const int kSize = 512;
const Rgba kPicture{40, 200, 90, 255};
const uint32_t kPictureColour = 0xFF28C85A;

class PanelPictures : public test::GuiDevice {
 protected:
  void SetUp() override {
    StartGui(kSize, kSize);
    Canvas canvas(8, 8);
    canvas.FillRect(0, 0, 8, 8, kPicture);
    std::string path = test::TempFolder() + "/Picture.png";
    ASSERT_TRUE(canvas.SavePng(path));
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    picture = g_TextureManager.LoadFromMemoryAuto(bytes.data(), static_cast<UINT>(bytes.size()),
                                                  "Picture.png", "", false);
    ASSERT_GE(picture.index, 0);
  }

  // The statics of the tree that show an image.
  static void CollectPictures(BaseWidget* widget, std::vector<BaseWidget*>& pictures) {
    if (strcmp(widget->GetTypeName(), "Static") == 0 && widget->GetShowImage()) pictures.push_back(widget);
    for (BaseWidget* child : widget->children) CollectPictures(child, pictures);
  }

  // The panel's layout under a window of the whole frame, every collector
  // shown, the pictures given the one-colour picture; how many pixels of
  // each picture's rectangle (as far as it is on screen) show another colour.
  std::vector<std::pair<std::string, int>> WrongPixels(const std::string& layout) {
    GuiRoot root;
    root.Init("Data/GUI/Skin.xml");
    root.AddWindow("dock", 0, 0, kSize, kSize);
    root.LoadRolloutCollectorFile(layout.c_str(), "dock");
    BaseWidget* dock = root.FindWidget("dock");
    std::vector<BaseWidget*> pictures;
    for (BaseWidget* collector : dock->children) {
      collector->Show();
      CollectPictures(collector, pictures);
    }
    for (BaseWidget* picture : pictures) picture->SetImage(this->picture);
    BeginFrame(0xFF000000);
    root.Render();
    std::vector<uint32_t> pixels = EndFrame();
    std::vector<std::pair<std::string, int>> wrong;
    for (BaseWidget* picture : pictures) {
      GuiRect clip = picture->GetClipRect(false);
      int count = 0, seen = 0;
      for (int y = static_cast<int>(clip.y); y < static_cast<int>(clip.y + clip.h) && y < kSize; ++y) {
        for (int x = static_cast<int>(clip.x); x < static_cast<int>(clip.x + clip.w) && x < kSize; ++x) {
          ++seen;
          count += !test::NearColour(pixels[y * kSize + x] | 0xFF000000, kPictureColour, 2);
        }
      }
      wrong.emplace_back(picture->GetId(), seen > 0 ? count : -1);
    }
    return wrong;
  }

  TextureHandle picture;
};

TEST_F(PanelPictures, EveryPictureOfANodePanelShowsItsImage) {
  int panelsWithPictures = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator("Data/Editor/Node GUI")) {
    std::string layout = "Data/Editor/Node GUI/" + entry.path().filename().string();
    std::vector<std::pair<std::string, int>> wrong = WrongPixels(layout);
    panelsWithPictures += !wrong.empty();
    for (const auto& [id, count] : wrong) EXPECT_EQ(count, 0) << layout << ": " << id;
  }
  // The textures of billboards, point-light flares, tiled lines, terrain
  // layers, decals, grass and sky-box sides.
  EXPECT_GE(panelsWithPictures, 7);
}

}  // namespace
