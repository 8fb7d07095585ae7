// The shipped skin drawn through the root on a real device, read back as
// presented pixels.
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "gui/GuiRoot.h"
#include "tests/gui/GuiDevice.h"
#include "tests/gui/SkinSheet.h"
#include "tests/support/TestSupport.h"
#include "tools/guiskin/FontSheet.h"

namespace {

// The alpha byte is FF because At sets it on each pixel it reads, so an untouched pixel compares
// equal to the background constant.
const uint32_t kGrey = 0xFF404040;
const uint32_t kWhite = 0xFFFFFFFF;

// Draws one skin element over its rectangle in a fixed colour.
class ElementWidget : public BaseWidget {
 public:
  // The two names are kept as pointers, not copied, so they must outlive the widget; the tests
  // pass string literals.
  ElementWidget(const char* type, const char* element, D3DCOLOR tint)
      : type_(type), element_(element), tint_(tint) {}
  void Render(GuiSkin* skin) override {
    GuiRect rect;
    GetAbsPos(rect.x, rect.y);
    rect.w = w;
    rect.h = h;
    // The element is looked up by its names on each draw, so the widget needs no skin when it is
    // made, only when the tree is rendered.
    skin->DrawElement(skin->FindElement(type_, element_), GetClipRect(false), rect, tint_, 0.75f);
  }

 private:
  const char* type_;
  const char* element_;
  D3DCOLOR tint_;
};

// Draws its text in opaque black at its top-left corner.
class TextWidget : public BaseWidget {
 public:
  void Render(GuiSkin* skin) override {
    float ax = 0, ay = 0;
    GetAbsPos(ax, ay);
    skin->DrawText(text, GetClipRect(false), ax, ay, skin->fontSize, 0xFF000000, false, 0.75f);
  }
};

// Draws one character in opaque black at its top-left corner, as it is
// (a widget's text would expand tags).
class CharacterWidget : public BaseWidget {
 public:
  // The second array element ends the string, since DrawText is given the array as text.
  explicit CharacterWidget(char character) : character_{character, '\0'} {}
  void Render(GuiSkin* skin) override {
    float ax = 0, ay = 0;
    GetAbsPos(ax, ay);
    skin->DrawText(character_, GetClipRect(false), ax, ay, skin->fontSize, 0xFF000000, false, 0.75f);
  }

 private:
  char character_[2];
};

// Notes the sampler filters while the tree is drawn.
class FilterProbe : public BaseWidget {
 public:
  // The filters have to be read from inside the tree's own drawing, because the root has put
  // linear filtering back by the time its Render returns.
  void Render(GuiSkin* skin) override {
    g_RenderDevice.device->GetSamplerState(0, D3DSAMP_MAGFILTER, &magnify);
    g_RenderDevice.device->GetSamplerState(0, D3DSAMP_MIPFILTER, &mip);
  }
  // Zero is D3DTEXF_NONE, so a probe that was never drawn can't pass for one that saw point
  // filtering.
  DWORD magnify = 0, mip = 0;
};

// Puts a new widget into the tree and makes it visible. It returns the widget in its own type, so
// a caller can go on with calls such as SetText. Callers pass widgets made with new and don't
// delete them, leaving them to the tree.
template <class Widget>
Widget* Place(BaseWidget* parent, Widget* widget, float x, float y, float w, float h) {
  parent->AddChild(widget);
  widget->SetPos(x, y);
  widget->SetSize(w, h);
  widget->Show();
  return widget;
}

// The device has to exist before the root loads the skin, whose texture is made on it. The checks
// in SetUp are preconditions of the tests: pixel metrics make widget coordinates equal frame
// coordinates, and without the skin's texture or the sheet there would be nothing to compare. A
// failed ASSERT here keeps the test body from running.
class GuiPixels : public test::GuiDevice {
 protected:
  void SetUp() override {
    GuiDevice::SetUp();
    root.Init("Data/GUI/Skin.xml");
    ASSERT_EQ(root.skin.metricsMode, GuiSkin::PixelMetrics);
    ASSERT_GE(root.skin.skinTexture.index, 0);
    ASSERT_TRUE(sheet.Load());
  }

