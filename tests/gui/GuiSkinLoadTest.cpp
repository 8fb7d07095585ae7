/*
 * Feeds small hand-built skin files to GuiSkin::Load and checks what the skin then holds, which
 * lookups answer and how many lines reach the log. The string helpers nest: leaf values go into a
 * font, sprites and elements, and those go into a whole skin text, which is written to a temporary
 * file and loaded by path. The log is the global g_Log, so a LogLines object must be made before
 * the load it measures and counted after it. Most cases load into a fresh skin, while the reload
 * checks rely on the fixture's own one.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/files/LogFile.h"
#include "gui/GuiSkin.h"
#include "tests/gui/GuiDevice.h"
#include "tests/support/TestSupport.h"

namespace {

// Nothing is escaped, so a value holding a quote, an ampersand or an opening angle bracket would
// break the XML around it.
std::string Value(const std::string& name, const std::string& value) {
  return "<" + name + " val=\"" + value + "\"></" + name + ">";
}

// The shipped font's values with the changes given, as a "Font" element.
std::string Font(const std::string& cellWidth = "16", const std::string& cellHeight = "16",
                 const std::string& texture = "Font.png", const std::string& numChars = "96",
                 const std::string& size = Value("Size", "16")) {
  // The size comes in as a whole element, not a number, so a caller can drop it with an empty
  // string. The default 16 by 16 cells cut the 256 by 128 sheet into 16 columns and 8 rows, 128
  // cells for 96 characters.
  return "<Font>" + size + Value("NumChars", numChars) + Value("TextureWd", "256") +
         Value("TextureHgt", "128") + Value("CharWd", cellWidth) + Value("CharHgt", cellHeight) +
         Value("Density", "1") + Value("Aspect", "1") + Value("Texture", texture) +
         Value("FontWidth", "Data/GUI/FontWidth.txt") + "</Font>";
}

std::string Sprite(int u1, int v1, int u2, int v2) {
  return "<Sprite>" + Value("u1", std::to_string(u1)) + Value("v1", std::to_string(v1)) +
         Value("u2", std::to_string(u2)) + Value("v2", std::to_string(v2)) + "</Sprite>";
}

std::string Element(const std::string& id, const std::string& type, int sprites) {
  // The four offsets are all different, so a loader that swapped two of them would be caught.
  std::string element = "<Element>" + Value("ID", id) + Value("Type", type) + Value("offset_x1", "1") +
                        Value("offset_y1", "2") + Value("offset_x2", "3") + Value("offset_y2", "4");
  // Each sprite is 8 wide and 16 high, and its left edge equals its index, which tells the sprites
  // apart after loading.
  for (int i = 0; i < sprites; ++i) element += Sprite(i, 10, i + 8, 26);
  return element + "</Element>";
}

// The metrics argument is a complete element too, so passing an empty string makes a skin without
// one.
std::string SkinFile(const std::string& font, const std::string& texture, const std::string& body,
                     const std::string& metrics = Value("SkinMetrics", "Absolute")) {
  return "<Skin>" + font + Value("SkinTexture", texture) + metrics + body + "</Skin>";
}

// The lines a step wrote to the log, between its header and its end.
class LogLines {
 public:
  LogLines() : path_(test::TempFolder() + "/log.txt") { g_Log.Open(path_.c_str()); }
  int Count() {
    // Closing comes first so that everything written is in the file before it is read. The log
    // stays closed afterwards, so take the count once, after the last step to be measured.
    g_Log.Close();
    std::istringstream in(test::ReadFile(path_));
    int count = 0;
    for (std::string line; std::getline(in, line);) {
      // getline splits at the line feed only; with a carriage return left on, the header and end
      // lines would not match below and would be counted.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line != "Log started" && line != "Log finished") ++count;
    }
    return count;
  }

 private:
  std::string path_;
};

class GuiSkinLoad : public test::GuiDevice {
 protected:
  // Loads into the fixture's skin, so a second call in one test loads on top of the first.
  bool LoadText(const std::string& text) {
    std::string path = test::TempFolder() + "/skin.xml";
    test::WriteFile(path, text);
    return skin.Load(path.c_str());
  }
  GuiSkin skin;
};

TEST_F(GuiSkinLoad, BadFilesLeaveTheSkinEmptyOrUntexturedWithOneLogLineEach) {
  const std::string widget =
      "<Widget>" + Value("ID", "Panel") + Element("Panel_Back", "Single", 1) + "</Widget>";
  struct Case {
    const char* what;
    std::string text;
    bool loads;
    size_t metrics;
    // The font has two flags because a missing glyph sheet leaves it without a texture yet not
    // refused, while bad cell sizes or no font element refuse it.
    bool skinTexture, fontTexture, fontRefused;
    int logLines;
  };
  // Only text that is not XML or lacks the Skin element fails the load. A bad picture or font
  // costs just that part: the widget is still read and Load returns true. The cell width of 300 is
  // refused because the sheet is 256 wide.
  const Case cases[] = {
      {"the shipped pictures", SkinFile(Font(), "Skin.png", widget), true, 1, true, true, false, 0},
      {"not XML", "<Skin><Font>", false, 0, false, false, true, 1},
      {"no Skin element", "<Other>" + Font() + "</Other>", false, 0, false, false, true, 1},
      {"a missing skin picture", SkinFile(Font(), "nothing.png", widget), true, 1, false, true, false, 1},
      {"a missing glyph sheet", SkinFile(Font("16", "16", "nothing.png"), "Skin.png", widget), true, 1, true,
       false, false, 1},
      {"cells no wide", SkinFile(Font("0"), "Skin.png", widget), true, 1, true, false, true, 1},
      {"cells no high", SkinFile(Font("16", "0"), "Skin.png", widget), true, 1, true, false, true, 1},
      {"cells wider than the sheet", SkinFile(Font("300"), "Skin.png", widget), true, 1, true, false, true,
       1},
      {"no font at all", SkinFile("", "Skin.png", widget), true, 1, true, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuiSkin fresh;
    LogLines log;
    std::string path = test::TempFolder() + "/skin.xml";
    test::WriteFile(path, c.text);
    EXPECT_EQ(fresh.Load(path.c_str()), c.loads);
    EXPECT_EQ(log.Count(), c.logLines);
    EXPECT_EQ(fresh.metrics.size(), c.metrics);
    EXPECT_EQ(fresh.skinTexture.index >= 0, c.skinTexture);
    EXPECT_EQ(fresh.font.texture.index >= 0, c.fontTexture);
    EXPECT_EQ(fresh.font.IsRefused(), c.fontRefused);
    // The quad buffer is expected even after a failed load.
    EXPECT_GE(fresh.quadBuffer, 0);
    if (c.fontRefused) {
      // A refused font must still answer a width query, and answers 0.
      EXPECT_EQ(fresh.font.GetTextWidth("text", 0.1f, -1), 0.0f);
    }
  }
  // Kept out of the table because each row there writes its file first.
  GuiSkin missing;
  LogLines log;
  EXPECT_FALSE(missing.Load("/no/such/skin.xml"));
  EXPECT_EQ(log.Count(), 1);
}

// A skin 100,000 elements deep overflowed the stack inside the XML parse; it
// is refused before the parse, the refusal and the skin's own line logged.
TEST_F(GuiSkinLoad, ASkinNestedTooDeepIsRefused) {
  LogLines log;
  EXPECT_FALSE(LoadText(test::DeeplyNestedXml("Skin", 100000)));
  EXPECT_TRUE(skin.metrics.empty());
  EXPECT_EQ(log.Count(), 2);
}

TEST_F(GuiSkinLoad, MetricsModeFollowsTheFirstLetter) {
  struct Case {
    std::string metrics;
    int mode;
  };
  // Case and the rest of the word do not matter, so "abs" counts as "Absolute". An empty value and
  // an absent element both give virtual metrics.
  const Case cases[] = {{Value("SkinMetrics", "Absolute"), GuiSkin::PixelMetrics},
                        {Value("SkinMetrics", "abs"), GuiSkin::PixelMetrics},
                        {Value("SkinMetrics", "Virtual"), GuiSkin::VirtualMetrics},
                        {Value("SkinMetrics", ""), GuiSkin::VirtualMetrics},
                        {"", GuiSkin::VirtualMetrics}};
  for (const Case& c : cases) {
    GuiSkin fresh;
    std::string path = test::TempFolder() + "/skin.xml";
    test::WriteFile(path, SkinFile(Font(), "Skin.png", "", c.metrics));
    ASSERT_TRUE(fresh.Load(path.c_str()));
    EXPECT_EQ(fresh.metricsMode, c.mode) << c.metrics;
  }
}

TEST_F(GuiSkinLoad, ElementsParametersAndIds) {
  // Three widgets: one with parameters and elements, one with an id of 40 letters and one with no
  // id at all.
  const std::string body =
      "<Widget>" + Value("ID", "Window") + "<parametr>" + Value("ID", "caption_color") +
      Value("Type", "color") + Value("R", "0.5") + Value("G", "0.25") + Value("B", "1") + "</parametr>" +
      "<parametr>" + Value("ID", "Caption_offset_x") + Value("Type", "float") + Value("float", "7.5") +
      "</parametr>" + Element("Frame7", "Border", 7) + Element("Frame9", "Border", 9) +
      Element("Bar", "LineH", 3) + Element("Odd", "Fancy", 2) + Element("Empty", "Single", 0) +
      Element(std::string(40, 'e'), "Single", 1) + "</Widget>" + "<Widget>" +
      Value("ID", std::string(40, 'w')) + "</Widget>" + "<Widget></Widget>";
  ASSERT_TRUE(LoadText(SkinFile(Font("16", "16", "Font.png", "96", ""), "Skin.png", body)));
  EXPECT_EQ(skin.fontSize, 0.0f);
  ASSERT_EQ(skin.metrics.size(), 3u);
  const WidgetMetrics* window = skin.FindWidgetMetrics("Window");
  ASSERT_NE(window, nullptr);
  // Widget ids are matched with regard to letter case.
  EXPECT_EQ(skin.FindWidgetMetrics("window"), nullptr);
  // An id keeps 31 characters, so the 40 letters are cut; a missing id becomes the empty string.
  EXPECT_STREQ(skin.metrics[1].id, std::string(31, 'w').c_str());
  EXPECT_STREQ(skin.metrics[2].id, "");

  Color4 caption = window->GetColor("caption_color");
  EXPECT_FLOAT_EQ(caption.r, 0.5f);
  EXPECT_FLOAT_EQ(caption.g, 0.25f);
  EXPECT_FLOAT_EQ(caption.b, 1.0f);
  // The file gives no alpha, which then defaults to 1.
  EXPECT_FLOAT_EQ(caption.a, 1.0f);
  // Asking for a parameter as the wrong type acts as if it were missing: 0 for a float, and 1 in
  // the colour channels checked below.
  EXPECT_EQ(window->GetFloat("caption_color"), 0.0f);
  EXPECT_EQ(window->GetFloat("Caption_offset_x"), 7.5f);
  EXPECT_EQ(window->GetColor("Caption_offset_x").r, 1.0f);
  EXPECT_EQ(window->GetColor("missing").g, 1.0f);

  struct Case {
    std::string id;
    int drawType;
    size_t sprites;
  };
  // A border needs eight sprites: with seven it is invalid but keeps them, with nine the last is
  // dropped. An unknown type is invalid and keeps one sprite of its two, and a single without
  // sprites is invalid.
  const Case cases[] = {{"Frame7", kDrawInvalid, 7}, {"Frame9", kDrawBorder, 8},
                        {"Bar", kDrawLineH, 3},      {"Odd", kDrawInvalid, 1},
                        {"Empty", kDrawInvalid, 0},  {std::string(31, 'e'), kDrawSingle, 1}};
  for (const Case& c : cases) {
    const SkinElement* element = skin.FindElement("Window", c.id.c_str());
    ASSERT_NE(element, nullptr) << c.id;
    EXPECT_EQ(element->drawType, c.drawType) << c.id;
    EXPECT_EQ(element->sprites.size(), c.sprites) << c.id;
  }
  const SkinElement* bar = skin.FindElement("Window", "Bar");
  // Packs the offsets into one number: 1 + 2 * 10 + 3 * 100 + 4 * 1000 = 4321.
  EXPECT_EQ(bar->x1 + bar->y1 * 10 + bar->x2 * 100 + bar->y2 * 1000, 4321.0f);
  // Made from corners 1, 10 and 9, 26, so 9 - 1 = 8 wide and 26 - 10 = 16 high; texture
  // coordinates are pixels divided by 512.
  const SkinSprite& second = bar->sprites[1];
  EXPECT_EQ(second.w, 8.0f);
  EXPECT_EQ(second.h, 16.0f);
  EXPECT_FLOAT_EQ(second.u1, 1 / 512.0f);
  EXPECT_FLOAT_EQ(second.v2, 26 / 512.0f);
  EXPECT_EQ(skin.FindElement("Window", "missing"), nullptr);
  EXPECT_EQ(skin.FindElement("Nobody", "Bar"), nullptr);

  // A second load adds its three widgets to the three present. Lookups still find the first match
  // at its old address, so the pointers taken before the load are compared directly.
  ASSERT_TRUE(LoadText(SkinFile(Font(), "Skin.png", body)));
  EXPECT_EQ(skin.metrics.size(), 6u);
  EXPECT_EQ(skin.FindWidgetMetrics("Window"), window);
  EXPECT_EQ(skin.FindElement("Window", "Bar"), bar);
}

}  // namespace
