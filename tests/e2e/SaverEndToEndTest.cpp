// The built screensaver on a private X server, watched as a user sees it:
// the pixels its window shows, the files it leaves and how it ends.
#include <gtest/gtest.h>
// Xlib defines None, which gtest also names: gtest first.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/system/System.h"
#include "tests/e2e/SaverProcess.h"
#include "tests/support/TestSupport.h"

namespace {

using std::chrono::milliseconds;
using test::WindowPixels;

const char kSaverTitle[] = "Vortane Tessary";
const milliseconds kStartLimit(90000);

int Brightness(uint32_t pixel) { return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF); }

// The share of pixels in the rectangle (fractions of the picture) that pass.
template <class Test>
double Share(const WindowPixels& pixels, double left, double top, double right, double bottom, Test test) {
  int passed = 0, all = 0;
  for (int y = int(top * pixels.height); y < int(bottom * pixels.height); ++y) {
    for (int x = int(left * pixels.width); x < int(right * pixels.width); ++x) {
      passed += test(pixels.At(x, y));
      ++all;
    }
  }
  return all ? double(passed) / all : 0.0;
}

// Pixels brighter than a dim grey.
double LitShare(const WindowPixels& pixels, double left, double top, double right, double bottom) {
  return Share(pixels, left, top, right, bottom, [](uint32_t pixel) { return Brightness(pixel) > 120; });
}

// The demo's column is red against what stands behind it in the middle.
double ColumnShare(const WindowPixels& pixels, double left, double top, double right, double bottom) {
  return Share(pixels, left, top, right, bottom,
               [](uint32_t pixel) { return int((pixel >> 16) & 0xFF) > int(pixel & 0xFF) + 30; });
}

// The share of pixels that differ clearly between two pictures of one size.
double ChangedShare(const WindowPixels& a, const WindowPixels& b) {
  if (a.width != b.width || a.height != b.height || a.argb.empty()) return 0.0;
  int changed = 0;
  for (size_t i = 0; i < a.argb.size(); ++i)
    changed += std::abs(Brightness(a.argb[i]) - Brightness(b.argb[i])) > 30;
  return double(changed) / a.argb.size();
}

// The demo's frame is sky blue along its top and not blue at its foot (the
// ground): a window that shows the whole frame shows both. Clouds and the
// sun can whiten one top corner for long, so one clearly blue corner counts.
bool ShowsWholeSky(const WindowPixels& pixels) {
  auto blueOverRed = [&](double fx, double fy) {
    uint32_t pixel = pixels.At(int(fx * pixels.width), int(fy * pixels.height));
    return int(pixel & 0xFF) - int((pixel >> 16) & 0xFF);
  };
  int top = std::max(blueOverRed(0.02, 0.03), blueOverRed(0.98, 0.03));
  return top > 60 && blueOverRed(0.02, 0.9) < 0;
}

// The clock's eight places at (0.7, 0.92), 0.037 x 0.048 each.
double ClockShare(const WindowPixels& pixels) { return LitShare(pixels, 0.7, 0.92, 0.996, 0.968); }

// A picture for a scene's backdrop: sky over the upper half, ground under
// it, and a white column over the middle fifth of the width.
const uint32_t kSky = 0x2020e0, kGround = 0xe02020, kColumn = 0xffffff;
const int kPatternWidth = 80, kPatternHeight = 60;

uint32_t PatternAt(double fx, double fy) {
  return fx > 0.4 && fx < 0.6 ? kColumn : fy < 0.5 ? kSky : kGround;
}

std::string PatternBitmap() {
  std::string bytes = "BM";
  auto put = [&](uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(char((value >> (8 * i)) & 0xFF));
  };
  const int stride = kPatternWidth * 3;
  put(54 + stride * kPatternHeight, 4), put(0, 4), put(54, 4), put(40, 4);
  put(kPatternWidth, 4), put(kPatternHeight, 4), put(1, 2), put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int y = kPatternHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kPatternWidth; ++x) {
      put(PatternAt((x + 0.5) / kPatternWidth, (y + 0.5) / kPatternHeight), 3);
    }
  }
  return bytes;
}

