// The titles of the two built-in dialogs on the device with the shipped skin,
// against a plain window of the same size in the same place: the title is
// ink on the title bar only, lighter than the bar as a window's caption is,
// and centred over the dialog.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "gui/EditBox.h"
#include "gui/GuiListener.h"
#include "gui/GuiRoot.h"
#include "gui/Window.h"
#include "tests/gui/GuiDevice.h"
#include "tests/support/TestSupport.h"

namespace {

const int kWidth = 1024, kHeight = 768;

int Brightness(uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); }

class DialogTitles : public test::GuiDevice {
 protected:
  void SetUp() override {
    StartGui(kWidth, kHeight);
    root.Init("Data/GUI/Skin.xml");
    ASSERT_EQ(root.skin.metricsMode, GuiSkin::PixelMetrics);
  }
  void TearDown() override {
    root.DeleteAll();
    g_GuiListener.target = nullptr;
    GuiDevice::TearDown();
  }

  std::vector<uint32_t> Frame() {
    BeginFrame(0xFF000000);
    root.Render();
    g_RenderDevice.EndScene();
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
    return test::ReadPresentedFrame(Device(), kWidth, kHeight);
  }

  GuiRoot root;
  // Half opaque: the alpha bar's arrow stands low in the client area.
  float colour[4] = {0.2f, 0.6f, 0.4f, 0.5f};
  char name[64] = "Lights";
};

TEST_F(DialogTitles, TheTitleIsLightInkOnTheTitleBarCentredOverTheDialog) {
  struct Case {
    const char* dialogId;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"IDD_ColorPicker", [&] { root.OpenColorPicker(colour[0], colour[1], colour[2], colour[3]); }},
      {"IDD_EditBoxWin",
       [&] { root.OpenEditBoxWindow("Rename Folder", name, sizeof name, EditBox::kAnyText); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialogId);
    root.DeleteAll();
    root.CreateDialogs();
    c.open();
    Window* dialog = static_cast<Window*>(root.FindWidget(c.dialogId));
    ASSERT_NE(dialog, nullptr);
    float x = 0, y = 0;
    dialog->GetAbsPos(x, y);
    const float w = dialog->GetWidth(), h = dialog->GetHeight(), top = dialog->marginTop;
    std::vector<uint32_t> pixels = Frame();
    root.DeleteAll();
    root.AddWindow("plain", x, y, w, h);
    std::vector<uint32_t> plain = Frame();

    // The title bar is the strip above the client area; eight rows of the
    // client area below it hold none of the dialog's children.
    int inked = 0, darker = 0, spilt = 0;
    float inkedX = 0;
    for (int row = static_cast<int>(y); row < static_cast<int>(y + top + 8); ++row) {
      for (int column = static_cast<int>(x); column < static_cast<int>(x + w); ++column) {
        uint32_t before = plain[row * kWidth + column], after = pixels[row * kWidth + column];
        if (before == after) continue;
        if (row >= y + top) {
          ++spilt;
          continue;
        }
        ++inked;
        inkedX += column;
        darker += Brightness(after) < Brightness(before);
      }
    }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(darker, 0);
    EXPECT_EQ(spilt, 0);
    EXPECT_NEAR(inked ? inkedX / inked : 0.0f, x + w / 2, 4.0f);
  }
}

}  // namespace
