// Export descriptions whose values could make the export write or delete
// outside its own output folder: a message each, and nothing changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/ScreensaverExport.h"
#include "tests/editor/ScratchWorkingFolder.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Goes after the line under test, so the other keys keep plain values and that line alone is the
// reason for a refusal.
const char kGoodValues[] = "OutDirectory=OUT\nSaverFileName=tessary\nIcon=Bitmap/icon.ico\n";

class ExportRefusalTest : public test::ScratchWorkingFolder {
 protected:
  // Exports with `iniPath`; true when it was refused with one message and
  // nothing below P changed.
  void ExpectRefused(const std::string& iniPath, const std::string& what) {
    // The listing covers all of P, so a stray write in W or in the folder beside it shows up. The
    // fixture's log lies outside P, so lines logged during the export don't count as a change.
    const auto before = Listing(parent_);
    test::MessageBoxLog boxes;
    ScreensaverExport exporter("Data\\Scenes\\", "Test.xml", files_);
    EXPECT_FALSE(exporter.ExportPackage(iniPath.c_str())) << what;
    EXPECT_EQ(boxes.Boxes().size(), 1u) << what;
    EXPECT_EQ(Listing(parent_), before) << what;
  }
};

TEST_F(ExportRefusalTest, ValuesThatLeaveTheOutputFolder) {
  // With this link, "link/OUT" looks like a path below SaverData and leaves it only once the link
  // is resolved.
  fs::create_symlink(parent_ + "/outside", working_ + "/SaverData/link");
  // The first line of a key wins, so each case's line comes first.
  const char* const cases[] = {
      "OutDirectory=\n",
      "OutDirectory=.\n",
      "OutDirectory=..\n",
      "OutDirectory=a/../..\n",
      "OutDirectory=OUT\\..\\..\n",
      "OutDirectory=/tmp/export\n",
      "OutDirectory=\\Out\n",
      "OutDirectory=\"   \"\n",
      "OutDirectory=\" OUT\"\n",
      "OutDirectory=OUT\"x\n",
      "OutDirectory=link\n",
      "OutDirectory=link/OUT\n",
      "OutDirectory=Digits\n",
      "OutDirectory=cfg/\n",
      "SaverFileName=\n",
      "SaverFileName=.\n",
      "SaverFileName=..\n",
      "SaverFileName=a/../..\n",
      "SaverFileName=/tmp/saver\n",
      "SaverFileName=\"  \"\n",
      "SaverFileName=sa\"ver\n",
      "SaverFileName=../Digits\n",
      "SaverFileName=..\\..\\Data\\Bin\\Saver.scr\n",
      "Icon=Bitmap/ic\"on.ico\n",
  };
  // The cases share one working folder, each with its own INI. Backslashes count as separators:
  // "OUT\..\.." climbs from SaverData/OUT to W. A saver name starts from the output folder, so
  // "..\..\Data\Bin\Saver.scr" would land on the prepared saver itself.
  for (const char* line : cases) {
    WriteIni(std::string(line) + kGoodValues);
    ExpectRefused(IniPath(), line);
  }
}

TEST_F(ExportRefusalTest, DescriptionsOutsideTheWorkingFolder) {
  // Written by hand with its section header, because WriteIni can only write SaverData/Test.ini.
  test::WriteFile(parent_ + "/outside/Test.ini", std::string("[EXPORT]\n") + kGoodValues);
  fs::create_symlink(parent_ + "/outside/Test.ini", working_ + "/SaverData/Far.ini");
  ExpectRefused(parent_ + "/outside/Test.ini", "an INI beside W");
  ExpectRefused(working_ + "/SaverData/Far.ini", "a link to an INI beside W");
  ExpectRefused(working_ + "/SaverData/Missing.ini", "no INI");
}

TEST_F(ExportRefusalTest, FolderTheExportDidNotMake) {
  WriteIni(kGoodValues);
  Put("SaverData/OUT/keep.txt", "the user's own");
  ExpectRefused(IniPath(), "an unmarked OUT");
  // The folder still holds keep.txt, so it takes remove_all; the plain file that replaces it next
  // needs only remove.
  fs::remove_all(working_ + "/SaverData/OUT");
  Put("SaverData/OUT", "a file");
  ExpectRefused(IniPath(), "a file named OUT");
  fs::remove(working_ + "/SaverData/OUT");
  Put("Out/keep.txt", "the user's own");
  // ExpectRefused runs ExportPackage, so the same three checks are spelled out here for
  // ExportData, which takes no INI and meets the folder Out directly below W.
  const auto before = Listing(parent_);
  test::MessageBoxLog boxes;
  EXPECT_FALSE(ScreensaverExport("Data\\Scenes\\", "Test.xml", files_).ExportData());
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(Listing(parent_), before);
}

}  // namespace