const char kPatternScene[] =
    "<Scene><SceneObjects><Node><Name val=\"Backdrop\"></Name><TreePath val=\"\"></TreePath>"
    "<Type val=\"Back2D\"></Type><Properties><ActiveOnStartUp val=\"1\"></ActiveOnStartUp>"
    "<ShowOnStartUp val=\"1\"></ShowOnStartUp><Texture_filname val=\"Pattern.bmp\"></Texture_filname>"
    "<Texture_path val=\"Data\\Textures\\\"></Texture_path><Color_R val=\"1.0\"></Color_R>"
    "<Color_G val=\"1.0\"></Color_G><Color_B val=\"1.0\"></Color_B><Color_A val=\"1.0\"></Color_A>"
    "<UseDesktop val=\"0\"></UseDesktop><Power val=\"1.0\"></Power></Properties></Node>"
    "</SceneObjects></Scene>";

bool Near(uint32_t actual, uint32_t expected) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 40) return false;
  }
  return true;
}

// Whether the window shows the whole pattern scaled over all of it (points
// near the pattern's edges left out, where scaling filters).
bool ShowsPattern(const WindowPixels& pixels) {
  const double places[] = {0.03, 0.2, 0.33, 0.46, 0.54, 0.67, 0.8, 0.97};
  for (double fy : places) {
    for (double fx : places) {
      if (!Near(pixels.At(int(fx * pixels.width), int(fy * pixels.height)), PatternAt(fx, fy))) return false;
    }
  }
  return true;
}

// ---- The demo's screen widgets and sun, as their nodes place them ---------

const double kPi = 3.14159265358979;

int Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
int Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
int Blue(uint32_t pixel) { return pixel & 0xFF; }

// The day counter's digits are amber: red, much green, little blue.
bool Amber(uint32_t pixel) { return Red(pixel) > 200 && Green(pixel) > 160 && Blue(pixel) < 170; }

// The counter sits in the bottom-left corner of a 1024 x 768 screen: digit
// place i of 48 x 64 at (i x 48 + 14, 768 - 128 + 14).
double DigitShare(const WindowPixels& pixels, int place) {
  const double left = (place * 48 + 14) / 1024.0, top = (768 - 128 + 14) / 768.0;
  return Share(pixels, left, top, left + 48 / 1024.0, top + 64 / 768.0, Amber);
}

// The calendar days from today to the next 24 December, today counting 0.
int DaysToChristmasEve() {
  const time_t now = time(nullptr);
  tm today = {};
  localtime_r(&now, &today);
  today.tm_hour = 12;
  today.tm_min = today.tm_sec = 0;
  tm eve = today;
  eve.tm_mon = 11;
  eve.tm_mday = 24;
  if (mktime(&eve) < mktime(&today) - 3600) ++eve.tm_year;
  return static_cast<int>(std::lround(difftime(mktime(&eve), mktime(&today)) / 86400.0));
}

// Whether a bright pixel (the white hands) lies within a pixel of the point
// at `length` of the dial's hand pictures (a quarter of the screen's height
// tall, the dial centred at (0.85, 0.2)), turned by `degrees`.
bool BrightAlong(const WindowPixels& pixels, double degrees, double length) {
  const double radians = degrees * kPi / 180.0;
  const double fx = 0.85 + 0.375 * 0.25 * length * std::sin(radians);
  const double fy = 0.2 - 0.5 * 0.25 * length * std::cos(radians);
  const int cx = int(fx * pixels.width), cy = int(fy * pixels.height);
  for (int y = cy - 1; y <= cy + 1; ++y)
    for (int x = cx - 1; x <= cx + 1; ++x)
      if (Brightness(pixels.At(x, y)) > 650) return true;
  return false;
}

