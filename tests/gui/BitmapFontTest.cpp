/*
 * Checks the bitmap font at two levels. The metric tests load a font, in part from files they
 * write, and compare its widths and glyph numbers with worked values, drawing nothing. The drawing
 * tests start a 320 by 240 device, build the glyph buffer and mark it, then draw and read the
 * quads back in pixels. Marking must come before drawing: a quad that the draw did not write still
 * reads as x = -1000, which is how a clipped glyph is recognised. GetTextWidth supplies the
 * expected pen positions, so an error in it also upsets the drawing tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "gui/BitmapFont.h"
#include "gui/GuiSkin.h"
#include "tests/gui/GuiDevice.h"
#include "tests/support/TestSupport.h"

namespace {

using test::PixelQuad;

// 256 lines "k=<k mod 7 + 2>", or fewer.
std::string WidthFile(int lines) {
  std::string file;
  for (int k = 0; k < lines; ++k) file += std::to_string(k) + "=" + std::to_string(k % 7 + 2) + "\r\n";
  return file;
}

TEST(BitmapFontMetrics, TheWidthFileFillsSlotsByLinePosition) {
  test::WriteFile("widths.txt", WidthFile(256));
  test::WriteFile("short.txt", WidthFile(10) + "20=99\n21=-5\n");
  struct Case {
    const char* what;
    int numChars;
    const char* file;
    std::vector<std::pair<int, int>> slots;
  };
  const Case cases[] = {
      {"a font of at most 128 glyphs: slot k is line k",
       96,
       "widths.txt",
       {{0, 3}, {5, 8}, {95, 7}, {200, 7}}},
      {"a larger font: lines from 32 on first, the first 32 last",
       256,
       "widths.txt",
       {{0, 7}, {8, 8}, {223, 6}, {224, 3}, {227, 6}, {255, 6}}},
      {"lines missing from a short file keep CharWd, widths stay 1..CharWd",
       96,
       "short.txt",
       {{9, 5}, {10, 16}, {11, 1}, {12, 16}}},
      {"no file: CharWd everywhere", 96, "missing.txt", {{0, 16}, {95, 16}}},
      {"no name: CharWd everywhere", 96, "", {{0, 16}}},
      {"NumChars beyond 256 is 256", 300, "widths.txt", {{255, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapFont font;
    font.LoadWidths(c.numChars, 16, 16, 256, 256, 1.0f, "font.png", 1.0f, c.file);
    EXPECT_FALSE(font.IsRefused());
    EXPECT_LE(font.numChars, 256);
    for (const auto& slot : c.slots) EXPECT_EQ(font.widths[slot.first], slot.second) << "slot " << slot.first;
  }
}

// A cell side must be positive and no larger than the texture's side: 300 exceeds 256, and 200
// exceeds 128. A refused font can still be asked for a text width and answers 0.
TEST(BitmapFontMetrics, CellsThatDoNotFitTheirTextureRefuseTheFont) {
  struct Case {
    int charWd, charHgt, textureWd, textureHgt;
    bool refused;
  };
  const Case cases[] = {{16, 16, 256, 128, false}, {0, 16, 256, 128, true},   {16, 0, 256, 128, true},
                        {-4, 16, 256, 128, true},  {300, 16, 256, 128, true}, {16, 200, 256, 128, true},
                        {16, 16, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charWd * 1000 + c.charHgt);
    BitmapFont font;
    font.LoadWidths(96, c.charWd, c.charHgt, c.textureWd, c.textureHgt, 1.0f, "font.png", 1.0f, "");
    EXPECT_EQ(font.IsRefused(), c.refused);
    if (c.refused) {
      EXPECT_EQ(font.GetTextWidth("text", 0.1f, -1), 0.0f);
    }
  }
}

// A glyph is the character code minus 32, with codes below 32 mapped to glyph 0. A code past the
// last glyph falls back to 31, the question mark: 231 gives 199 in the font of 200, while 232 and
// up would give 31.
TEST(BitmapFontMetrics, CharactersMapToGlyphs) {
  BitmapFont small, large;
  small.LoadWidths(96, 16, 16, 256, 256, 1.0f, "", 1.0f, "");
  large.LoadWidths(200, 16, 16, 256, 256, 1.0f, "", 1.0f, "");
  const int cases[][3] = {{0, 0, 0},     {31, 0, 0},    {' ', 0, 0},    {'A', 33, 33},
                          {127, 95, 95}, {128, 31, 96}, {231, 31, 199}, {255, 31, 31}};
  for (const auto& c : cases) {
    EXPECT_EQ(small.GlyphOf(static_cast<unsigned char>(c[0])), c[1]) << c[0];
    EXPECT_EQ(large.GlyphOf(static_cast<unsigned char>(c[0])), c[2]) << c[0];
  }
}

// Density spaces the pen between glyphs, so the last glyph counts at its plain width. With density
// 0.5, "ab" is 0.025 for the a plus 0.025 for the b. A third argument of -1 or beyond the length
// measures the whole text; 1 makes the first glyph the last one.
TEST(BitmapFontMetrics, TextWidthTakesTheDensityOfAllButTheLastGlyph) {
  g_RenderDevice.videoSettings.width = 400;
  g_RenderDevice.videoSettings.height = 200;
  BitmapFont font;
  font.LoadWidths(96, 16, 16, 256, 256, 0.5f, "", 1.0f, "");
  font.widths[font.GlyphOf('a')] = 8;
  font.widths[font.GlyphOf('b')] = 4;
  // A full cell at size 0.2 on a 2:1 screen is 0.1 wide.
  const float cell = 0.1f;
  EXPECT_FLOAT_EQ(font.GetTextWidth("ab", 0.2f, -1), 0.5f * cell * 8 / 16 + cell * 4 / 16);
  EXPECT_FLOAT_EQ(font.GetTextWidth("a", 0.2f, -1), cell * 8 / 16);
  EXPECT_FLOAT_EQ(font.GetTextWidth("", 0.2f, -1), 0.0f);
  EXPECT_FLOAT_EQ(font.GetTextWidth("abab", 0.2f, 1), cell * 8 / 16);
  EXPECT_FLOAT_EQ(font.GetTextWidth("ab", 0.2f, 9), font.GetTextWidth("ab", 0.2f, -1));
}

// The quotes around the name are dropped and the second line is skipped. The third line holds
// glyph count, cell width, cell height and density, in that order.
TEST(BitmapFontMetrics, ADescriptionFileGivesTextureAndCells) {
  test::WriteFile("font.txt", "\"Glyphs.png\"\r\nanything\r\n128 8 12 1.25\r\n");
  BitmapFont font;
  EXPECT_FALSE(font.LoadDescription("missing.txt"));
  ASSERT_TRUE(font.LoadDescription("font.txt"));
  EXPECT_STREQ(font.textureName, "Glyphs.png");
  EXPECT_EQ(font.numChars, 128);
  EXPECT_EQ(font.charWd, 8);
  EXPECT_EQ(font.charHgt, 12);
  EXPECT_FLOAT_EQ(font.density, 1.25f);
}

// The shipped glyph sheet on a 4:3 screen, read back from the glyph buffer.
class BitmapFontDraw : public test::GuiDevice {
 protected:
  static constexpr float Size = 0.1f;

  void SetUp() override {
    StartGui(320, 240);
    font.LoadWidths(96, 16, 16, 256, 128, 1.0f, "Font.png", 1.0f, "Data/GUI/FontWidth.txt");
    font.BuildGlyphs();
    ASSERT_GE(font.texture.index, 0);
    // Six vertices make up one glyph's quad, so this marks a full batch.
    MarkBuffer(font.glyphBuffer, BitmapFont::BatchGlyphs * 6);
  }

  void Draw(const char* text, float clipX, float clipW, bool justify, float x = 0.1f) {
    font.DrawTextClipped(text, clipX, 0.0f, clipW, 1.0f, x, 0.2f, Size, 0xFF000000, justify, 0.75f);
  }
  std::vector<PixelQuad> Quads(int count) { return ReadQuads(font.glyphBuffer, 0, count, true); }
  // The unshifted left edge of character i, in pixels.
  float PenAt(const char* text, int i, float x = 0.1f) {
    // GetTextWidth leaves the density out of the last glyph it measures, but the pen moves on by
    // width times density. The added term makes up that difference for character i - 1; it is zero
    // at this fixture's density of 1.
    return (x + (i ? font.GetTextWidth(text, Size, i) + Width(text[i - 1]) * (font.density - 1) : 0)) * 320;
  }
  float Width(char c) { return font.GetTextWidth(std::string(1, c).c_str(), Size, -1); }

  BitmapFont font;
};

TEST_F(BitmapFontDraw, GlyphsComeFromTheMiddleOfTheirCells) {
  // The literal is split because a hex escape would otherwise take the A as a further digit. The
  // three characters cover a control code, a plain letter and a code without a glyph, which give
  // glyphs 0, 33 and 31. Glyph 33 lies in column 1 of row 2, so its v1 is 2 * 16 / 128 = 0.25.
  Draw(
      "\x01"
      "A\x80",
      0, 1, false);
  std::vector<PixelQuad> q = Quads(3);
  const int glyphs[] = {0, 33, 31};
  for (int i = 0; i < 3; ++i) {
    int g = glyphs[i];
    SCOPED_TRACE(g);
    EXPECT_NEAR((q[i].u1 + q[i].u2) / 2, ((g % 16) + 0.5f) / 16.0f, 1e-5);
    EXPECT_NEAR(q[i].u2 - q[i].u1, font.widths[g] / 256.0f, 1e-5);
    EXPECT_NEAR(q[i].v1, (g / 16) * 16 / 128.0f, 1e-5);
    EXPECT_NEAR(q[i].v2, (g / 16 + 1) * 16 / 128.0f, 1e-5);
    EXPECT_NEAR(q[i].h, Size * 240, 1e-3);
  }
}

TEST_F(BitmapFontDraw, JustifiedTextSpreadsToTheClipAtItsSpaces) {
  struct Case {
    const char* what;
    const char* text;
    float clipScale;
    // Per character, its break's share of the spread (-1: unshifted).
    std::vector<int> word;
  };
  const Case cases[] = {
      {"three words in a clip 1.2 times wider", "ab cd ef", 1.2f, {0, 0, 0, 3, 3, 3, 6, 6}},
      {"a run of spaces breaks once, at its last", "ab  cd ef", 1.2f, {0, 0, 0, 0, 4, 4, 4, 7, 7}},
      {"one word ends at the clip's right edge", "abcdef", 1.1f, {-2, -2, -2, -2, -2, -2}},
      {"a clip much wider draws unjustified", "ab cd ef", 2.0f, {-1, -1, -1, -1, -1, -1, -1, -1}},
      {"a clip narrower than the text draws unjustified", "ab cd ef", 0.9f, {-1, -1, -1, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float x = 0.1f;
    float textWidth = font.GetTextWidth(c.text, Size, -1);
    float clipW = textWidth * c.clipScale;
    // Marked again for each case, or quads left by the case before could pass for drawn ones.
    MarkBuffer(font.glyphBuffer, 6 * 16);
    Draw(c.text, x, clipW, true, x);
    int length = static_cast<int>(std::string(c.text).size());
    std::vector<PixelQuad> q = Quads(length);
    int last = length - 1;
    for (int i = 0; i < length; ++i) {
      float shift = 0;
      if (c.word[i] == -2) shift = clipW - textWidth;
      // A positive entry is the index of the first character of its word: in "ab cd ef", 3 is the
      // c and 6 the e. Entries 0 and -1 both leave the shift at 0.
      if (c.word[i] > 0) {
        bool lastWord = c.word[i] == c.word[last];
        float start = PenAt(c.text, c.word[i], 0) / 320;
        // A middle word moves in proportion to its distance from the start: one that begins at 0.4
        // of the text width, in a clip 1.2 times wider, moves by 0.08 of that width. The last word
        // takes the whole slack so that it ends on the clip's edge.
        shift = lastWord ? clipW - textWidth : start * (clipW / textWidth - 1);
      }
      float expected = PenAt(c.text, i, x) + shift * 320;
      // A glyph whose left edge is at or past the clip's right edge gets no quad, so the mark
      // stays.
      if (expected >= (x + clipW) * 320 - 1e-3f) {
        EXPECT_EQ(q[i].x, -1000.0f) << "character " << i << " lies past the clip";
      } else {
        EXPECT_NEAR(q[i].x, expected, 1e-2) << "character " << i;
      }
    }
    // Selects the cases that are justified; the clips of 0.9 and 2.0 fall outside.
    if (c.clipScale > 1.0f && c.clipScale < 1.34f) {
      EXPECT_NEAR(q[last].x + q[last].w, (x + clipW) * 320, 1e-2);
    }
  }
}

// 259 breaks do not fit the table of 250 entries.
TEST_F(BitmapFontDraw, TextWithMoreBreaksThanTheTableHoldsDrawsUnjustified) {
  std::string text = "a";
  for (int word = 1; word < 260; ++word) text += " a";
  const float size = 0.01f, x = 0.0f;
  float textWidth = font.GetTextWidth(text.c_str(), size, -1);
  // The text has 1 + 259 * 2 = 519 characters. At 256 to a batch the third batch holds just 7 and
  // overwrites the start of the buffer. Had the text been justified, its end would lie at 1.2
  // times the text width.
  font.DrawTextClipped(text.c_str(), x, 0, textWidth * 1.2f, 1, x, 0.0f, size, 0xFF000000, true, 0.75f);
  // The last batch holds characters 512 on.
  std::vector<PixelQuad> q = ReadQuads(font.glyphBuffer, 0, 7, true);
  EXPECT_NEAR(q[0].x, font.GetTextWidth(text.c_str(), size, 512) * 320, 1e-2);
  EXPECT_NEAR(q[6].x + q[6].w, textWidth * 320, 1e-2);
}

TEST_F(BitmapFontDraw, ThreeHundredGlyphsGoInTwoBatches) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('a' + i % 26);
  font.DrawTextClipped(text.c_str(), 0, 0, 100, 1, 0.0f, 0.0f, 0.02f, 0xFF000000, false, 0.75f);
  // Both batches start at quad 0. The second has 44 glyphs and replaces quads 0 to 43, so quad 0
  // is character 256, while quads 44 to 255 still show the first batch.
  std::vector<PixelQuad> q = ReadQuads(font.glyphBuffer, 0, BitmapFont::BatchGlyphs, true);
  auto pen = [&](int i) { return font.GetTextWidth(text.c_str(), 0.02f, i) * 320; };
  EXPECT_NEAR(q[0].x, pen(256) + 0, 1e-2);
  EXPECT_NEAR(q[43].x, pen(299), 1e-2);
  EXPECT_NEAR(q[44].x, pen(44), 1e-2);
  EXPECT_NEAR(q[255].x, pen(255), 1e-2);
}

TEST_F(BitmapFontDraw, TextPastTheClipIsCutAtItsEdge) {
  const char* text = "abcdefgh";
  float x = 0.1f;
  // Puts the clip's edge halfway through the c, so its quad and its texture span must both be
  // halved, and the d is not drawn.
  float clipRight = PenAt(text, 2, x) / 320 + Width('c') / 2;
  Draw(text, x, clipRight - x, false, x);
  std::vector<PixelQuad> q = Quads(4);
  EXPECT_NEAR(q[2].x + q[2].w, clipRight * 320, 1e-2);
  EXPECT_NEAR(q[2].u2 - q[2].u1, font.widths[font.GlyphOf('c')] / 256.0f / 2, 1e-5);
  EXPECT_EQ(q[3].x, -1000.0f);
  font.DrawTextClipped("ab", 0, 0.25f, 1, 1, 0.1f, 0.2f, Size, 0xFF000000, false, 0.75f);
  q = Quads(1);
  // The text's top is at 0.2 and the clip's at 0.25, so half of the 0.1 high glyph is cut and v1
  // moves down by half a cell.
  EXPECT_NEAR(q[0].y, 0.25f * 240, 1e-2);
  // "a" is glyph 65, in the fifth row.
  EXPECT_NEAR(q[0].v1, 4 * 16 / 128.0f + 0.5f * 16 / 128.0f, 1e-5);
}

TEST_F(BitmapFontDraw, WholeCellsForDrawStringAndNothingWithoutTheTexture) {
  // DrawString advances by full cells, whatever the glyph widths: 0.1 / (4 / 3) * 320 = 24 pixels.
  // Its red, green, blue and alpha of 10, 20, 30 and 40 are packed with alpha on top, as
  // 0x280A141E.
  font.DrawString("ab", 0.1f, 0.2f, Size, 10, 20, 30, 40, 0.75f);
  std::vector<PixelQuad> q = Quads(2);
  float cell = Size / (320.0f / 240.0f) * 320;
  EXPECT_NEAR(q[0].w, cell, 1e-2);
  EXPECT_NEAR(q[1].x - q[0].x, cell, 1e-2);
  EXPECT_NEAR(q[0].u2 - q[0].u1, 1 / 16.0f, 1e-5);
  EXPECT_EQ(q[0].colour, 0x280A141Eu);
  BitmapFont unloaded;
  unloaded.LoadWidths(96, 16, 16, 256, 128, 1.0f, "missing.png", 1.0f, "");
  unloaded.BuildGlyphs();
  MarkBuffer(unloaded.glyphBuffer, 6);
  // With its texture missing the font still has a glyph buffer, but drawing leaves the mark in it.
  unloaded.DrawTextClipped("ab", 0, 0, 1, 1, 0.1f, 0.2f, Size, 0xFF000000, false, 0.75f);
  EXPECT_EQ(ReadQuads(unloaded.glyphBuffer, 0, 1, true)[0].x, -1000.0f);
}

TEST_F(BitmapFontDraw, CenteredTextSitsInTheMiddleOfItsBox) {
  GuiSkin skin;
  skin.font.LoadWidths(96, 16, 16, 256, 128, 1.0f, "Font.png", 1.0f, "Data/GUI/FontWidth.txt");
  float x = 0.2f, y = 0.1f;
  // The position goes in as the box's corner and is changed in place to that of the text: y
  // becomes 0.1 + 0.3 / 2 - 0.1 / 2 = 0.2.
  skin.CenterText("abc", x, y, 0.5f, 0.3f, 0.1f);
  EXPECT_FLOAT_EQ(x, 0.2f + 0.25f - skin.font.GetTextWidth("abc", 0.1f, -1) / 2);
  EXPECT_FLOAT_EQ(y, 0.1f + 0.15f - 0.05f);
}

}  // namespace
