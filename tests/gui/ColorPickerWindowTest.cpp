// The colour picker: its colour conversions, its drags and fields driven by
// scripted input through the root, and one frame of it on the device.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "gui/ColorPickerWindow.h"
#include "gui/EditBox.h"
#include "gui/GuiListener.h"
#include "tests/gui/GuiDevice.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Keys;
using test::Move;
using test::Press;
using test::Release;
using test::Step;

// Conversions and drags go through float arithmetic, so results are compared within this
// tolerance. Values that must be the very same float, such as the caller's copy of a channel, are
// compared exactly instead.
const float kNear = 1e-5f;

// Hue, saturation and lightness all run from 0 to 1, hue being a fraction of a full turn: red 0,
// green a third, blue two thirds. Greys have no hue of their own, and the table fixes theirs at
// 0.5 with saturation 0.
TEST(ColorPickerColours, RgbConvertsToHslAndBack) {
  struct Case {
    const char* what;
    float red, green, blue;
    float hue, saturation, lightness;
  };
  // The mixed colours show the formula. For 0.2, 0.4, 0.6 the largest and smallest sum to 0.8 and
  // differ by 0.4, so lightness is 0.8 / 2 = 0.4, saturation 0.4 / 0.8 = 0.5, and hue (red -
  // green) / (6 * 0.4) + 2/3. In the pink, lightness is above a half, so saturation divides by 2 -
  // 1.2 instead: 0.6 / 0.8 = 0.75. Its hue comes out negative and gains 1 to stay in range.
  const Case cases[] = {
      {"pure red", 1, 0, 0, 0, 1, 0.5f},
      {"pure green", 0, 1, 0, 1.0f / 3, 1, 0.5f},
      {"pure blue", 0, 0, 1, 2.0f / 3, 1, 0.5f},
      {"yellow", 1, 1, 0, 1.0f / 6, 1, 0.5f},
      {"cyan", 0, 1, 1, 0.5f, 1, 0.5f},
      {"magenta", 1, 0, 1, 5.0f / 6, 1, 0.5f},
      {"black", 0, 0, 0, 0.5f, 0, 0},
      {"a dark grey", 0.25f, 0.25f, 0.25f, 0.5f, 0, 0.25f},
      {"a light grey", 0.8f, 0.8f, 0.8f, 0.5f, 0, 0.8f},
      {"white", 1, 1, 1, 0.5f, 0, 1},
      {"a dark blue-green: blue largest", 0.2f, 0.4f, 0.6f, 0.2f / -2.4f + 2.0f / 3, 0.5f, 0.4f},
      {"a pink: red largest with green below blue wraps round", 0.9f, 0.3f, 0.5f, 1 - 0.2f / 3.6f, 0.75f,
       0.6f},
      {"an olive: green largest", 0.5f, 0.8f, 0.1f, -0.4f / 4.2f + 1.0f / 3, 0.7f / 0.9f, 0.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColorPickerWindow picker;
    picker.Red = c.red;
    picker.Green = c.green;
    picker.Blue = c.blue;
    picker.RgbToHsl();
    EXPECT_NEAR(picker.Hue, c.hue, kNear);
    EXPECT_NEAR(picker.Saturation, c.saturation, kNear);
    EXPECT_NEAR(picker.Lightness, c.lightness, kNear);
    // The channels are read again after the call, because RgbToHsl must leave them at the colour
    // that was put in.
    EXPECT_NEAR(picker.Red, c.red, kNear);
    EXPECT_NEAR(picker.Green, c.green, kNear);
    EXPECT_NEAR(picker.Blue, c.blue, kNear);
  }
  // Every colour of a grid comes back from its hue, saturation and lightness.
  for (int r = 0; r <= 10; ++r) {
    // Eleven steps a channel give 1331 colours, among them the greys and the ties for largest
    // channel, where the choice of hue formula changes. ASSERT ends the test at the first bad
    // colour instead of reporting hundreds.
    for (int g = 0; g <= 10; ++g) {
      for (int b = 0; b <= 10; ++b) {
        ColorPickerWindow picker;
        picker.Red = r / 10.0f;
        picker.Green = g / 10.0f;
        picker.Blue = b / 10.0f;
        picker.RgbToHsl();
        ASSERT_GE(picker.Hue, 0.0f);
        ASSERT_LE(picker.Hue, 1.0f);
        ASSERT_NEAR(picker.Red, r / 10.0f, kNear) << r << " " << g << " " << b;
        ASSERT_NEAR(picker.Green, g / 10.0f, kNear) << r << " " << g << " " << b;
        ASSERT_NEAR(picker.Blue, b / 10.0f, kNear) << r << " " << g << " " << b;
      }
    }
  }
}

// The picker opened on a caller's colour, centred on the 1024 x 768 screen,
// with its parts' absolute places taken from a first opening.
class PickerScript : public test::WidgetScript {
 protected:
  // The device's back buffer size is global and decides where the picker is centred, so it is
  // saved before being overwritten and put back in TearDown. A failed assertion here skips the
  // test body, but TearDown still runs and restores it.
  void SetUp() override {
    WidgetScript::SetUp();
    savedBackBuffer[0] = g_RenderDevice.presentParameters.BackBufferWidth;
    savedBackBuffer[1] = g_RenderDevice.presentParameters.BackBufferHeight;
    g_RenderDevice.presentParameters.BackBufferWidth = 1024;
    g_RenderDevice.presentParameters.BackBufferHeight = 768;
    Open();
    picker = Picker();
    ASSERT_NE(picker, nullptr);
    // These places stay valid for later openings, because the picker is centred on the same screen
    // size each time. That lets a test build its steps from them before Run opens a new picker.
    picker->GetAbsPos(windowX, windowY);
    BaseWidget* palette = root.FindWidget("IDD_CPKR_PALLETE");
    palette->GetAbsPos(paletteX, paletteY);
    // The bars are not looked up as widgets; their top left corner is worked out from the client
    // area, 280 across and 10 down. The lightness bar starts at barX, and presses meant for the
    // alpha bar land 48 to the right of it.
    barX = windowX + picker->marginLeft + 280;
    barY = windowY + picker->marginTop + 10;
  }
  void TearDown() override {
    g_RenderDevice.presentParameters.BackBufferWidth = savedBackBuffer[0];
    g_RenderDevice.presentParameters.BackBufferHeight = savedBackBuffer[1];
    WidgetScript::TearDown();
  }

  // The colour is reset first because the previous script may have changed it through the open
  // picker. DeleteAll then clears the old widgets, so pointers taken before this call must not be
  // used after it.
  void Open() {
    colour[0] = 0.2f, colour[1] = 0.6f, colour[2] = 0.4f, colour[3] = 0.8f;
    root.DeleteAll();
    root.CreateDialogs();
    root.OpenColorPicker(colour[0], colour[1], colour[2], colour[3]);
  }
  void Run(const std::vector<Step>& steps) {
    RunScript([this] { Open(); }, steps);
    // Open has replaced the widgets, so the picker is looked up again before a test reads it.
    picker = Picker();
  }
  // The cast is unchecked and relies on the id belonging to a ColorPickerWindow. A missing widget
  // gives null, which SetUp asserts against.
  ColorPickerWindow* Picker() { return static_cast<ColorPickerWindow*>(root.FindWidget("IDD_ColorPicker")); }
  // The centre of a part of the picker.
  void Centre(const char* partId, float& px, float& py) {
    // The part must exist, as there is no null check. px and py are outputs: GetAbsPos fills them
    // with the corner, then half the size is added.
    BaseWidget* part = root.FindWidget(partId);
    part->GetAbsPos(px, py);
    px += part->GetWidth() / 2;
    py += part->GetHeight() / 2;
  }

  // OpenColorPicker is given these floats and the tests expect the picker to write to them while
  // it is open, so they are members that outlast a script.
  float colour[4] = {};
  ColorPickerWindow* picker = nullptr;
  float windowX = 0, windowY = 0, paletteX = 0, paletteY = 0, barX = 0, barY = 0;
  uint32_t savedBackBuffer[2] = {};
};

TEST_F(PickerScript, OpeningCentresTheModalPickerOnTheCallersColour) {
  EXPECT_EQ(root.modalMode, GuiRoot::ColorPickerOpen);
  EXPECT_TRUE(picker->IsVisible());
  EXPECT_TRUE(picker->IsModal());
  EXPECT_EQ(root.capture, picker);
  // For the 460 x 333 picker this is 282 across and 217.5 down; the half pixel is kept, not
  // rounded.
  EXPECT_EQ(windowX, (1024 - 460) / 2.0f);
  EXPECT_EQ(windowY, (768 - 333) / 2.0f);
  EXPECT_STREQ(picker->GetTypeName(), "Window");
  EXPECT_NEAR(picker->Red, 0.2f, kNear);
  EXPECT_NEAR(picker->Lightness, 0.4f, kNear);
  // The point lies far outside the picker, yet counts as over the GUI, because a modal dialog
  // claims the whole screen. The Ok and Cancel test checks that this ends on closing.
  EXPECT_TRUE(root.IsMouseOverGui(0, 0));
}

// Drags on the palette and the bars, kept to what they started on, then a
// release that ends the drag.
TEST_F(PickerScript, DragsSetTheColourAndStopAtTheEdges) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    float hue, saturation, lightness, alpha;
  };
  // These are what the opening colour 0.2, 0.6, 0.4 converts to: lightness (0.6 + 0.2) / 2 = 0.4,
  // saturation 0.4 / 0.8 = 0.5, and with green largest a hue of (0.4 - 0.2) / (6 * 0.4) + 1/3. A
  // drag must leave the values it does not control at these.
  const float kStart = 0.4f, kHue = 0.2f / 2.4f + 1.0f / 3, kSaturation = 0.5f, kAlpha = 0.8f;
  // Palette and bars are 256 long, and the vertical ones count from the bottom. A palette press at
  // 64, 192 gives hue 64 / 256 = 0.25 and saturation 1 - 192 / 256 = 0.25; 64 down the lightness
  // bar gives 0.75. Positions past an end are clamped, and a drag that leaves its bar sideways
  // still moves that bar's value.
  const Case cases[] = {
      {"a press on the palette picks hue across and saturation down",
       {Press(paletteX + 64, paletteY + 192)},
       0.25f,
       0.25f,
       kStart,
       kAlpha},
      {"dragging beyond the palette's top left keeps the pointer on its corner",
       {Press(paletteX + 64, paletteY + 192), Move(paletteX - 50, paletteY - 80)},
       0,
       1,
       kStart,
       kAlpha},
      {"and beyond its bottom right on that corner",
       {Press(paletteX + 64, paletteY + 192), Move(paletteX + 400, paletteY + 300)},
       1,
       0,
       kStart,
       kAlpha},
      {"a press on the lightness bar or its arrow sets the lightness",
       {Press(barX + 24, barY + 64)},
       kHue,
       kSaturation,
       0.75f,
       kAlpha},
      {"dragging above the lightness bar stops at 1",
       {Press(barX + 8, barY + 64), Move(barX + 8, barY - 99)},
       kHue,
       kSaturation,
       1,
       kAlpha},
      {"and below it at 0",
       {Press(barX + 8, barY + 64), Move(barX - 60, barY + 999)},
       kHue,
       kSaturation,
       0,
       kAlpha},
      {"a press on the alpha bar sets the alpha, above it 1",
       {Press(barX + 48, barY + 192), Move(barX + 48, barY - 5)},
       kHue,
       kSaturation,
       kStart,
       1},
      {"below the alpha bar 0",
       {Press(barX + 48, barY + 192), Move(barX + 48, barY + 300)},
       kHue,
       kSaturation,
       kStart,
       0},
      {"after the release moves change nothing",
       {Press(barX + 48, barY + 192), Release(barX + 48, barY + 192), Move(barX + 48, barY)},
       kHue,
       kSaturation,
       kStart,
       0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.steps);
    EXPECT_NEAR(picker->Hue, c.hue, kNear);
    EXPECT_NEAR(picker->Saturation, c.saturation, kNear);
    EXPECT_NEAR(picker->Lightness, c.lightness, kNear);
    EXPECT_NEAR(picker->Alpha, c.alpha, kNear);
    // A second picker that is never opened serves as a calculator, turning the expected hue,
    // saturation and lightness into the channels the dragged picker should hold.
    ColorPickerWindow expected;
    expected.Hue = c.hue;
    expected.Saturation = c.saturation;
    expected.Lightness = c.lightness;
    expected.HslToRgb();
    EXPECT_NEAR(picker->Red, expected.Red, kNear);
    EXPECT_NEAR(picker->Blue, expected.Blue, kNear);
    // The caller's values follow live; the parts show the colour.
    EXPECT_EQ(colour[0], picker->Red);
    EXPECT_EQ(colour[3], picker->Alpha);
    BaseWidget* pointer = root.FindWidget("IDD_CPKR_POINTER");
    // The palette starts 10 into the client area and the pointer sits 8 back from the chosen spot.
    // Hue 0.25 puts it at 10 + 64 - 8 = 66. The tolerance is wider than kNear because these are
    // pixels, where an error in the hue is multiplied by 256.
    EXPECT_NEAR(pointer->GetX(), 10 + c.hue * 256 - 8, 1e-3);
    EXPECT_NEAR(pointer->GetY(), 10 + (1 - c.saturation) * 256 - 8, 1e-3);
    // Both arrows move down as their value falls: lightness 0.75 places the arrow at 64 + 2 = 66,
    // and 0 places it at 258.
    EXPECT_NEAR(root.FindWidget("IDD_CPKR_COLORARROW")->GetY(), (1 - c.lightness) * 256 + 2, 1e-3);
    EXPECT_NEAR(root.FindWidget("IDD_CPKR_ALPHAARROW")->GetY(), (1 - c.alpha) * 256 + 2, 1e-3);
    EXPECT_EQ(root.FindWidget("IDD_CPKR_COLOR")->GetColor().g, picker->Green);
  }
}

