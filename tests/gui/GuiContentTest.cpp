// The GUI content the build generates, as the staged Data folder holds it.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gui/GuiSkin.h"
#include "gui/HslColour.h"
#include "tools/guiskin/FontSheet.h"

namespace {

// Loads the staged skin anew for each test. The working folder is changed first, because the skin
// and the pictures are opened by paths relative to it. A fatal failure in SetUp makes the test
// framework skip the test body, so the tests can rely on a loaded skin.
class GuiContent : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(TESSARY_LOOSE_DATA_FOLDER), 0);
    ASSERT_TRUE(skin.Load("Data/GUI/Skin.xml"));
  }
  GuiSkin skin;
};

// What the widget classes read from the skin, by their type names.
TEST_F(GuiContent, TheSkinOffersEveryElementAndParameterTheWidgetsRead) {
  // What one widget type needs: the names of its colours, its numbers and its drawn elements. An
  // empty list means that nothing of that kind is checked.
  struct Widget {
    const char* key;
    std::vector<const char*> colours, numbers, elements;
  };
  const Widget widgets[] = {
      {"Window",
       {"caption_color"},
       {"Caption_offset_x", "Caption_offset_y"},
       {"ClientArea", "Border", "TitleBar"}},
      {"Button",
       {"text_color", "text_disabled_color", "text_pressed_color", "text_active_color", "text_covered_color"},
       {"Text_offset_x"},
       {"Button", "ButtonDisabled", "ButtonPushed", "ButtonActive", "ButtonCovered"}},
      {"CheckBox", {}, {}, {"CheckBox_check", "CheckBox_uncheck"}},
      {"Static", {"text_color", "frame_text_color"}, {"Text_offset_x"}, {}},
      {"ScrollBar",
       {},
       {},
       {"ScrollH_Back", "ScrollH_Thumb", "ScrollH_ThumbSel", "ScrollH_LeftA", "ScrollH_RightA",
        "ScrollV_Back", "ScrollV_Thumb", "ScrollV_ThumbSel", "ScrollV_UpA", "ScrollV_DownA"}},
      {"Panel", {}, {}, {"Panel_Back", "Panel_Border"}},
      {"TabSheetCntrl",
       {"normal_color", "sel_color"},
       {"Offset_x", "Offset_y"},
       {"TabSheet_Back", "TabSheet_Border", "TabSheet_Head", "TabSheet_HeadSel", "TabSheet_Arrows",
        "TabSheet_ArrowsLft", "TabSheet_ArrowsRgt"}},
      {"EditBox",
       {"normal_color", "active_color"},
       {"Text_offset_x"},
       {"EditBox_Back", "EditBox_SelText", "EditBox_Border"}},
      {"RollOut", {}, {}, {"RollOut_Back", "RollOut_Border", "RollOut_HeadPlus", "RollOut_HeadMinus"}},
      {"RollOutCl", {}, {}, {"RollOutCl_Back", "RollOutCl_Border"}},
      {"Slider",
       {"mark_font_color"},
       {"Back_offset_y"},
       {"SliderBottom", "SliderOver", "SliderThumb", "SliderMark", "SliderThinMark"}},
      {"ListBox", {}, {"font_size"}, {"ListBox_Back", "ListBox_Border", "ListBox_SelItem"}},
      {"ComboBox",
       {},
       {},
       {"ComboBox_Back", "ComboBox_Border", "ComboBox_Arrow", "ComboBox_ArrowSel", "ComboBox_ListBack",
        "ComboBox_ListBorder", "ComboBox_ListSel"}},
      {"TreeList",
       {},
       {},
       {"TreeList_Back", "TreeList_Border", "TreeList_SelItem", "TreeList_Folder", "TreeList_Plus",
        "TreeList_Minus"}},
  };
  // Name and type have to match together, so a number stored under the name of a colour counts as
  // missing.
  auto hasParam = [](const WidgetMetrics* metrics, const char* id, int type) {
    for (const SkinParam& param : metrics->params) {
      if (strcmp(param.id, id) == 0 && param.type == type) return true;
    }
    return false;
  };
  for (const Widget& widget : widgets) {
    SCOPED_TRACE(widget.key);
    const WidgetMetrics* metrics = skin.FindWidgetMetrics(widget.key);
    // Fatal, because the checks below read through this pointer. The trace names the widget type
    // that failed.
    ASSERT_NE(metrics, nullptr);
    for (const char* id : widget.colours) EXPECT_TRUE(hasParam(metrics, id, SkinParam::ColorType)) << id;
    for (const char* id : widget.numbers) EXPECT_TRUE(hasParam(metrics, id, SkinParam::FloatType)) << id;
    for (const char* id : widget.elements) {
      const SkinElement* element = metrics->FindElement(id);
      ASSERT_NE(element, nullptr) << id;
      EXPECT_NE(element->drawType, kDrawInvalid) << id;
      // Sprites need a positive width, and texture coordinates of at most 1 keep their right and
      // lower edges within the picture. An element without sprites passes this loop, so the draw
      // type is checked separately above.
      for (const SkinSprite& sprite : element->sprites) {
        EXPECT_GT(sprite.w, 0.0f) << id;
        EXPECT_LE(sprite.u2, 1.0f) << id;
        EXPECT_LE(sprite.v2, 1.0f) << id;
      }
    }
  }
}