// The minute hand (96 of the picture's 128 half-height) points at the
// minute now, and no white stands where it would point a quarter hour off,
// unless the hour hand points there.
bool MinuteHandAtTheTime(const WindowPixels& pixels) {
  const time_t now = time(nullptr);
  tm local = {};
  localtime_r(&now, &local);
  const double minute = (local.tm_min + local.tm_sec / 60.0) * 6.0;
  const double hour = ((local.tm_hour % 12) + local.tm_min / 60.0) * 30.0;
  int along = 0;
  for (double length : {0.4, 0.5, 0.6, 0.7}) along += BrightAlong(pixels, minute, length * 0.75);
  for (double off : {minute + 90.0, minute - 90.0}) {
    if (std::fabs(std::remainder(off - hour, 360.0)) < 25.0) continue;
    if (BrightAlong(pixels, off, 0.6 * 0.75)) return false;
  }
  return along >= 3;
}

// The message words are a cold white over the lower middle of the screen.
double MessageShare(const WindowPixels& pixels) {
  return Share(pixels, 0.305, 0.729, 0.695, 0.868, [](uint32_t pixel) {
    return Blue(pixel) > 235 && Red(pixel) > 200 && Green(pixel) > 200 && Blue(pixel) - Red(pixel) > 8;
  });
}

// The sun's corona is warm and bright: its colour added to the sky.
double CoronaShare(const WindowPixels& pixels) {
  return Share(pixels, 0.0, 0.0, 1.0, 0.7, [](uint32_t pixel) {
    return Red(pixel) > 230 && Green(pixel) > 190 && Brightness(pixel) > 650;
  });
}

class SaverEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    // The 24-hour clock, so its digits stand at a known place.
    ASSERT_TRUE(test::SetRegistryValue("ShowTime", 2));
    ASSERT_TRUE(test::SetRegistryValue("TimerType", 1));
  }

  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }

  bool WaitForView(const std::function<bool(const WindowPixels&)>& shows, WindowPixels* last = nullptr) {
    return test::WaitForView(saver_, kSaverTitle, shows, kStartLimit, last);
  }

  void SendKey(KeySym symbol) {
    Window window = test::FindTopLevelWindow(kSaverTitle);
    ASSERT_NE(window, 0u);
    for (int type : {KeyPress, KeyRelease}) {
      XEvent event = {};
      event.xkey.type = type;
      event.xkey.display = display_;
      event.xkey.window = window;
      event.xkey.root = DefaultRootWindow(display_);
      event.xkey.keycode = XKeysymToKeycode(display_, symbol);
      event.xkey.same_screen = 1;
      XSendEvent(display_, window, 1, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display_);
  }

  int ScreenWidth() const { return DisplayWidth(display_, DefaultScreen(display_)); }
  int ScreenHeight() const { return DisplayHeight(display_, DefaultScreen(display_)); }

  void SendClose() { ASSERT_TRUE(test::RequestWindowClose(test::FindTopLevelWindow(kSaverTitle))); }

  // Ends the saver with the space bar, which every mode obeys.
  void EndWithSpaceBar() {
    SendKey(XK_space);
    EXPECT_EQ(saver_.WaitForExit(test::kExitLimit), 0);
    EXPECT_EQ(test::TemporaryFiles(), std::vector<std::string>());
  }

  Display* display_ = nullptr;
  test::SaverProcess saver_;
};

TEST_F(SaverEndToEndTest, ShowsTheLoadingScreenThenTheSceneWithItsClockAndEndsOnTheSpaceBar) {
  ASSERT_TRUE(saver_.Start(TESSARY_EXECUTABLE, {"/t"}));
  WindowPixels loading, scene;
  // The loading picture covers the middle; once it has faded the scene
  // shows there instead, and the clock over it.
  ASSERT_TRUE(
      WaitForView([](const WindowPixels& p) { return LitShare(p, 0.3, 0.3, 0.7, 0.7) > 0.05; }, &loading));
  EXPECT_TRUE(WaitForView(
      [&](const WindowPixels& p) { return ChangedShare(loading, p) > 0.5 && ClockShare(p) > 0.05; }, &scene))
      << "changed " << ChangedShare(loading, scene) << ", clock " << ClockShare(scene);

  // Test mode ignores other keys; the space bar ends it.
  SendKey(XK_a);
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_TRUE(saver_.Running());
  EndWithSpaceBar();
}