TEST_F(PickerScript, APressElsewhereDragsThePickerByItsTitleBar) {
  // Four pixels below the window's top edge is above the client area, so the press meets neither
  // the palette, a bar nor a field.
  float titleX = windowX + 100, titleY = windowY + 4;
  Run({Press(titleX, titleY), Move(titleX + 40, titleY + 25), Release(titleX + 40, titleY + 25),
       Move(titleX + 90, titleY + 90)});
  // The window moves by the pointer's travel while the button is down, 40 and 25. The later move
  // to 90, 90 comes after the release and must not count.
  EXPECT_EQ(picker->GetX(), windowX + 40);
  EXPECT_EQ(picker->GetY(), windowY + 25);
  EXPECT_EQ(picker->DragMode, ColorPickerWindow::kNoDrag);
  EXPECT_NEAR(picker->Lightness, 0.4f, kNear);
  // Letting go ends the drag but not the capture, which the modal picker holds until it closes.
  EXPECT_EQ(root.capture, picker);
}

// Enter in a field takes its number, kept to 0..255, as that channel; the
// hue, saturation and lightness follow and the caller sees it at once.
TEST_F(PickerScript, EnterInAFieldTakesItsNumber) {
  struct Case {
    const char* field;
    std::string typed;
    int channel;
    float value;
  };
  // A number is divided by 255 after clamping: 999 becomes 255 and then 1, and -7 becomes 0.
  const Case cases[] = {
      {"IDD_CPKR_R", "128", 0, 128 / 255.0f},
      {"IDD_CPKR_G", "999", 1, 1},
      {"IDD_CPKR_B", "-7", 2, 0},
      {"IDD_CPKR_A", "64", 3, 64 / 255.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    float fx = 0, fy = 0;
    Centre(c.field, fx, fy);
    SDL_Scancode back = SDL_SCANCODE_BACKSPACE;
    // The press puts the caret at the end of the field. A channel shows at most three digits, so
    // four Backspaces empty it with one to spare, and the typed number then stands alone. Enter
    // must report the field's id with code 5.
    Run(test::Then({{Press(fx, fy), Release(fx, fy), Keys({back}), Keys({back}), Keys({back}), Keys({back})},
                    test::Type(c.typed),
                    {Keys({SDL_SCANCODE_RETURN}, {std::string(c.field) + ":5"})}}));
    const float channels[4] = {picker->Red, picker->Green, picker->Blue, picker->Alpha};
    const float opened[4] = {0.2f, 0.6f, 0.4f, 0.8f};
    EXPECT_EQ(channels[c.channel], c.value);
    for (int i = 0; i < 4; ++i) {
      if (i != c.channel) {
        // The other channels may shift by rounding, so they are compared loosely, while the
        // caller's copy below must equal the picker's exactly.
        EXPECT_NEAR(channels[i], opened[i], kNear) << i;
      }
      EXPECT_EQ(colour[i], channels[i]) << i;
    }
    ColorPickerWindow derived;
    derived.Red = picker->Red;
    derived.Green = picker->Green;
    derived.Blue = picker->Blue;
    derived.RgbToHsl();
    EXPECT_NEAR(picker->Hue, derived.Hue, kNear);
    EXPECT_NEAR(picker->Saturation, derived.Saturation, kNear);
    EXPECT_NEAR(picker->Lightness, derived.Lightness, kNear);
    EXPECT_FALSE(root.FindWidget(c.field)->IsFocused());
  }
}

// Ok keeps the colour the picker reached, Cancel puts back the opening one;
// both close it.
TEST_F(PickerScript, TheColourFollowsLiveOkKeepsItAndCancelRestoresIt) {
  // This is the colour that a press one pixel inside the palette's top left corner gives: hue 1 /
  // 256 and saturation 1 - 1 / 256, with the lightness still at the opening 0.4.
  ColorPickerWindow chosen;
  chosen.Hue = 1 / 256.0f;
  chosen.Saturation = 1 - 1 / 256.0f;
  chosen.Lightness = 0.4f;
  chosen.HslToRgb();
  struct Case {
    const char* button;
    float red, green, alpha;
  };
  const Case cases[] = {{"IDD_CPKR_OK", chosen.Red, chosen.Green, 0.5f},
                        {"IDD_CPKR_CANCEL", 0.2f, 0.6f, 0.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    float bx = 0, by = 0;
    // The button's place is needed before Run builds the new picker. It is read from the earlier
    // one, which still exists in the second round though closed, and stands in the same spot.
    Centre(c.button, bx, by);
    std::string button = c.button;
    Run({Press(paletteX + 1, paletteY + 1), Release(paletteX + 1, paletteY + 1), Press(barX + 48, barY + 128),
         Release(barX + 48, barY + 128), test::Do([&] {
           // This runs in the middle of the script, before either button is pressed, so it shows
           // that the caller already has the new colour even when Cancel is about to undo it.
           // Alpha is 1 - 128 / 256 = 0.5.
           EXPECT_NEAR(colour[0], chosen.Red, kNear);
           EXPECT_NEAR(colour[1], chosen.Green, kNear);
           EXPECT_EQ(colour[3], 0.5f);
         }),
         Press(bx, by, {button + ":1"}), Release(bx, by, {button + ":2"})});
    EXPECT_NEAR(colour[0], c.red, kNear);
    EXPECT_NEAR(colour[1], c.green, kNear);
    EXPECT_EQ(colour[3], c.alpha);
    EXPECT_EQ(root.modalMode, GuiRoot::NoModalDialog);
    // Closing hides the picker and does not delete it, which is why it can still be read here.
    EXPECT_FALSE(picker->IsVisible());
    EXPECT_FALSE(picker->IsModal());
    EXPECT_EQ(root.capture, nullptr);
    EXPECT_FALSE(root.IsMouseOverGui(0, 0));
  }
}

// The open dialogs on the device with the shipped skin.
class PickerPixels : public test::GuiDevice {
 protected:
  void SetUp() override {
    StartGui(1024, 768);
    root.Init("Data/GUI/Skin.xml");
    // The tests add up positions and margins as pixels, which holds only in this metrics mode.
    ASSERT_EQ(root.skin.metricsMode, GuiSkin::PixelMetrics);
  }
  void TearDown() override {
    // The widgets go first and the global listener, which outlives this fixture, loses its target.
    // The base class's teardown comes last.
    root.DeleteAll();
    g_GuiListener.target = nullptr;
    GuiDevice::TearDown();
  }

  // Draws the present state of root and returns its pixels. The frame is read after Present, so
  // two calls with a change of widgets between them give two pictures to compare.
  std::vector<uint32_t> Frame() {
    BeginFrame(0xFF000000);
    root.Render();
    g_RenderDevice.EndScene();
    g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
    return test::ReadPresentedFrame(Device(), 1024, 768);
  }

  GuiRoot root;
};

// Sums red, green and blue and ignores alpha, giving 0 to 765: 0xFF336699 gives 51 + 102 + 153 =
// 306.
int Brightness(uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); }

void ExpectColour(uint32_t pixel, int red, int green, int blue, const char* what) {
  // The samples near the bars' ends lie a row or so inside the gradient, where it has already
  // moved a step or two from pure white or black; the allowance of 5 covers that.
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), red, 5) << what;
  EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), green, 5) << what;
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), blue, 5) << what;
}

