// One window holding one of each widget (the four button styles, an open
// combo box over a list box), drawn with the shipped skin through the root
// on the offscreen device and read back as presented pixels. The widgets'
// places are those of tests/support/gui/AllWidgetsWindow.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ComboBox.h"
#include "gui/GuiRoot.h"
#include "gui/RollOut.h"
#include "gui/Slider.h"
#include "gui/TreeList.h"
#include "tests/gui/GuiDevice.h"
#include "tests/gui/SkinSheet.h"
#include "tests/support/TestSupport.h"
#include "tests/support/gui/AllWidgetsWindow.h"

namespace {

const uint32_t kBackground = 0xFF203048;
const int kSize = 512;
// The window at (8, 8), 496 x 496; its client area starts at (12, 32).
const int kWindowLeft = 8, kWindowRight = 504;
const float kClientX = 12, kClientY = 32;

class WidgetPixels : public test::GuiDevice {
 protected:
  void SetUp() override {
    StartGui(kSize, kSize);
    root.Init("Data/GUI/Skin.xml");
    ASSERT_EQ(root.skin.metricsMode, GuiSkin::PixelMetrics);
    ASSERT_GE(root.skin.skinTexture.index, 0);
    ASSERT_TRUE(sheet.Load());
    Build();
    BeginFrame(kBackground);
    root.Render();
    pixels = EndFrame();
  }

  void Build() {
    TextureHandle strip = test::LoadImageStrip(test::TempFolder() + "/");
    ASSERT_GE(strip.index, 0);
    test::AddAllWidgetsWindow(root, "", 8, 8, strip);
    ASSERT_TRUE(static_cast<ComboBox*>(root.FindWidget("combo"))->IsOpen);
  }

  uint32_t At(int x, int y) const { return pixels[y * kSize + x] | 0xFF000000; }

  const SkinSprite& Sprite(const char* type, const char* element, int index = 0) {
    const SkinElement* found = root.skin.FindElement(type, element);
    EXPECT_NE(found, nullptr) << element;
    static const SkinSprite none;
    return found && static_cast<int>(found->sprites.size()) > index ? found->sprites[index] : none;
  }

  // The frame at (x, y) shows texel (tx, ty) of the sprite, an opaque one.
  void ExpectTexel(int x, int y, const SkinSprite& sprite, int tx, int ty) {
    ASSERT_EQ(sheet.Texel(sprite, tx, ty)[3], 255) << "choose an opaque texel";
    uint32_t want = sheet.Blended(sprite, tx, ty, 0);
    EXPECT_TRUE(test::NearColour(At(x, y), want, 2))
        << "at " << x << "," << y << " wants " << std::hex << want << " got " << At(x, y);
  }

  // Every opaque texel of the sprite drawn at its natural size at (x, y).
  void ExpectSprite(int x, int y, const SkinSprite& sprite) {
    int compared = 0, wrong = 0;
    for (int ty = 0; ty < static_cast<int>(sprite.h); ++ty) {
      for (int tx = 0; tx < static_cast<int>(sprite.w); ++tx) {
        if (sheet.Texel(sprite, tx, ty)[3] != 255) continue;
        ++compared;
        if (!test::NearColour(At(x + tx, y + ty), sheet.Blended(sprite, tx, ty, 0), 2)) ++wrong;
      }
    }
    EXPECT_GT(compared, 0);
    EXPECT_EQ(wrong, 0) << "of " << compared;
  }

  // Pixels in the rectangle far darker than the paper or panel under black
  // text, or with `bright` far lighter than the title bar under white text.
  int Ink(float x, float y, float w, float h, bool bright = false) const {
    int ink = 0;
    for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py) {
      for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
        uint32_t c = At(px, py);
        int sum = (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
        ink += bright ? sum > 3 * 220 : sum < 3 * 110;
      }
    }
    return ink;
  }

  static uint32_t Packed(Rgba colour) { return 0xFF000000 | colour.r << 16 | colour.g << 8 | colour.b; }

  GuiRoot root;
  test::SkinSheet sheet;
  std::vector<uint32_t> pixels;
};

TEST_F(WidgetPixels, TheWindowsFrameAndClientAreaShowTheirTexels) {
  ExpectTexel(kWindowLeft + 3, kWindowLeft + 12, Sprite("Window", "TitleBar"), 3, 12);
  ExpectSprite(kWindowRight - 4, kWindowRight - 4, Sprite("Window", "Border", 7));
  ExpectTexel(kClientX + 480, kClientY + 30, Sprite("Window", "ClientArea"), 1, 1);
  EXPECT_GT(Ink(kWindowLeft + 8, kWindowLeft + 4, 120, 16, true), 20);
}