// The device takes the test window full screen: the show covers the whole
// first monitor (here the server's one screen).
TEST_F(SaverEndToEndTest, TheTestWindowCoversTheScreenAndShowsTheDemoColumnInItsMiddle) {
  ASSERT_TRUE(saver_.Start(TESSARY_EXECUTABLE, {"/t"}));
  WindowPixels seen;
  EXPECT_TRUE(WaitForView(
      [](const WindowPixels& p) { return ShowsWholeSky(p) && ColumnShare(p, 0.3, 0.3, 0.7, 0.7) > 0.01; },
      &seen))
      << "whole sky " << ShowsWholeSky(seen) << ", column share " << ColumnShare(seen, 0.3, 0.3, 0.7, 0.7);
  EXPECT_EQ(seen.width, ScreenWidth());
  EXPECT_EQ(seen.height, ScreenHeight());
  int x = -1, y = -1;
  Window child = 0;
  XTranslateCoordinates(display_, test::FindTopLevelWindow(kSaverTitle), DefaultRootWindow(display_), 0, 0,
                        &x, &y, &child);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EndWithSpaceBar();
}

// Of two savers started in the same instant, before either has a window,
// one runs and the other ends at once, whichever modes they are in.
TEST_F(SaverEndToEndTest, OfTwoSaversStartedTogetherOneRuns) {
  struct Case {
    const char* first;
    const char* second;
  } cases[] = {{"/s", "/s"}, {"/t", "/s"}, {"/c", "/t"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " with " + c.second);
    test::SaverProcess first, second;
    ASSERT_TRUE(first.Start(TESSARY_EXECUTABLE, {c.first}));
    ASSERT_TRUE(second.Start(TESSARY_EXECUTABLE, {c.second}));
    ASSERT_TRUE(test::WaitFor([&] { return !first.Running() || !second.Running(); }, kStartLimit));
    const bool firstRuns = first.Running();
    test::SaverProcess& runner = firstRuns ? first : second;
    test::SaverProcess& refused = firstRuns ? second : first;
    EXPECT_EQ(refused.WaitForExit(test::kExitLimit), 0);
    const char* title =
        std::string(firstRuns ? c.first : c.second) == "/c" ? "Tessary Screensaver Settings" : kSaverTitle;
    EXPECT_TRUE(
        test::WaitFor([&] { return test::FindTopLevelWindow(title) || !runner.Running(); }, kStartLimit));
    EXPECT_TRUE(runner.Running());
    runner.Signal(SIGTERM);
    EXPECT_EQ(runner.WaitForExit(test::kExitLimit), 0);
  }
}

TEST_F(SaverEndToEndTest, ClosingTheWindowShutsDownAndLeavesNoTemporaryFiles) {
  ASSERT_TRUE(saver_.Start(TESSARY_EXECUTABLE, {"/t"}));
  ASSERT_TRUE(WaitForView([](const WindowPixels& p) { return LitShare(p, 0.0, 0.0, 1.0, 1.0) > 0.05; }));
  SendClose();
  EXPECT_EQ(saver_.WaitForExit(test::kExitLimit), 0);
  EXPECT_EQ(test::TemporaryFiles(), std::vector<std::string>());
}

std::string DemoSettings() { return test::ReadFile(TESSARY_SOURCE_DIR "/data/Data/cfg/settings.txt"); }