TEST_F(PickerPixels, TheBarsRunFromWhiteThroughTheColourToBlackUnderAnInkedTitle) {
  float red = 0.2f, green = 0.6f, blue = 0.4f, alpha = 1.0f;
  // A bare window of the picker's size, centred the same way, is drawn first. Subtracting it later
  // leaves what the picker adds to the title bar.
  root.AddWindow("plain", 0, 0, 460, 333);
  root.CenterOnScreenById("plain");
  std::vector<uint32_t> plain = Frame();
  root.DeleteAll();
  root.CreateDialogs();
  root.OpenColorPicker(red, green, blue, alpha);
  // The field gets the focus and a text that disagrees with the colour, whose green is 153.
  // Drawing a frame must not overwrite it.
  root.SetFocusedById("IDD_CPKR_G", true);
  root.SetTextById("IDD_CPKR_G", "12");
  std::vector<uint32_t> pixels = Frame();
  ColorPickerWindow* picker = static_cast<ColorPickerWindow*>(root.FindWidget("IDD_ColorPicker"));
  float x = 0, y = 0;
  picker->GetAbsPos(x, y);
  float barX = x + picker->marginLeft + 280, barY = y + picker->marginTop + 10;
  ExpectColour(At(pixels, barX + 8, barY + 1), 255, 255, 255, "lightness bar, top");
  // Halfway down, the bar shows the opening colour itself: 0.2, 0.6 and 0.4 times 255 are 51, 153
  // and 102.
  ExpectColour(At(pixels, barX + 8, barY + 128), 51, 153, 102, "lightness bar, middle");
  ExpectColour(At(pixels, barX + 8, barY + 254), 0, 0, 0, "lightness bar, bottom");
  ExpectColour(At(pixels, barX + 48, barY + 1), 255, 255, 255, "alpha bar, top");
  ExpectColour(At(pixels, barX + 48, barY + 254), 0, 0, 0, "alpha bar, bottom");
  // The title: pixels above the client area that a plain window does not
  // have, some of them the bar's blue through the title's edges.
  int inked = 0, titleBlue = 0;
  for (float row = y; row < y + picker->marginTop; ++row) {
    for (float column = x; column < x + 460; ++column) {
      uint32_t before = At(plain, column, row), after = At(pixels, column, row);
      if (before == after) continue;
      ++inked;
      // The 40 is added to red, not taken from blue, because the pixels are unsigned and a
      // negative difference would wrap to a huge number.
      if ((after & 0xFF) > ((after >> 16) & 0xFF) + 40) ++titleBlue;
    }
  }
  EXPECT_GT(inked, 50);
  EXPECT_GT(titleBlue, 10);
  // The field being edited keeps its text; the others show the colour.
  EXPECT_STREQ(root.GetTextById("IDD_CPKR_G"), "12");
  EXPECT_STREQ(root.GetTextById("IDD_CPKR_R"), "51");
  EXPECT_STREQ(root.GetTextById("IDD_CPKR_A"), "255");
}

