/*
 * Checks how skin elements become quads, in two layers. Element drawing is tested without a
 * device, with a skin that records each sprite call, so only the division into pieces matters.
 * Sprite and image drawing then runs on a device, and the quad is read back from the skin's vertex
 * buffer to check position, clipping, texture range and colours. The last test measures a drawn
 * text in the presented frame against the width the skin reports for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gui/GuiSkin.h"
#include "tests/gui/GuiDevice.h"

namespace {

using test::PixelQuad;

// Records the pieces an element is drawn in instead of drawing them; each
// sprite is known by its u1, which the cases set to its index.
class RecordingSkin : public GuiSkin {
 public:
  struct Piece {
    float x, y, w, h;
    int sprite;
    // Exact comparison works because the sizes in the cases are small whole numbers, which floats
    // hold without rounding.
    bool operator==(const Piece& o) const {
      return x == o.x && y == o.y && w == o.w && h == o.h && sprite == o.sprite;
    }
  };
  // Takes the place of the real drawing because DrawElement makes its calls through this virtual
  // method; clip, colour and depth are not recorded.
  void DrawSprite(const GuiRect& clip, const GuiRect& target, D3DCOLOR colour, SkinSprite sprite,
                  float z) override {
    pieces.push_back(Piece{target.x, target.y, target.w, target.h, static_cast<int>(sprite.u1)});
  }
  std::vector<Piece> pieces;
};

// Builds an element from sprite sizes alone. The four numbers inset it from the left, top, right
// and bottom of the target: 1, 2, 3, 4 turn 10, 20, 100, 50 into 11, 22, 96, 44.
SkinElement Element(int type, std::vector<std::pair<float, float>> sizes, float x1 = 0, float y1 = 0,
                    float x2 = 0, float y2 = 0) {
  SkinElement element;
  element.drawType = type;
  element.x1 = x1;
  element.y1 = y1;
  element.x2 = x2;
  element.y2 = y2;
  for (size_t i = 0; i < sizes.size(); ++i) {
    // The sprite's index goes into u1, where RecordingSkin reads it back.
    element.sprites.push_back(SkinSprite{sizes[i].first, sizes[i].second, static_cast<float>(i), 0, 0, 0});
  }
  return element;
}

TEST(GuiSkinPieces, EachDrawTypeCoversTheTargetWithItsPieces) {
  using P = RecordingSkin::Piece;
  // The end pieces keep their widths and the middle takes the rest: 100 - 6 - 5 = 89, whatever its
  // own width of 4. In a target only 8 wide the rest is 8 - 6 - 5 = -3, and the last piece still
  // ends at the right edge.
  const std::vector<std::pair<float, float>> line = {{6, 10}, {4, 12}, {5, 14}};
  const std::vector<std::pair<float, float>> column = {{10, 6}, {12, 4}, {14, 5}};
  // All eight sizes differ, so each edge shows which corners it was fitted between: the top is 100
  // - 4 - 7 = 89 wide, the bottom 100 - 3 - 6 = 91, the left 50 - 5 - 4 = 41 high and the right 50
  // - 3 - 8 = 39.
  const std::vector<std::pair<float, float>> frame = {{4, 5}, {2, 6}, {7, 3}, {8, 2},
                                                      {9, 2}, {3, 4}, {2, 7}, {6, 8}};
  struct Case {
    const char* what;
    SkinElement element;
    GuiRect target, clip;
    std::vector<P> pieces;
  };
  const GuiRect target{10, 20, 100, 50}, all{0, 0, 1000, 1000};
  const Case cases[] = {
      {"Single", Element(kDrawSingle, {{8, 8}}), target, all, {{10, 20, 100, 50, 0}}},
      {"Single inset by its offsets",
       Element(kDrawSingle, {{8, 8}}, 1, 2, 3, 4),
       target,
       all,
       {{11, 22, 96, 44, 0}}},
      {"LineH",
       Element(kDrawLineH, line),
       target,
       all,
       {{10, 20, 6, 10, 0}, {16, 20, 89, 12, 1}, {105, 20, 5, 14, 2}}},
      {"LineResizeH",
       Element(kDrawLineResizeH, line),
       target,
       all,
       {{10, 20, 6, 50, 0}, {16, 20, 89, 50, 1}, {105, 20, 5, 50, 2}}},
      {"LineV",
       Element(kDrawLineV, column),
       target,
       all,
       {{10, 20, 10, 6, 0}, {10, 26, 12, 39, 1}, {10, 65, 14, 5, 2}}},
      {"LineResizeV",
       Element(kDrawLineResizeV, column),
       target,
       all,
       {{10, 20, 100, 6, 0}, {10, 26, 100, 39, 1}, {10, 65, 100, 5, 2}}},
      {"Border: corners whole, edges stretched, no centre",
       Element(kDrawBorder, frame),
       target,
       all,
       {{10, 20, 4, 5, 0},
        {14, 20, 89, 6, 1},
        {103, 20, 7, 3, 2},
        {10, 25, 8, 41, 3},
        {101, 23, 9, 39, 4},
        {10, 66, 3, 4, 5},
        {13, 63, 91, 7, 6},
        {104, 62, 6, 8, 7}}},
      {"a LineH narrower than its caps has a middle of negative width",
       Element(kDrawLineH, line),
       GuiRect{10, 20, 8, 50},
       all,
       {{10, 20, 6, 10, 0}, {16, 20, -3, 12, 1}, {13, 20, 5, 14, 2}}},
      {"an invalid element", Element(kDrawInvalid, {{8, 8}}), target, all, {}},
      {"a Border short of sprites", Element(kDrawBorder, {{4, 4}, {4, 4}}), target, all, {}},
      {"a target right of the clip", Element(kDrawSingle, {{8, 8}}), target, GuiRect{0, 0, 9, 100}, {}},
      {"a target below the clip", Element(kDrawSingle, {{8, 8}}), target, GuiRect{0, 0, 100, 19}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new skin for each case, so the list of pieces starts empty.
    RecordingSkin skin;
    skin.DrawElement(&c.element, c.clip, c.target, 0xFFFFFFFF, 0.75f);
    EXPECT_EQ(skin.pieces, c.pieces);
  }
  RecordingSkin skin;
  skin.DrawElement(nullptr, all, target, 0xFFFFFFFF, 0.75f);
  EXPECT_TRUE(skin.pieces.empty());
}

class GuiSkinDraw : public test::GuiDevice {
 protected:
  void SetUp() override {
    GuiDevice::SetUp();
    skin.Load("no skin here.xml");
    // Set after Load, which without a skin file leaves the skin in virtual units.
    skin.metricsMode = GuiSkin::PixelMetrics;
  }

  // Reads the first quad of the buffer, so it shows the latest draw only because each single draw
  // writes its quad there.
  PixelQuad Drawn() { return ReadQuads(skin.quadBuffer, 0, 1, false)[0]; }

  GuiSkin skin;
};

void ExpectQuad(const PixelQuad& q, float x, float y, float w, float h, float u1, float v1, float u2,
                float v2) {
  EXPECT_NEAR(q.x, x, 1e-3);
  EXPECT_NEAR(q.y, y, 1e-3);
  EXPECT_NEAR(q.w, w, 1e-3);
  EXPECT_NEAR(q.h, h, 1e-3);
  // Texture coordinates get a tighter tolerance than positions, since their whole range is only 0
  // to 1.
  EXPECT_NEAR(q.u1, u1, 1e-5);
  EXPECT_NEAR(q.v1, v1, 1e-5);
  EXPECT_NEAR(q.u2, u2, 1e-5);
  EXPECT_NEAR(q.v2, v2, 1e-5);
}

TEST_F(GuiSkinDraw, StretchedSpritesGrowToAnEvenWidth) {
  struct Case {
    float targetW, targetH, spriteW, spriteH;
    float drawnW, drawnH;
  };
  // A stretched side whose whole part is odd grows by one: 37 becomes 38 and 37.5 becomes 38.5,
  // while 36 stays. A width of 37 from a sprite 37 wide isn't stretched and stays odd. Height
  // follows the same rule, 11 becoming 12.
  const Case cases[] = {
      {37, 10, 20, 10, 38, 10}, {36, 10, 20, 10, 36, 10},       {37, 10, 37, 10, 37, 10},
      {20, 11, 20, 10, 20, 12}, {37.5f, 10, 20, 10, 38.5f, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.targetW);
    skin.DrawSprite(GuiRect{0, 0, 256, 256}, GuiRect{10, 10, c.targetW, c.targetH}, 0xFFFFFFFF,
                    SkinSprite{c.spriteW, c.spriteH, 0, 0, 1, 1}, 0.75f);
    PixelQuad q = Drawn();
    EXPECT_NEAR(q.w, c.drawnW, 1e-3);
    EXPECT_NEAR(q.h, c.drawnH, 1e-3);
  }
}

TEST_F(GuiSkinDraw, ClippingCutsTheTextureRangeInProportion) {
  // The texture range is 0.5 wide and 0.25 high. Cutting the left half moves u1 to 0.25 + 0.5 *
  // 0.5 = 0.5, and cutting 10 of the 50 rows at the top moves v1 to 0.2 * 0.25 = 0.05.
  const SkinSprite sprite{256, 128, 0.25f, 0.0f, 0.75f, 0.25f};
  const GuiRect target{0, 0, 100, 50};
  struct Case {
    const char* what;
    GuiRect clip;
    bool drawn;
    float x, y, w, h, u1, v1, u2, v2;
  };
  const Case cases[] = {
      {"inside", {0, 0, 200, 200}, true, 0, 0, 100, 50, 0.25f, 0, 0.75f, 0.25f},
      {"the left half cut away", {50, 0, 200, 200}, true, 50, 0, 50, 50, 0.5f, 0, 0.75f, 0.25f},
      {"cut on both sides", {25, 0, 50, 200}, true, 25, 0, 50, 50, 0.375f, 0, 0.625f, 0.25f},
      {"the top cut", {0, 10, 200, 200}, true, 0, 10, 100, 40, 0.25f, 0.05f, 0.75f, 0.25f},
      {"the bottom cut", {0, 0, 200, 25}, true, 0, 0, 100, 25, 0.25f, 0, 0.75f, 0.125f},
      {"wholly left of the clip", {150, 0, 50, 200}, false, 0, 0, 0, 0, 0, 0, 0, 0},
      {"wholly above the clip", {0, 60, 200, 50}, false, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Overwrites the quad left by the case before; a case that draws nothing is then recognised by
    // the mark of -1000 still in place.
    MarkBuffer(skin.quadBuffer, 4);
    skin.DrawSprite(c.clip, target, 0xFFFFFFFF, sprite, 0.75f);
    PixelQuad q = Drawn();
    if (!c.drawn) {
      EXPECT_EQ(q.x, -1000.0f);
      continue;
    }
    ExpectQuad(q, c.x, c.y, c.w, c.h, c.u1, c.v1, c.u2, c.v2);
  }
}

TEST_F(GuiSkinDraw, ImagesShowTheirInnerRangeAndCornerColours) {
  TextureHandle none;
  skin.DrawImage(GuiRect{50, 0, 200, 200}, GuiRect{0, 0, 100, 50}, 0xFF102030, none, 0.75f);
  // Half the width is cut away, and the cut counts for 0.98 of its share: 0.5 * 0.98 = 0.49 is
  // added to the left end of the range. In the region below, 0.2 grows by 0.5 * 0.4 * 0.98 to
  // 0.396.
  ExpectQuad(Drawn(), 50, 0, 50, 50, 0.0055f + 0.49f, 0.0055f, 0.9955f, 0.9955f);
  skin.DrawImageRegion(GuiRect{50, 0, 200, 200}, GuiRect{0, 0, 100, 50}, 0xFF000001, 0xFF000002, 0xFF000003,
                       0xFF000004, none, 0.2f, 0.0f, 0.6f, 1.0f, 0.75f);
  ExpectQuad(Drawn(), 50, 0, 50, 50, 0.2f + 0.5f * 0.4f * 0.98f, 0, 0.6f, 1);
  const ScreenVertex* v = static_cast<const ScreenVertex*>(g_BufferManager.LockVertexBuffer(skin.quadBuffer));
  ASSERT_NE(v, nullptr);
  // The four colours don't follow the order of the arguments: vertices 0 to 3 hold the third,
  // first, fourth and second.
  EXPECT_EQ(v[0].colour, 0xFF000003u);
  EXPECT_EQ(v[1].colour, 0xFF000001u);
  EXPECT_EQ(v[2].colour, 0xFF000004u);
  EXPECT_EQ(v[3].colour, 0xFF000002u);
  g_BufferManager.UnlockVertexBuffer(skin.quadBuffer);
}

TEST_F(GuiSkinDraw, VirtualUnitsAreTheScreenAs1024By768) {
  skin.metricsMode = GuiSkin::VirtualMetrics;
  skin.DrawSprite(GuiRect{0, 0, 1024, 768}, GuiRect{512, 384, 256, 192}, 0xFFFFFFFF,
                  SkinSprite{256, 192, 0, 0, 1, 1}, 0.75f);
  // On the 256-pixel target 512 of 1024 and 384 of 768 both become 128, and a quarter of each side
  // becomes 64.
  ExpectQuad(Drawn(), 128, 128, 64, 64, 0, 0, 1, 1);
}

// On a screen wider than it is high, a text's measured width in GUI units
// ends where its ink does, so highlights and carets sized by it cover it.
class GuiTextWidth : public test::GuiDevice {
 protected:
  // Starts its own device size in place of the square one, because a mix-up of width and height
  // wouldn't show on a square screen.
  void SetUp() override { StartGui(1024, 768); }
};

TEST_F(GuiTextWidth, TheMeasuredWidthEndsWithTheInk) {
  GuiSkin skin;
  ASSERT_TRUE(skin.Load("Data/GUI/Skin.xml"));
  ASSERT_EQ(skin.metricsMode, GuiSkin::PixelMetrics);
  const char* text = "DemoTerrain MMMM";
  BeginFrame(0xFFFFFFFF);
  skin.DrawText(text, GuiRect{0, 0, 1024, 768}, 10, 10, 16, 0xFF000000, false, 0.5f);
  std::vector<uint32_t> pixels = EndFrame();
  int lastInk = -1;
  // Covers the 16 rows of the font size from the text's top at 10.
  for (int y = 10; y < 26; ++y) {
    for (int x = 0; x < 1024; ++x) {
      // Only pixels darker than half count as ink, so a faint smoothed edge doesn't move the end.
      if ((pixels[y * 1024 + x] & 0xFF) < 128) lastInk = std::max(lastInk, x);
    }
  }
  ASSERT_GT(lastInk, 10);
  // lastInk is the last dark column itself, so the ink ends at lastInk + 1; the text starts at 10,
  // and three pixels of slack allow for the space after the last glyph.
  EXPECT_NEAR(10 + skin.TextWidth(text, 16), lastInk + 1, 3.0);
}

}  // namespace