TEST_F(WidgetPixels, EachButtonStyleShowsItsState) {
  ExpectTexel(kClientX + 1, kClientY + 12, Sprite("Button", "Button"), 1, 12);
  ExpectTexel(kClientX + 91, kClientY + 12, Sprite("Button", "ButtonPushed"), 1, 12);
  EXPECT_GT(Ink(kClientX + 4, kClientY, 40, 24), 10);
  // The image push button shows the strip's first quarter, the checked image
  // toggle its third.
  EXPECT_TRUE(test::NearColour(At(kClientX + 204, kClientY + 12), Packed(test::kStripBands[0]), 2));
  EXPECT_TRUE(test::NearColour(At(kClientX + 264, kClientY + 12), Packed(test::kStripBands[2]), 2));
}

TEST_F(WidgetPixels, CheckBoxStaticAndEditBoxShowTheirElementsAndText) {
  ExpectSprite(kClientX, kClientY + 44, Sprite("CheckBox", "CheckBox_check"));
  EXPECT_GT(Ink(kClientX + 16, kClientY + 40, 100, 24), 10);
  EXPECT_GT(Ink(kClientX + 130, kClientY + 40, 120, 20), 10);
  ExpectTexel(kClientX + 400, kClientY + 52, Sprite("EditBox", "EditBox_Back"), 1, 1);
  EXPECT_GT(Ink(kClientX + 262, kClientY + 42, 100, 20), 10);
}

TEST_F(WidgetPixels, ScrollBarSliderAndPanelShowTheirElements) {
  ExpectSprite(kClientX, kClientY + 80, Sprite("ScrollBar", "ScrollV_UpA"));
  ExpectSprite(kClientX, kClientY + 184, Sprite("ScrollBar", "ScrollV_DownA"));
  Slider* slider = static_cast<Slider*>(root.FindWidget("slider"));
  ExpectSprite(kClientX + 30 + (200 - slider->ThumbWidth) * 50 / 100, kClientY + 80,
               Sprite("Slider", "SliderThumb"));
  ExpectTexel(kClientX + 350, kClientY + 130, Sprite("Panel", "Panel_Back"), 1, 1);
}

TEST_F(WidgetPixels, TabsRolloutAndTreeShowTheirElements) {
  ExpectSprite(kClientX + 250 - 32, kClientY + 210, Sprite("TabSheetCntrl", "TabSheet_Arrows"));
  ExpectTexel(kClientX + 1, kClientY + 220, Sprite("TabSheetCntrl", "TabSheet_HeadSel"), 1, 10);
  EXPECT_GT(Ink(kClientX + 4, kClientY + 210, 76, 20), 10);
  RollOut* rollOut = static_cast<RollOut*>(root.FindWidget("roll"));
  float ax = 0, ay = 0;
  rollOut->GetAbsPos(ax, ay);
  EXPECT_EQ(ay, kClientY + 210 + 2 + 5);
  ExpectTexel(ax + 5 + 10, ay + 10, Sprite("RollOut", "RollOut_HeadMinus"), 10, 10);
  ExpectTexel(kClientX + 300, kClientY + 340, Sprite("RollOutCl", "RollOutCl_Back"), 1, 1);
  TreeList* tree = static_cast<TreeList*>(root.FindWidget("tree"));
  float rowX = kClientX + 260 + tree->marginLeft + 4, rowY = kClientY + 370 + tree->marginTop;
  ExpectSprite(rowX, rowY, Sprite("TreeList", "TreeList_Plus"));
  ExpectSprite(rowX + 16, rowY, Sprite("TreeList", "TreeList_Folder"));
  EXPECT_GT(Ink(rowX, rowY + 16, 60, 16), 10);
}

// The open list (depth 0.6) covers the wider list box drawn after it: the
// list box's selected row and its texts show beside the list, not through it.
TEST_F(WidgetPixels, TheOpenComboListLiesOverTheListBoxBelowIt) {
  ComboBox* combo = static_cast<ComboBox*>(root.FindWidget("combo"));
  float listTop = kClientY + 320 + 20, selectedRow = kClientY + 350 + 2 + 2 * 16 + 8;
  ExpectTexel(kClientX + 60, listTop + 2 + 8, Sprite("ComboBox", "ComboBox_ListSel"), 1, 1);
  ExpectTexel(kClientX + 100, selectedRow, Sprite("ComboBox", "ComboBox_ListBack"), 1, 1);
  ExpectTexel(kClientX + 200, selectedRow, Sprite("ListBox", "ListBox_SelItem"), 1, 1);
  EXPECT_EQ(Ink(kClientX + 6, listTop + 20, 130, combo->ListHeight - 26), 0);
  EXPECT_GT(Ink(kClientX + 6, listTop + 2, 60, 16), 0);
}

TEST_F(WidgetPixels, NothingIsDrawnOutsideTheWindow) {
  int outside = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      bool inWindow = x >= kWindowLeft && x < kWindowRight && y >= kWindowLeft && y < kWindowRight;
      if (!inWindow && At(x, y) != kBackground) ++outside;
    }
  }
  EXPECT_EQ(outside, 0);
}

}  // namespace