TEST_F(SaverEndToEndTest, EveryWindowShowsTheWholeFrameScaledToItsSize) {
  std::string saver = test::SaverWithContent({{"cfg/settings.txt", DemoSettings()},
                                              {"Scene.xml", kPatternScene},
                                              {"Textures/Pattern.bmp", PatternBitmap()}});
  // An 800 x 600 back buffer, not the window's size; no clock over the picture.
  ASSERT_TRUE(test::SetRegistryValue("UseDktpSet", 1));
  ASSERT_TRUE(test::SetRegistryValue("Width", 800));
  ASSERT_TRUE(test::SetRegistryValue("Height", 600));
  ASSERT_TRUE(test::SetRegistryValue("ShowTime", 1));
  // The back buffer is smaller than the screen that the test window, taken
  // full screen by the device, and the run window cover.
  for (const char* mode : {"/t", "/s"}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(saver_.Start(saver, {mode}));
    WindowPixels seen;
    EXPECT_TRUE(WaitForView(ShowsPattern, &seen));
    EXPECT_EQ(seen.width, ScreenWidth());
    EXPECT_EQ(seen.height, ScreenHeight());
    EndWithSpaceBar();
  }
}

TEST_F(SaverEndToEndTest, ABadOrMissingSceneStillPlaysABlackFrameWithTheClock) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
  } cases[] = {
      {"no scene file", {{"cfg/settings.txt", DemoSettings()}}},
      {"a scene that does not parse", {{"cfg/settings.txt", DemoSettings()}, {"Scene.xml", "<Scene><Scene"}}},
      {"a scene nested 100,000 levels deep",
       {{"cfg/settings.txt", DemoSettings()}, {"Scene.xml", test::DeeplyNestedXml("Scene", 100000)}}},
      {"only unknown types",
       {{"cfg/settings.txt", DemoSettings()},
        {"Scene.xml",
         "<Scene><SceneObjects><Node><Name val=\"a\"></Name><Type val=\"NoSuchType\"></Type>"
         "<Properties></Properties></Node></SceneObjects></Scene>"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string saver = test::SaverWithContent(c.files);
    ASSERT_TRUE(saver_.Start(saver, {"/t"}));
    WindowPixels seen;
    EXPECT_TRUE(WaitForView(
        [](const WindowPixels& p) {
          return LitShare(p, 0.0, 0.0, 1.0, 0.85) < 0.001 && ClockShare(p) > 0.02;
        },
        &seen))
        << "lit " << LitShare(seen, 0.0, 0.0, 1.0, 0.85) << ", clock " << ClockShare(seen);
    EndWithSpaceBar();
  }
}

// Over the scene: the day counter's digits for the days left to 24 December,
// the 2D clock's minute hand at the current minute, and a message that
// fades in and out again.
TEST_F(SaverEndToEndTest, TheDemoShowsTheDayCounterTheClockAtItsTimeAndAFadingMessage) {
  ASSERT_TRUE(saver_.Start(TESSARY_EXECUTABLE, {"/t"}));
  const int days = DaysToChristmasEve();
  const bool drawn[3] = {days >= 100, days >= 10, true};
  auto counterShown = [&](const WindowPixels& p) {
    for (int place = 0; place < 3; ++place)
      if ((DigitShare(p, place) > 0.03) != drawn[place]) return false;
    return true;
  };
  WindowPixels seen;
  EXPECT_TRUE(
      WaitForView([&](const WindowPixels& p) { return counterShown(p) && MinuteHandAtTheTime(p); }, &seen))
      << days << " days; places " << DigitShare(seen, 0) << " " << DigitShare(seen, 1) << " "
      << DigitShare(seen, 2) << "; minute hand " << MinuteHandAtTheTime(seen);
  bool shown = false;
  EXPECT_TRUE(WaitForView(
      [&shown](const WindowPixels& p) {
        shown = shown || MessageShare(p) > 0.04;
        return shown && MessageShare(p) < 0.01;
      },
      &seen))
      << "shown " << shown << ", last " << MessageShare(seen);
  EndWithSpaceBar();
}

// As the cameras take their turns, one faces the sun low over the ridge.
TEST_F(SaverEndToEndTest, TheDemoShowsTheSunsCorona) {
  ASSERT_TRUE(saver_.Start(TESSARY_EXECUTABLE, {"/t"}));
  WindowPixels seen;
  EXPECT_TRUE(WaitForView([](const WindowPixels& p) { return CoronaShare(p) > 0.04; }, &seen))
      << "corona " << CoronaShare(seen);
  EndWithSpaceBar();
}

}  // namespace
