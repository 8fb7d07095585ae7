/*
 * Runs the command line parser and the web address check over tables of inputs and prints the
 * input of a row that fails.
 */
#include <gtest/gtest.h>

#include "saver/SaverApp.h"
#include "saver/WebSite.h"

namespace {

HWND Handle(uintptr_t value) { return reinterpret_cast<HWND>(value); }

TEST(CommandLineTest, SwitchesGiveTheirModesAndParents) {
  // An unquoted program path ends at its first space, so "/opt/my saver-t/tessary" yields the
  // switch -t, while the quoted path holding " -x" yields none. A switch need not follow a space:
  // "word-p 5" is a preview with parent 5. An unknown letter or a bare slash means run.
  struct Case {
    const char* text;
    SaverMode mode;
    uintptr_t parent;
  } cases[] = {
      {"", ModeConfigure, 0},
      {"tessary", ModeConfigure, 0},
      {"tessary plain words", ModeConfigure, 0},
      {"tessary /c", ModeConfigure, 0},
      {"tessary /c:1234", ModeConfigure, 1234},
      {"tessary /S", ModeRun, 0},
      {"tessary /s", ModeRun, 0},
      {"tessary -x", ModeRun, 0},
      {"tessary /", ModeRun, 0},
      {"tessary /t", ModeTest, 0},
      {"tessary /T", ModeTest, 0},
      {"tessary /p 4194310", ModePreview, 4194310},
      {"tessary -P 77", ModePreview, 77},
      {"tessary /p", ModePreview, 0},
      {"tessary /a 99", ModeChangePassword, 99},
      {"tessary /a", ModeChangePassword, 0},
      {"\"/opt/my-saver/tessary\" /t", ModeTest, 0},
      {"\"/opt/my saver -x/tessary\"", ModeConfigure, 0},
      {"/opt/my-saver/tessary", ModeConfigure, 0},
      {"/opt/my saver-t/tessary", ModeTest, 0},
      {"tessary word-p 5", ModePreview, 5},
      {"\"unterminated /s", ModeConfigure, 0},
  };
  for (const Case& c : cases) {
    SaverApp app;
    // Starts at 1, so the rows that expect 0 show that the parser clears an earlier parent.
    app.parentWindow = Handle(1);
    EXPECT_EQ(app.ParseCommandLine(c.text), c.mode) << c.text;
    EXPECT_EQ(app.parentWindow, Handle(c.parent)) << c.text;
  }
}

TEST(WebSiteTest, OnlyWebAddressesOpen) {
  // The scheme matches in either case, but a space, a newline or nothing after the slashes refuses
  // the address.
  struct Case {
    const char* url;
    bool accepted;
  } cases[] = {
      {"http://example.com/", true},
      {"HTTPS://example.com/a?b=c", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"-e", false},
      {"http://a b", false},
      {"https://x\n", false},
      {"", false},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.accepted) << c.url;
  EXPECT_FALSE(IsWebAddress(nullptr));
  EXPECT_FALSE(OpenWebSite("ftp://example.com/"));
}

}  // namespace