  // Add and place the widgets before this call, since the whole tree is drawn once between the
  // begin and the end of the frame.
  std::vector<uint32_t> Frame(uint32_t background) {
    BeginFrame(background);
    root.Render();
    return EndFrame();
  }

  // x and y count from the sprite's own top-left corner, not from the sheet's or the frame's.
  uint32_t Expected(const SkinSprite& sprite, int x, int y, uint32_t background) const {
    return sheet.Blended(sprite, x, y, background);
  }
  static bool Near(uint32_t a, uint32_t b, int tolerance) { return test::NearColour(a, b, tolerance); }

  // The sprite copied into the frame at (x, y), texel for texel.
  void ExpectSpriteAt(const std::vector<uint32_t>& pixels, const SkinSprite& sprite, int x, int y,
                      uint32_t background) {
    // Each wrong texel is counted but only the first three are printed, so a shifted sprite
    // doesn't flood the output; the check at the end still gives the full count.
    int wrong = 0;
    for (int sy = 0; sy < static_cast<int>(sprite.h); ++sy) {
      for (int sx = 0; sx < static_cast<int>(sprite.w); ++sx) {
        uint32_t want = Expected(sprite, sx, sy, background), got = At(pixels, x + sx, y + sy);
        // The counter goes up only when the colours differ by more than the tolerance, because the
        // left side of the condition is evaluated first.
        if (!Near(want, got, 2) && ++wrong < 4)
          ADD_FAILURE() << "texel " << sx << "," << sy << " wants " << std::hex << want << " got " << got;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const {
    // Pixels are stored row by row, width_ to a row. The coordinates aren't checked, so callers
    // must stay within the frame. Alpha is overwritten, which leaves it out of every comparison
    // made through this method.
    return pixels[y * width_ + x] | 0xFF000000;
  }

  GuiRoot root;
  test::SkinSheet sheet;
};

TEST_F(GuiPixels, ASingleElementAtItsNaturalSizeCopiesItsSprite) {
  const SkinElement* check = root.skin.FindElement("CheckBox", "CheckBox_check");
  ASSERT_NE(check, nullptr);
  ASSERT_EQ(check->drawType, kDrawSingle);
  const SkinSprite& sprite = check->sprites[0];
  // The widget takes the sprite's own size and a white tint, so neither stretching nor tinting
  // changes the texels.
  Place(&root, new ElementWidget("CheckBox", "CheckBox_check", 0xFFFFFFFF), 20, 30, sprite.w, sprite.h);
  std::vector<uint32_t> pixels = Frame(kGrey);
  ExpectSpriteAt(pixels, sprite, 20, 30, kGrey);
  // The columns just before and just after the sprite must be untouched: with the left edge at 20
  // these are 19 and 20 plus the sprite's width.
  EXPECT_EQ(At(pixels, 19, 30), kGrey);
  EXPECT_EQ(At(pixels, 20 + static_cast<int>(sprite.w), 30), kGrey);
}

TEST_F(GuiPixels, ABorderKeepsItsCornersExactAndDrawsNoCentre) {
  const SkinElement* border = root.skin.FindElement("Window", "Border");
  ASSERT_NE(border, nullptr);
  ASSERT_EQ(border->drawType, kDrawBorder);
  const int x = 40, y = 60, w = 100, h = 50;
  Place(&root, new ElementWidget("Window", "Border", 0xFFFFFFFF), x, y, w, h);
  std::vector<uint32_t> pixels = Frame(kGrey);
  // The sprites run row by row without a centre: 0 to 2 are the top left, top and top right, 3 and
  // 4 the sides, 5 to 7 the bottom left, bottom and bottom right. The right and bottom corners are
  // placed back from the far edge by their own size, as corners may differ in size.
  const std::vector<SkinSprite>& s = border->sprites;
  ExpectSpriteAt(pixels, s[0], x, y, kGrey);
  ExpectSpriteAt(pixels, s[2], x + w - static_cast<int>(s[2].w), y, kGrey);
  ExpectSpriteAt(pixels, s[5], x, y + h - static_cast<int>(s[5].h), kGrey);
  ExpectSpriteAt(pixels, s[7], x + w - static_cast<int>(s[7].w), y + h - static_cast<int>(s[7].h), kGrey);
  // The middle of the rectangle, (90, 85), shows the background because a border has no centre
  // sprite.
  EXPECT_EQ(At(pixels, x + w / 2, y + h / 2), kGrey);
  // This pixel lies midway along the stretched top edge but is compared with the sprite's first
  // texel, which works only while the sprite's top row has one colour along its width.
  EXPECT_TRUE(Near(At(pixels, x + w / 2, y), Expected(s[1], 0, 0, kGrey), 2));
}

TEST_F(GuiPixels, NothingLandsOutsideTheClip) {
  BaseWidget* frame = Place(&root, new BaseWidget(), 30, 30, 100, 80);
  // The margins shrink the frame's client area to x from 35 to 125 and y from 40 to 105: 30 + 5,
  // 30 + 100 - 5, 30 + 10 and 30 + 80 - 5. The loop below uses these numbers, so both must change
  // together.
  frame->marginLeft = frame->marginRight = frame->marginBottom = 5;
  frame->marginTop = 10;
  // Between them the children run past all four sides: the title bar left, top and right, the
  // button right and bottom, the border left and bottom, the text left and right.
  Place(frame, new ElementWidget("Window", "TitleBar", 0xFFFFFFFF), -20, -20, 300, 40);
  Place(frame, new ElementWidget("Button", "Button", 0xFFFFFFFF), 60, 50, 100, 30);
  Place(frame, new ElementWidget("Window", "Border", 0xFFFFFFFF), -3, 20, 50, 200);
  TextWidget* text = Place(frame, new TextWidget(), -12, 30, 400, 20);
  text->SetText("Text that runs past both edges of its frame");
  std::vector<uint32_t> pixels = Frame(kGrey);
  int inside = 0, outside = 0;
  for (int py = 0; py < 256; ++py) {
    for (int px = 0; px < 256; ++px) {
      bool inClient = px >= 35 && px < 125 && py >= 40 && py < 105;
      bool drawn = At(pixels, px, py) != kGrey;
      inside += inClient && drawn;
      outside += !inClient && drawn;
    }
  }
  EXPECT_EQ(outside, 0);
  // Guards against passing with nothing drawn; the client area holds 90 * 65 = 5850 pixels.
  EXPECT_GT(inside, 1000);
}

TEST_F(GuiPixels, BlackTextHasInkOnlyInsideItsMeasuredBox) {
  const char* caption = "Quick Fox jumps, 42 (W)!";
  // The widget is 40 high, well over the 16 rows allowed below, so its own rectangle wouldn't hide
  // ink that runs too low.
  Place(&root, new TextWidget(), 10, 100, 240, 40)->SetText(caption);
  std::vector<uint32_t> pixels = Frame(kWhite);
  // The font is given its size as a fraction of the 256-pixel screen and answers in the same unit,
  // so the result is multiplied back into pixels.
  float width = root.skin.font.GetTextWidth(caption, root.skin.fontSize / 256.0f, -1) * 256.0f;
  int ink = 0, stray = 0;
  for (int py = 0; py < 256; ++py) {
    for (int px = 0; px < 256; ++px) {
      // Pixels within 8 of white count as paper, so the faintest edges of the smoothed glyphs are
      // neither ink nor stray.
      if (Near(At(pixels, px, py), kWhite, 8)) continue;
      bool inBox = px >= 10 && px < 10 + width + 0.5f && py >= 100 && py < 116;
      ink += inBox;
      stray += !inBox;
    }
  }
  EXPECT_EQ(stray, 0);
  // These two lower bounds keep an empty drawing or a zero width from passing.
  EXPECT_GT(ink, 100);
  EXPECT_GT(width, 100.0f);
}

// The ink of each column of a glyph as the font itself rasterises it at the
// sheet's size and the sheet strengthens it, by column from the pen (0 = the
// pen's column) within its advance: what the screen should show of the
// glyph, column for column.
class FontInk {
 public:
  // Must succeed before Columns is called. The font structure of stb_truetype points into the
  // file's bytes and doesn't copy them, so file_ has to stay unchanged for as long as font_ is
  // used.
  bool Load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (file_.empty() || !stbtt_InitFont(&font_, file_.data(), 0)) return false;
    scale_ = stbtt_ScaleForPixelHeight(&font_, FontSheet::PixelHeight);
    return true;
  }
  // Takes the strongest ink of each column over all rows. A glyph without a bitmap gives all
  // zeros, and columns outside the advance are dropped. With an advance of 6, a box starting at x0
  // = 1 and 6 wide fills columns 1 to 5, and its last column, 6, is left out.
  std::vector<int> Columns(int code, int advance) const {
    std::vector<int> columns(advance, 0);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&font_, code, scale_, scale_, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return columns;
    std::vector<unsigned char> coverage(w * h);
    stbtt_MakeCodepointBitmap(&font_, coverage.data(), w, h, w, scale_, scale_, code);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // x0 is the box's offset from the pen and may be negative, so a column can fall left of
        // the pen.
        int column = x0 + x;
        if (column >= 0 && column < advance)
          columns[column] = std::max<int>(columns[column], FontSheet::Ink(coverage[y * w + x]));
      }
    }
    return columns;
  }

