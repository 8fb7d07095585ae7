/*
 * Checks that IconScript::Write and IconScript::Read agree on one exact script text. kScript is
 * the shared reference: the written file must equal it, and Read must recover the three paths from
 * it. The last test damages copies of the same text and expects Read to reject them, so a change
 * to the script layout has to be made in kScript as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/IconScript.h"
#include "tests/support/TestSupport.h"

namespace {

// The script for E = "/w/OUT/my saver" and the icon "/w/SaverData/icon.ico",
// as the resource tool expects it, line ends as the text writer stores them.
const char kScript[] =
    "Sub Main \r\n"
    "  PEFileProxy.UpdateCheckSum = True \r\n"
    "  PEFileProxy.CreateBackUp = False \r\n"
    "  PEFileProxy.OpenFile \"/w/OUT/my saver\" \r\n"
    "  If (PEFileProxy.Terminated) Then \r\n"
    "    PEFileProxy.PostDebugString \"Opening a file produced a fatal error.\" \r\n"
    "  Else  PEFileProxy.PostDebugString \"File successfully opened.\" \r\n"
    "    If (Not PEFileProxy.HasResources) Then \r\n"
    "      PEFileProxy.PostDebugString \"The file contains no resources.\" \r\n"
    "    Else \r\n"
    "      LangID = 0 ' Default \r\n"
    "\t     ResourcesProxy.ChangeIcon , LangID, CREATE_IF_NOT_EXIST, REPLACE_IF_ITEM_EXISTS, "
    "\"/w/SaverData/icon.ico\" \r\n"
    "      PEFileProxy.SaveAsNewImage \"/w/OUT/my saver\" \r\n"
    "    End If \r\n"
    "    PEFileProxy.CloseFile \r\n"
    "   End If \r\n"
    "End Sub \r\n";

// Replaces the first occurrence and returns the text unchanged if there is none. A search string
// that no longer matches kScript would therefore hand Read a valid script and fail the test that
// expects a refusal.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(IconScript, WritesTheStatementsAndReadsThePathsBack) {
  const std::string path = test::TempFolder() + "/script.txt";
  // The saver path goes into both OpenFile and SaveAsNewImage, so openFile and saveAs read back
  // equal.
  ASSERT_TRUE(IconScript::Write(path.c_str(), "/w/OUT/my saver", "/w/SaverData/icon.ico"));
  EXPECT_EQ(test::ReadFile(path), kScript);
  IconScript::Paths paths;
  ASSERT_TRUE(IconScript::Read(kScript, &paths));
  EXPECT_EQ(paths.openFile, "/w/OUT/my saver");
  EXPECT_EQ(paths.icon, "/w/SaverData/icon.ico");
  EXPECT_EQ(paths.saveAs, "/w/OUT/my saver");
  std::string lineFeeds = kScript;
  // Erasing one character at each "\r\n" removes the carriage return and keeps the line feed. Read
  // must accept both line ends.
  for (size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;) lineFeeds.erase(at, 1);
  ASSERT_TRUE(IconScript::Read(lineFeeds, &paths));
  EXPECT_EQ(paths.icon, "/w/SaverData/icon.ico");
}

TEST(IconScript, PathsThatWouldChangeTheStatementsAreRefused) {
  const std::string path = test::TempFolder() + "/refused.txt";
  // A quote would close the quoted path early and a line break would end the statement, so the
  // rest of the path could become script code. Each bad value is tried in both path positions.
  for (const char* bad : {"", "a\"b", "a\nb", "a\rb"}) {
    EXPECT_FALSE(IconScript::Write(path.c_str(), bad, "/icon.ico")) << bad;
    EXPECT_FALSE(IconScript::Write(path.c_str(), "/saver", bad)) << bad;
  }
}

TEST(IconScript, AnyOtherTextIsNoScript) {
  const std::string script = kScript;
  // The rows add a statement after the end, drop the last line, rename a method, smuggle a
  // statement in through the icon path, empty that path, split a path with a carriage return and
  // double a space. The last one removes just the final line feed, which is already enough for a
  // refusal.
  const std::string cases[] = {
      "",
      script + "  Shell \"rm -r /\" \r\n",
      Replaced(script, "End Sub \r\n", ""),
      Replaced(script, "ChangeIcon", "ChangeIcons"),
      Replaced(script, "/w/SaverData/icon.ico", "x\" \r\n  Shell \"rm"),
      Replaced(script, "\"/w/SaverData/icon.ico\"", "\"\""),
      Replaced(script, "SaveAsNewImage \"/w/OUT/my saver\"", "SaveAsNewImage \"/w/OUT/my\rsaver\""),
      Replaced(script, "Sub Main", "Sub  Main"),
      script.substr(0, script.size() - 1),
  };
  for (const std::string& text : cases) {
    IconScript::Paths paths;
    EXPECT_FALSE(IconScript::Read(text, &paths)) << text;
  }
}

}  // namespace