TEST_F(GuiContent, TheSkinIsInPixelsWithTheSixteenUnitFont) {
  EXPECT_EQ(skin.metricsMode, GuiSkin::PixelMetrics);
  EXPECT_EQ(skin.fontSize, 16.0f);
  EXPECT_FALSE(skin.font.IsRefused());
  // The font description and the sheet generator must agree on the number of glyphs and the cell
  // size, since the loaded widths are compared glyph by glyph with the generator's advances.
  EXPECT_EQ(skin.font.numChars, FontSheet::GlyphCount);
  EXPECT_EQ(skin.font.charWd, FontSheet::CellSize);
  int width = 0, height = 0, channels = 0;
  // stbi_info reads the size from the file's header without decoding the pixels, so there is
  // nothing to free here.
  ASSERT_TRUE(stbi_info("Data/GUI/Skin.png", &width, &height, &channels));
  EXPECT_EQ(width, 512);
  EXPECT_EQ(height, 512);
  ASSERT_TRUE(stbi_info("Data/GUI/Font.png", &width, &height, &channels));
  EXPECT_EQ(width, skin.font.textureWd);
  EXPECT_EQ(height, skin.font.textureHgt);
}

TEST_F(GuiContent, TheLoadedWidthsAreTheAdvancesOfTheFont) {
  // The sheet is built again from the font file and compared with what the skin loaded, so widths
  // that are stale or shifted by one glyph would fail.
  FontSheet sheet;
  ASSERT_TRUE(sheet.Build(TESSARY_GUI_FONT));
  for (int glyph = 0; glyph < FontSheet::GlyphCount; ++glyph) {
    EXPECT_EQ(skin.font.widths[glyph], sheet.Advance(glyph)) << "glyph " << glyph;
  }
  // A narrow and a wide letter must differ, which a font with one fixed width for all glyphs would
  // not pass.
  EXPECT_EQ(skin.font.widths[skin.font.GlyphOf('i')] < skin.font.widths[skin.font.GlyphOf('W')], true);
}

// The palette's pixel under a point is the colour the picker picks there:
// hue across, saturation down, lightness 0.5 (within the JPEG's error).
TEST_F(GuiContent, TheColourPickersPicturesAreDrawn) {
  int width = 0, height = 0, channels = 0;
  // The last argument asks for three bytes per pixel whatever the file holds, and the offset
  // computed below depends on that.
  unsigned char* palette = stbi_load("Data/GUI/Pallete.jpg", &width, &height, &channels, 3);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(width, 256);
  EXPECT_EQ(height, 256);
  int worst = 0;
  // Steps of 9 from 2 to 254 give 29 positions each way, 841 samples spread over the picture.
  for (int y = 2; y < 256; y += 9) {
    for (int x = 2; x < 256; x += 9) {
      // Half is added to sample the middle of a pixel. For x = 2 and y = 2 the hue is 2.5 / 256,
      // about 0.01, and the saturation 1 - 2.5 / 256, about 0.99.
      RgbColour picked = HslToRgb(HslColour{(x + 0.5f) / 256, 1 - (y + 0.5f) / 256, 0.5f});
      const unsigned char* pixel = palette + (y * 256 + x) * 3;
      for (int c = 0; c < 3; ++c) {
        float expected = (c == 0 ? picked.red : c == 1 ? picked.green : picked.blue) * 255;
        // The cast drops the fraction, so a difference of 8.9 counts as 8 and still meets the
        // limit below.
        worst = std::max(worst, static_cast<int>(std::abs(pixel[c] - expected)));
      }
    }
  }
  EXPECT_LE(worst, 8);
  stbi_image_free(palette);
  for (const char* name : {"Data/GUI/Pointer.tga", "Data/GUI/ColorArrow.tga"}) {
    SCOPED_TRACE(name);
    // Four bytes per pixel are requested so that alpha is the fourth byte. The channel count still
    // reports what the file itself holds, so the check for 4 proves that the file carries alpha.
    unsigned char* mark = stbi_load(name, &width, &height, &channels, 4);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 16);
    EXPECT_EQ(channels, 4);
    int clear = 0, opaque = 0;
    for (int i = 0; i < 16 * 16; ++i) {
      // Each comparison adds 0 or 1. Partly transparent pixels fall in neither count, so the
      // limits ask for enough fully clear and fully solid pixels among the 256, which a blank or
      // completely filled picture would not have.
      clear += mark[i * 4 + 3] == 0;
      opaque += mark[i * 4 + 3] == 255;
    }
    EXPECT_GT(clear, 40);
    EXPECT_GT(opaque, 20);
    stbi_image_free(mark);
  }
}

}  // namespace
