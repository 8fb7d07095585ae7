// The GUI content the build generates, as the staged Data folder holds it.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/GuiSkin.h"
#include "tools/guiskin/FontSheet.h"

namespace {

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
  auto hasParam = [](const WidgetMetrics* metrics, const char* id, int type) {
    for (const SkinParam& param : metrics->params) {
      if (strcmp(param.id, id) == 0 && param.type == type) return true;
    }
    return false;
  };
  for (const Widget& widget : widgets) {
    SCOPED_TRACE(widget.key);
    const WidgetMetrics* metrics = skin.FindWidgetMetrics(widget.key);
    ASSERT_NE(metrics, nullptr);
    for (const char* id : widget.colours) EXPECT_TRUE(hasParam(metrics, id, SkinParam::ColorType)) << id;
    for (const char* id : widget.numbers) EXPECT_TRUE(hasParam(metrics, id, SkinParam::FloatType)) << id;
    for (const char* id : widget.elements) {
      const SkinElement* element = metrics->FindElement(id);
      ASSERT_NE(element, nullptr) << id;
      EXPECT_NE(element->drawType, kDrawInvalid) << id;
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
  EXPECT_EQ(skin.font.numChars, FontSheet::GlyphCount);
  EXPECT_EQ(skin.font.charWd, FontSheet::CellSize);
  int width = 0, height = 0, channels = 0;
  ASSERT_TRUE(stbi_info("Data/GUI/Skin.png", &width, &height, &channels));
  EXPECT_EQ(width, 512);
  EXPECT_EQ(height, 512);
  ASSERT_TRUE(stbi_info("Data/GUI/Font.png", &width, &height, &channels));
  EXPECT_EQ(width, skin.font.textureWd);
  EXPECT_EQ(height, skin.font.textureHgt);
}

TEST_F(GuiContent, TheLoadedWidthsAreTheAdvancesOfTheFont) {
  FontSheet sheet;
  ASSERT_TRUE(sheet.Build(TESSARY_GUI_FONT));
  for (int glyph = 0; glyph < FontSheet::GlyphCount; ++glyph) {
    EXPECT_EQ(skin.font.widths[glyph], sheet.Advance(glyph)) << "glyph " << glyph;
  }
  EXPECT_EQ(skin.font.widths[skin.font.GlyphOf('i')] < skin.font.widths[skin.font.GlyphOf('W')], true);
}

}  // namespace