 private:
  std::vector<unsigned char> file_;
  stbtt_fontinfo font_;
  float scale_ = 0.0f;
};

// Every glyph drawn alone, black on white, at a whole pixel: each column
// right of the pen shows the ink the font gives that column, none shifted
// by a column or cut, so words keep the font's own spacing.
TEST_F(GuiPixels, EveryGlyphShowsTheFontsInkAtItsPlaceFromThePen) {
  FontInk ink;
  ASSERT_TRUE(ink.Load(TESSARY_GUI_FONT));
  // These are the 94 printable characters after the space. At 12 to a row in cells of 20 pixels
  // they take 8 rows, the last pen standing at (184, 144), so the grid fits the 256-pixel frame.
  const int first = '!', last = '~', perRow = 12;
  for (int code = first; code <= last; ++code) {
    int i = code - first;
    Place(&root, new CharacterWidget(static_cast<char>(code)), 4.0f + i % perRow * 20, 4.0f + i / perRow * 20,
          20, 20);
  }
  std::vector<uint32_t> pixels = Frame(kWhite);
  int wrongGlyphs = 0;
  for (int code = first; code <= last; ++code) {
    int i = code - first, penX = 4 + i % perRow * 20, penY = 4 + i / perRow * 20;
    // The advance comes from the loaded skin's font while the ink comes from the font file, so the
    // test ties the two together.
    int advance = root.skin.font.widths[root.skin.font.GlyphOf(static_cast<char>(code))];
    std::vector<int> want = ink.Columns(code, advance);
    std::string shown;
    bool wrong = false;
    // Two extra columns on each side must be blank, which catches a glyph that is shifted or
    // spills over. The cells are wide enough only while an advance plus these two columns stays
    // under 20.
    for (int column = -2; column < advance + 2; ++column) {
      // Black on white makes 255 minus the blue channel the amount of ink; the largest value over
      // 16 rows matches the maximum that Columns takes.
      int darkest = 0;
      for (int y = penY; y < penY + 16; ++y)
        darkest = std::max<int>(darkest, 255 - (At(pixels, penX + column, y) & 0xFF));
      int expected = column >= 0 && column < advance ? want[column] : 0;
      wrong = wrong || std::abs(darkest - expected) > 12;
      shown += " " + std::to_string(darkest) + "/" + std::to_string(expected);
    }
    // Only the first five wrong glyphs are printed, each with its shown/font pairs by column, but
    // all are counted.
    if (wrong && ++wrongGlyphs <= 5)
      ADD_FAILURE() << "'" << static_cast<char>(code) << "' shown/font:" << shown;
  }
  EXPECT_EQ(wrongGlyphs, 0);
}

// Starts from the bare device, since the SetUp of GuiPixels insists on a loaded skin texture.
class GuiPixelsUntextured : public test::GuiDevice {};

TEST_F(GuiPixelsUntextured, ElementsDrawAsFlatQuadsInTheirColour) {
  std::string skin = test::ReadFile("Data/GUI/Skin.xml");
  size_t at = skin.find("Skin.png");
  ASSERT_NE(at, std::string::npos);
  std::string path = test::TempFolder() + "/Untextured.xml";
  // The changed skin goes to a temporary folder, so the shipped file stays as it is. The 8 is the
  // length of the replaced name.
  test::WriteFile(path, skin.replace(at, 8, "Lost.png"));
  GuiRoot root;
  root.Init(path.c_str());
  // A negative index means that no texture was loaded, which is the condition under test.
  ASSERT_LT(root.skin.skinTexture.index, 0);
  ElementWidget* swatch = new ElementWidget("EditBox", "EditBox_SelText", 0xFF20C040);
  Place(&root, swatch, 50, 60, 40, 30);
  BeginFrame(0xFF000000);
  root.Render();
  std::vector<uint32_t> pixels = EndFrame();
  int wrong = 0;
  for (int py = 0; py < 256; ++py) {
    for (int px = 0; px < 256; ++px) {
      bool inside = px >= 50 && px < 90 && py >= 60 && py < 90;
      uint32_t want = inside ? 0x20C040 : 0x000000;
      // Alpha is masked off, and the colour must match exactly, with no tolerance: no texture
      // takes part.
      if ((pixels[py * 256 + px] & 0xFFFFFF) != want) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(GuiPixels, RenderSetsTheGuiStatesAndLeavesItsOwn) {
  FilterProbe* probe = Place(&root, new FilterProbe(), 0, 0, 10, 10);
  // Frame isn't used here because the states must be read after Render and before EndFrame, while
  // they are still as the root left them.
  BeginFrame(kGrey);
  root.Render();
  EXPECT_EQ(probe->magnify, static_cast<DWORD>(D3DTEXF_POINT));
  EXPECT_EQ(probe->mip, static_cast<DWORD>(D3DTEXF_POINT));
  struct State {
    D3DRENDERSTATETYPE state;
    DWORD value;
  };
  const State after[] = {
      {D3DRS_ALPHAREF, 0},   {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_ONE},
      {D3DRS_ZENABLE, TRUE}, {D3DRS_ALPHABLENDENABLE, FALSE},     {D3DRS_ALPHATESTENABLE, FALSE}};
  for (const State& s : after) {
    // A value no listed state expects, so a call that fills in nothing shows up as a failure.
    DWORD value = 12345;
    g_RenderDevice.GetRenderState(s.state, &value);
    EXPECT_EQ(value, s.value) << s.state;
  }
  const D3DSAMPLERSTATETYPE filters[] = {D3DSAMP_MINFILTER, D3DSAMP_MIPFILTER, D3DSAMP_MAGFILTER};
  for (D3DSAMPLERSTATETYPE filter : filters) {
    DWORD value = 0;
    Device()->GetSamplerState(0, filter, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR)) << filter;
  }
  EndFrame();
}

}  // namespace
