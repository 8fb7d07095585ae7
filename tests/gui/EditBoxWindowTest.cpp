// The text prompt driven by scripted input through the root: Ok hands the
// edit text to the caller's buffer, as much as it holds, and reports 13;
// Cancel leaves the buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "gui/EditBox.h"
#include "tests/gui/WidgetScript.h"

namespace {

using test::Mouse;
using test::Press;
using test::Release;

// Fixture for driving the rename prompt through the root. It fixes the back buffer at 1024 by 768
// for the length of a test, because the expected position of the prompt is worked out from that
// width.
class PromptScript : public test::WidgetScript {
 protected:
  void SetUp() override {
    WidgetScript::SetUp();
    // The presentation parameters live in a global that outlasts the test, so the old size is kept
    // here and TearDown puts it back.
    savedBackBuffer[0] = g_RenderDevice.presentParameters.BackBufferWidth;
    savedBackBuffer[1] = g_RenderDevice.presentParameters.BackBufferHeight;
    g_RenderDevice.presentParameters.BackBufferWidth = 1024;
    g_RenderDevice.presentParameters.BackBufferHeight = 768;
  }
  void TearDown() override {
    g_RenderDevice.presentParameters.BackBufferWidth = savedBackBuffer[0];
    g_RenderDevice.presentParameters.BackBufferHeight = savedBackBuffer[1];
    WidgetScript::TearDown();
  }

  // The prompt opened on "old" in a buffer of 8, with guard bytes after it.
  void Open() {
    // Fills all 12 bytes with '#'. The text and its terminator then take the first four, so bytes
    // 8 to 11 still hold '#' unless something writes past the size given to the prompt.
    memset(storage, '#', sizeof storage);
    snprintf(storage, kBufferSize, "old");
    // The dialogs are rebuilt on every opening, so no text or state from one case reaches the
    // next.
    root.DeleteAll();
    root.CreateDialogs();
    root.OpenEditBoxWindow("Rename Folder", storage, kBufferSize, EditBox::kAnyText);
  }
  // Gives the middle of a part in absolute coordinates, ready to be used as a click position. The
  // part is used without a null check, so the id must exist, which means calling Open first.
  void Centre(const char* partId, float& px, float& py) {
    BaseWidget* part = root.FindWidget(partId);
    part->GetAbsPos(px, py);
    px += part->GetWidth() / 2;
    py += part->GetHeight() / 2;
  }

  static constexpr size_t kBufferSize = 8;
  char storage[12] = {};
  uint32_t savedBackBuffer[2] = {};
};

TEST_F(PromptScript, OpeningShowsTheCaptionAndTheBuffersText) {
  Open();
  BaseWidget* prompt = root.FindWidget("IDD_EditBoxWin");
  EXPECT_EQ(root.modalMode, GuiRoot::EditBoxWindowOpen);
  EXPECT_TRUE(prompt->IsVisible());
  EXPECT_EQ(root.capture, prompt);
  EXPECT_STREQ(prompt->GetText(), "Rename Folder");
  EXPECT_STREQ(root.GetTextById("IDD_EBW_EDITBOX"), "old");
  // The prompt is centred across the 1024 pixel back buffer: (1024 - 320) / 2 = 352.
  EXPECT_EQ(prompt->GetX(), (1024 - 320) / 2.0f);
  EXPECT_EQ(prompt->GetWidth(), 320.0f);
  EXPECT_EQ(prompt->GetHeight(), 123.0f);
}

TEST_F(PromptScript, OkCopiesWhatTheBufferHoldsAndCancelLeavesIt) {
  Open();
  // The positions are measured once on this first opening and used again for each case, which
  // relies on every later Open laying the prompt out in the same place.
  float ex = 0, ey = 0, okX = 0, okY = 0, cancelX = 0, cancelY = 0;
  Centre("IDD_EBW_EDITBOX", ex, ey);
  Centre("IDD_EBW_OK", okX, okY);
  Centre("IDD_EBW_CANCEL", cancelX, cancelY);
  auto click = [](float x, float y, const std::string& button) {
    return std::vector<test::Step>{Press(x, y, {button + ":1"}),
                                   test::Pointer(x, y, Mouse::kLeftUp, {button + ":2"}, 1)};
  };
  struct Case {
    const char* what;
    std::vector<test::Step> close;
    std::string buffer;
    bool accepted;
  };
  // Typing "abcdefghij" after "old" makes 13 characters. A buffer of 8 has room for seven and the
  // terminator, so accepting leaves "oldabcd", while cancelling leaves "old".
  const Case cases[] = {
      {"Ok clicked", click(okX, okY, "IDD_EBW_OK"), "oldabcd", true},
      {"Enter on the focused Ok",
       {test::Do([this] { root.SetFocusedById("IDD_EBW_OK", true); }),
        test::Keys({SDL_SCANCODE_RETURN}, {"IDD_EBW_OK:5"})},
       "oldabcd",
       true},
      {"Cancel clicked", click(cancelX, cancelY, "IDD_EBW_CANCEL"), "old", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunScript([this] { Open(); },
              test::Then({{Press(ex, ey), Release(ex, ey)}, test::Type("abcdefghij"), c.close}));
    EXPECT_EQ(std::string(storage), c.buffer);
    // The length is passed explicitly because the four guard bytes have no terminator after them.
    EXPECT_EQ(std::string(storage + kBufferSize, 4), "####");
    EXPECT_EQ(root.IsEvent("IDD_EditBoxWin", kEventEditBoxAccepted), c.accepted);
    EXPECT_EQ(root.modalMode, GuiRoot::NoModalDialog);
    EXPECT_FALSE(root.IsVisibleById("IDD_EditBoxWin"));
    EXPECT_EQ(root.capture, nullptr);
  }
}

}  // namespace