// The titles of the two built-in dialogs against a plain window of the same
// size in the same place: the title is ink on the title bar only, lighter
// than the bar as a window's caption is, and centred over the dialog.
TEST_F(PickerPixels, TheTitleIsLightInkOnTheTitleBarCentredOverTheDialog) {
  // Half opaque: the alpha bar's arrow stands low in the client area.
  float colour[4] = {0.2f, 0.6f, 0.4f, 0.5f};
  char name[64] = "Lights";
  struct Case {
    const char* dialogId;
    std::function<void()> open;
  };
  // The lambdas hold references to colour and name, so both must outlive the loop that calls them.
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
    // The size and margin are copied out here because DeleteAll below removes the dialog before
    // the plain window is built from them.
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
        uint32_t before = At(plain, column, row), after = At(pixels, column, row);
        if (before == after) continue;
        // A changed pixel in the client area counts as spilt and is kept out of the other sums, so
        // it cannot shift the title's centre.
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
    // The mean column of the changed pixels should lie near the dialog's middle, for the picker
    // 282 + 230 = 512. With no ink the guard avoids dividing by zero, and the test fails on the
    // count above as well.
    EXPECT_NEAR(inked ? inkedX / inked : 0.0f, x + w / 2, 4.0f);
  }
}

}  // namespace
