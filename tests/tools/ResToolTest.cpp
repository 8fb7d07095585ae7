/*
 * Runs the resource tool as a separate process on small files that need not be real programs, and
 * checks its exit status, the resources stored and the file's own bytes. ResTool starts it, while
 * Listing reads the result through EnumerateResources rather than the tool's own output. The sizes
 * tell the contents apart: the archive has 9 bytes and the library 7.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/files/IconScript.h"
#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

int ResTool(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {RESTOOL_PATH};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return RunProcess(argv.data());
}

// Gives one line of type, id and size per resource in the order they are enumerated, so comparing
// listings checks the order too.
std::string Listing(const std::string& file) {
  std::string listing;
  EnumerateResources(file.c_str(), [&](const char* type, unsigned int id, DWORD size) {
    listing += std::string(type) + " " + std::to_string(id) + " " + std::to_string(size) + "\n";
  });
  return listing;
}

class ResToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exe_ = test::TempFolder() + "/program";
    archive_ = test::TempFolder() + "/archive.rar";
    // The literal is split after \x7f because the E that follows is a hex digit and would be read
    // as part of the escape.
    test::WriteFile(exe_,
                    "\x7f"
                    "ELF program");
    test::WriteFile(archive_, "RAR bytes");
    test::WriteFile(test::TempFolder() + "/library.so", "library");
  }
  std::string exe_;
  std::string archive_;
};

TEST_F(ResToolTest, AddsReplacesDeletesAndLists) {
  std::string library = test::TempFolder() + "/library.so";
  ASSERT_EQ(ResTool({"set", exe_, "MEDIADATA", "455", archive_}), 0);
  ASSERT_EQ(ResTool({"set", exe_, "BASS", "471", library}), 0);
  // Setting the same type and id again replaces the content: the size goes from 9 to 7, and the
  // entry keeps its place ahead of BASS.
  ASSERT_EQ(ResTool({"set", exe_, "MEDIADATA", "455", library}), 0);
  EXPECT_EQ(ResTool({"list", exe_}), 0);
  EXPECT_EQ(Listing(exe_), "MEDIADATA 455 7\nBASS 471 7\n");
  ASSERT_EQ(ResTool({"delete", exe_, "BASS", "471"}), 0);
  EXPECT_EQ(Listing(exe_), "MEDIADATA 455 7\n");
  // The program's own 12 bytes, \x7f and the 11 of "ELF program", must still lead the file after
  // all these changes.
  EXPECT_EQ(test::ReadFile(exe_).compare(0, 12,
                                         "\x7f"
                                         "ELF program"),
            0);
}

TEST_F(ResToolTest, CopyCarriesEveryResourceOver) {
  std::string stripped = test::TempFolder() + "/stripped";
  test::WriteFile(stripped, "stripped image");
  ASSERT_EQ(ResTool({"set", exe_, "MEDIADATA", "455", archive_}), 0);
  ASSERT_EQ(ResTool({"set", exe_, "DIALOG", "2003", archive_}), 0);
  ASSERT_EQ(ResTool({"copy", exe_, stripped}), 0);
  EXPECT_EQ(Listing(stripped), "MEDIADATA 455 9\nDIALOG 2003 9\n");
  // With this path set, the lookup with a null module reads from the copied file, which proves the
  // bytes arrived and not just the listing. The path is reset at the end so that it does not carry
  // over into other tests.
  SetResourceModulePath(stripped.c_str());
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(2003), "DIALOG");
  EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, found))), 9),
            "RAR bytes");
  SetResourceModulePath(nullptr);
}

// Status 2 marks a command line that is wrong in itself, such as an id of "zero" or 0. Status 1
// marks a well-formed command that could not be carried out, such as "list" on a program without
// resources.
TEST_F(ResToolTest, BadCommandsFail) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
  } cases[] = {
      {{}, 2},
      {{"set", "EXE", "MEDIADATA", "zero", "ARCHIVE"}, 2},
      {{"set", "EXE", "MEDIADATA", "0", "ARCHIVE"}, 2},
      {{"set", "EXE", "MEDIADATA", "455", "/no/such/file"}, 1},
      {{"set", "/no/such/exe", "MEDIADATA", "455", "ARCHIVE"}, 1},
      {{"list", "EXE"}, 1},
      {{"rename", "EXE"}, 2},
  };
  // The words EXE and ARCHIVE in the rows are replaced by the fixture's paths, so the loop takes
  // each row by a reference it can change.
  for (Case& c : cases) {
    for (std::string& argument : c.arguments) {
      if (argument == "EXE") argument = exe_;
      if (argument == "ARCHIVE") argument = archive_;
    }
    EXPECT_EQ(ResTool(c.arguments), c.status) << (c.arguments.empty() ? "" : c.arguments[0]);
  }
  EXPECT_EQ(test::ReadFile(exe_),
            "\x7f"
            "ELF program");
}

TEST_F(ResToolTest, IconScriptStoresTheIcon) {
  const std::string icon = test::TempFolder() + "/icon.ico";
  const std::string script = test::TempFolder() + "/script.txt";
  const std::string saved = test::TempFolder() + "/saved as";
  // The length is given because the data begins with a zero byte, at which a plain literal would
  // end: 6 bytes and the 7 of "picture" make 13.
  test::WriteFile(icon, std::string("\0\0\1\0\1\0picture", 13));
  ASSERT_EQ(ResTool({"set", exe_, "MEDIADATA", "455", archive_}), 0);
  ASSERT_TRUE(IconScript::Write(script.c_str(), exe_, icon));
  ASSERT_EQ(ResTool({"/L", "/F:" + script}), 0);
  EXPECT_EQ(Listing(exe_), "MEDIADATA 455 9\nICON 224 13\n");
  // Saved under another name, the opened file stays as it was.
  std::string text = test::ReadFile(script);
  // The script names the program to open and, later, the name to save under. rfind changes the
  // last mention, leaving the first to be opened.
  text.replace(text.rfind(exe_), exe_.size(), saved);
  test::WriteFile(script, text);
  // The icon of the first run is removed, so one found in exe_ afterwards could come just from the
  // second.
  ASSERT_EQ(ResTool({"delete", exe_, "ICON", "224"}), 0);
  ASSERT_EQ(ResTool({"/L", "/F:" + script}), 0);
  EXPECT_EQ(Listing(exe_), "MEDIADATA 455 9\n");
  EXPECT_EQ(Listing(saved), "MEDIADATA 455 9\nICON 224 13\n");
}

TEST_F(ResToolTest, IconScriptRefusals) {
  const std::string icon = test::TempFolder() + "/icon.ico";
  const std::string script = test::TempFolder() + "/script.txt";
  const std::string bare = test::TempFolder() + "/bare";
  test::WriteFile(icon, std::string("\0\0\1\0\1\0picture", 13));
  test::WriteFile(bare, "no resources");
  ASSERT_EQ(ResTool({"set", exe_, "MEDIADATA", "455", archive_}), 0);
  struct Case {
    std::string executable;
    std::string icon;
    std::string extra;
    int status;
  } cases[] = {
      {"/no/such/file", icon, "", 1},       // cannot be opened
      {bare, icon, "", 1},                  // carries no resources
      {exe_, archive_, "", 1},              // no icon file
      {exe_, icon, "  Shell \"x\" \n", 1},  // a statement of no icon script
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(IconScript::Write(script.c_str(), c.executable, c.icon));
    test::WriteFile(script, test::ReadFile(script) + c.extra);
    EXPECT_EQ(ResTool({"/L", "/F:" + script}), c.status) << c.executable << " " << c.icon;
  }
  // A script path without "/F:" is a wrong command line and gives 2, while a well-formed one that
  // names an absent file gives 1.
  EXPECT_EQ(ResTool({"/L", script}), 2);
  EXPECT_EQ(ResTool({"/L", "/F:" + test::TempFolder() + "/none.txt"}), 1);
  // No row may leave an icon behind. The last one tests this hardest: its icon statement is valid
  // and just the line after it is refused, so a script must not take effect in part.
  EXPECT_EQ(Listing(exe_), "MEDIADATA 455 9\n");
  EXPECT_EQ(test::ReadFile(bare), "no resources");
}

}  // namespace
