// Both exports in a scratch working folder with fake manager lists and the
// real archiver and resource tool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/ExportFolder.h"
#include "editor/ScreensaverExport.h"
#include "platform/system/System.h"
#include "tests/editor/ScratchWorkingFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/scene/EmbeddedArchive.h"

namespace fs = std::filesystem;

namespace {

using Entries = std::map<std::string, std::string>;

// The tests run an export over the scratch folder's scene and loaded files, then judge it by its
// traces: the files on disk, the archive and resources inside the executable, the message boxes
// and the log. Listings taken before and after, without the output folder, show that nothing else
// was created, changed or removed. The two exports write to different folders, and several tests
// run one repeatedly because it has to cope with what an earlier run left there. Names drops sizes
// and times from a listing where only the set of entries matters.
std::set<std::string> Names(const Entries& entries) {
  std::set<std::string> names;
  for (const auto& entry : entries) names.insert(entry.first);
  return names;
}

// The key joins type and id, the value is the size as text, so an icon of 10 bytes with id 224
// becomes "ICON 224" -> "10".
Entries Resources(const std::string& file) {
  Entries resources;
  EnumerateResources(file.c_str(), [&](const char* type, unsigned int id, DWORD size) {
    resources[std::string(type) + " " + std::to_string(id)] = std::to_string(size);
  });
  return resources;
}

// A new file gets no execute permission by default, so without the chmod the export could not
// start the script as a tool.
void WriteScript(const std::string& path, const std::string& body) {
  test::WriteFile(path, "#!/bin/sh\n" + body);
  chmod(path.c_str(), 0755);
}

class ScreensaverExportTest : public test::ScratchWorkingFolder {
 protected:
  // Where ExportPackage writes under the fixture's INI. ExportData writes to Out directly below
  // the working folder instead.
  std::string Out() const { return working_ + "/SaverData/OUT"; }
};

TEST_F(ScreensaverExportTest, PackageCarriesTheSceneItsFilesAndTheFixedAssets) {
  // The clock face the editor has loaded gives way to the INI's, copied later.
  Put("Data/Clock/Table.tga", "loaded face");
  files_.textures.push_back({"Table.tga", "Data\\Clock\\"});
  // Taken after the extra texture is put, so that file counts as present from the start. Sizes and
  // times are compared too, so rewriting a source would show.
  const Entries outside = ListingOutside(Out());
  test::MessageBoxLog boxes;
  ScreensaverExport exporter("Data\\Scenes\\", "Test.xml", files_);
  // The second run finds the finished output of the first and must replace it with the same
  // result.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(exporter.ExportPackage(IniPath().c_str())) << run;
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(ListingOutside(Out()), outside) << run;
    // The set is exact and includes folders, so a leftover Data folder or archive would fail here.
    EXPECT_EQ(Names(Listing(Out())),
              (std::set<std::string>{ExportFolder::MarkerName, "script.txt", "settings.txt", "tessary"}));
  }
  // The whole map is compared, so an extra entry fails as well as a lost one. The archive name can
  // differ from the source's: Test.xml is stored as scene.xml, and Clock/Table.jpg as Table.tga,
  // where it also wins over the loaded face of that name.
  const Entries expected = {
      {"Data\\scene.xml", "<Scene/>"},
      {"Data\\Meshes\\Box.EMD", "box mesh"},
      {"Data\\Textures\\Wall.jpg", "wall picture"},
      {"Data\\Shaders\\Glow.fxo", "glow effect"},
      {"Data\\Shaders\\EMD\\Phong.emt", "built-in material"},
      {"Data\\Shaders\\EMD\\Mine.mtl", "user material"},
      {"Data\\Sounds\\Loop.ogg", "music"},
      {"Data\\Sounds\\Chime.wav", "chime"},
      {"Data\\Meshes\\Column.eap", "graph"},
      {"Data\\Meshes\\Bend.ESA", "sequence"},
      {"Data\\Digits\\digits.tga", "asset Digits/digits.tga"},
      {"Data\\Clock\\Table.tga", "asset Clock/Table.jpg"},
      {"Data\\Clock\\HourArrow.tga", "asset Clock/HourArrow.tga"},
      {"Data\\Clock\\MinuteArrow.tga", "asset Clock/MinuteArrow.tga"},
      {"Data\\Clock\\SecondArrow.tga", "asset Clock/SecondArrow.tga"},
      {"Data\\Notification\\Loader.jpg", "asset Notification/Loader.jpg"},
      {"Data\\Notification\\loader_ld.tga", "asset Notification/loader_ld.tga"},
      {"Data\\Notification\\loader_lu.tga", "asset Notification/loader_lu.tga"},
      {"Data\\Notification\\loader_rd.tga", "asset Notification/loader_rd.tga"},
      {"Data\\Notification\\loader_ru.tga", "asset Notification/loader_ru.tga"},
      {"Data\\Bitmap\\screen_settings.bmp", "asset Bitmap/screen_settings.bmp"},
      {"Data\\Bitmap\\Preview.bmp", "asset Bitmap/Preview.bmp"},
      {"Data\\cfg\\Text.txt", "asset cfg/text.txt"},
      {"Data\\cfg\\settings.txt", "asset cfg/settings.txt"},
  };
  const std::string executable = Out() + "/tessary";
  EXPECT_EQ(test::EmbeddedArchiveFiles(executable), expected);
  EXPECT_EQ(test::ReadFile(Out() + "/settings.txt"), "asset cfg/settings.txt");
  // Only the start is compared, since the archive and resources are added to the prepared saver:
  // one byte 0x7f and 18 characters make 19. The literal is split because the E of ELF would
  // otherwise be read as a further hex digit of the escape.
  EXPECT_EQ(test::ReadFile(executable)
                .compare(0, 19,
                         "\x7f"
                         "ELF prepared saver"),
            0);
  Entries resources = Resources(executable);
  EXPECT_EQ(Names(resources), (std::set<std::string>{"BASS 471", "ICON 224", "MEDIADATA 455"}));
  EXPECT_EQ(resources["BASS 471"], "13");
  EXPECT_EQ(resources["ICON 224"], "10");
  struct stat info;
  ASSERT_EQ(stat(executable.c_str(), &info), 0);
  // The owner's execute bit has to survive all the steps that copy and rewrite the file.
  EXPECT_TRUE(info.st_mode & S_IXUSR);
  // The digit pictures the INI does not name are missing at their defaults.
  std::string log = LogText();
  // LogText closes the log, so it is read only after both exports have run.
  EXPECT_NE(log.find("/SaverData/Digits/digit_0.jpg not copied"), std::string::npos) << log;
  EXPECT_EQ(log.find("Digits/digits.tga not copied"), std::string::npos) << log;
}

TEST_F(ScreensaverExportTest, MissingKeysTakeTheirDefaults) {
  // Replaces the fixture's INI with one that names only the output folder, so each other value has
  // to come from a default.
  Put("SaverData/Test.ini", "[EXPORT]\r\nOutDirectory=DEF\r\n");
  Put("SaverData/Digits/digit_7.jpg", "seven");
  // Default sources need not match the archive path: this one loses its leading 4 in the archive,
  // and the preview is read from a Data folder inside SaverData.
  Put("SaverData/Notification/4loader_ru.tga", "corner");
  Put("SaverData/Data/Bitmap/Preview.bmp", "preview");
  test::MessageBoxLog boxes;
  ASSERT_TRUE(ScreensaverExport("Data\\Scenes\\", "Test.xml", files_).ExportPackage(IniPath().c_str()));
  const std::string executable = working_ + "/SaverData/DEF/Saver.scr";
  Entries archive = test::EmbeddedArchiveFiles(executable);
  EXPECT_EQ(archive["Data\\Digits\\digit_7.jpg"], "seven");
  EXPECT_EQ(archive["Data\\Notification\\loader_ru.tga"], "corner");
  EXPECT_EQ(archive["Data\\Bitmap\\Preview.bmp"], "preview");
  EXPECT_EQ(archive["Data\\Clock\\Table.tga"], "asset Clock/Table.jpg");
  EXPECT_EQ(archive["Data\\cfg\\Text.txt"], "asset cfg/text.txt");
  EXPECT_EQ(archive["Data\\cfg\\settings.txt"], "asset cfg/settings.txt");
  // A default source that does not exist is left out and the export still succeeds. The lookup
  // uses count because indexing would add the entry.
  EXPECT_EQ(archive.count("Data\\Digits\\digit_1.jpg"), 0u);
  EXPECT_EQ(test::ReadFile(working_ + "/SaverData/DEF/settings.txt"), "asset cfg/settings.txt");
  // The INI names no icon, so the icon has a default source too.
  EXPECT_EQ(Resources(executable).count("ICON 224"), 1u);
}

TEST_F(ScreensaverExportTest, PlainCopyTakesUserMaterialsAndNoEffects) {
  const std::string out = working_ + "/Out";
  const Entries outside = ListingOutside(out);
  test::MessageBoxLog boxes;
  ScreensaverExport exporter("Data\\Scenes\\", "Test.xml", files_);
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(exporter.ExportData()) << run;
    EXPECT_EQ(ListingOutside(out), outside) << run;
  }
  EXPECT_TRUE(boxes.Boxes().empty());
  std::set<std::string> files;
  for (const auto& entry : Listing(out)) {
    // The listing also holds the folders, which are dropped here to compare files alone.
    if (!fs::is_directory(out + "/" + entry.first)) files.insert(entry.first);
  }
  // Unlike in the package, the scene keeps its own path and name and no fixed assets are added. Of
  // the two materials only Mine.mtl is copied; the built-in Phong.emt and the effect Glow.fxo stay
  // behind.
  EXPECT_EQ(files, (std::set<std::string>{
                       ExportFolder::MarkerName, "Data/Scenes/Test.xml", "Data/Meshes/Box.EMD",
                       "Data/Textures/Wall.jpg", "Data/Shaders/EMD/Mine.mtl", "Data/Sounds/Loop.ogg",
                       "Data/Sounds/Chime.wav", "Data/Meshes/Column.eap", "Data/Meshes/Bend.ESA"}));
}

TEST_F(ScreensaverExportTest, ToolTexturesStayBehindWithTheEndQuirk) {
  // The folder text is matched without a closing separator, with either slash, which is why GUIDE
  // is held back along with GUI.
  struct Case {
    const char* folder;
    const char* name;
    bool copied;
  } cases[] = {
      {"Data\\GUI\\", "Skin.png", false},
      {"Data/GUI/", "Skin.png", false},
      {"Data\\Editor\\", "Arrow.png", false},
      {"Data/Editor/", "Arrow.png", false},
      {"Data\\GUIDE\\", "Map.png", false},
      // A pattern that ends the destination folder's text is not found.
      {"Data\\GUI", "\\Quirk.png", true},
      {"Data\\Textures\\", "Wall.jpg", true},
  };
  // The picture exists at its source, so its absence from the output comes from the folder rule
  // and not from a missing file.
  Put("Data/GUIDE/Map.png", "map");
  Put("Data/GUI/Quirk.png", "quirk");
  files_ = LoadedFiles();
  for (const Case& c : cases) files_.textures.push_back({c.name, c.folder});
  ASSERT_TRUE(ScreensaverExport("Data\\Scenes\\", "Test.xml", files_).ExportData());
  for (const Case& c : cases) {
    // The joined path mixes both separators, so it goes through ResolvePath before the file system
    // is asked.
    std::string path = ResolvePath((working_ + "/Out/" + c.folder + c.name).c_str());
    EXPECT_EQ(fs::exists(path), c.copied) << c.folder << c.name;
  }
}

TEST_F(ScreensaverExportTest, SourcesOutsideTheWorkingFolderAreSkipped) {
  test::WriteFile(parent_ + "/outside/secret.jpg", "secret");
  // Far.jpg lies inside the working folder by name but leads outside, so the link's target must
  // decide. Near.jpg is a link that stays inside and is copied.
  fs::create_symlink(parent_ + "/outside/secret.jpg", working_ + "/Data/Textures/Far.jpg");
  fs::create_symlink(working_ + "/Data/Textures/Wall.jpg", working_ + "/Data/Textures/Near.jpg");
  files_ = LoadedFiles();
  files_.textures = {{"Far.jpg", "Data\\Textures\\"}, {"Near.jpg", "Data\\Textures\\"}};
  // The first model climbs out by its folder; the second is inside but does not exist.
  files_.models = {{"secret.jpg", "..\\outside\\"}, {"Gone.EMD", "Data\\Meshes\\"}};
  // Starts with Data but climbs two levels after entering one, so it ends beside the working
  // folder.
  files_.streams = {"Data\\..\\..\\outside\\secret.jpg"};
  const Entries outside = ListingOutside(working_ + "/Out");
  ASSERT_TRUE(ScreensaverExport("Data\\Scenes\\", "Test.xml", files_).ExportData());
  // A copy that kept the ".." would land outside the output: Out/../outside/secret.jpg is
  // outside/secret.jpg in the working folder, which this listing covers.
  EXPECT_EQ(ListingOutside(working_ + "/Out"), outside);
  EXPECT_FALSE(fs::exists(working_ + "/Out/Data/Textures/Far.jpg"));
  // symlink_status does not follow links, so a regular file here means the content was copied and
  // not the link.
  EXPECT_EQ(fs::symlink_status(working_ + "/Out/Data/Textures/Near.jpg").type(), fs::file_type::regular);
  EXPECT_EQ(test::ReadFile(working_ + "/Out/Data/Textures/Near.jpg"), "wall picture");
  std::string log = LogText();
  // A skipped source is only logged; the export above still returned true.
  for (const char* skipped : {"Far.jpg not copied", "..\\outside\\secret.jpg not copied",
                              "Gone.EMD not copied", "outside\\secret.jpg not copied"}) {
    EXPECT_NE(log.find(skipped), std::string::npos) << skipped << "\n" << log;
  }
}

TEST_F(ScreensaverExportTest, WithoutSceneNothingHappens) {
  // Lists the whole parent folder, so even an empty output folder would count as a change. The
  // refusal is silent too, unlike a failing step.
  const Entries before = Listing(parent_);
  test::MessageBoxLog boxes;
  ScreensaverExport exporter("Data\\Scenes\\", "", files_);
  EXPECT_FALSE(exporter.ExportPackage(IniPath().c_str()));
  EXPECT_FALSE(exporter.ExportData());
  EXPECT_EQ(Listing(parent_), before);
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ScreensaverExportTest, FailingStepIsNamedAndLeavesNoExecutable) {
  const std::string tools = previous_ + "/tools";
  // Each row breaks one step and gives part of the message expected for it. The "damaged" script
  // exits with 0 after writing plain text to its fifth argument plus .rar, so only the check of
  // the archive can notice.
  struct Case {
    const char* archiver;  // null: the real one
    const char* restool;   // null: the real one
    const char* scene;
    const char* message;
  } cases[] = {
      {"", nullptr, "Test.xml", "/archiver is missing"},
      {"exit 3\n", nullptr, "Test.xml", "/archiver ended with status 3"},
      {"exit 0\n", nullptr, "Test.xml", "the archiver wrote no"},
      {"echo damaged > \"$5.rar\"\n", nullptr, "Test.xml", "checking the archive"},
      {nullptr, nullptr, "Missing.xml", "it holds no scene"},
      {nullptr, "exit 1\n", "Test.xml", "setting the icon"},
  };
  for (const Case& c : cases) {
    // Rebuilt for each row, so no tool of the previous row is left to be found.
    fs::remove_all(tools);
    fs::create_directories(tools);
    for (auto [name, script] : {std::pair{"archiver", c.archiver}, std::pair{"restool", c.restool}}) {
      // Null copies the real tool, text becomes a script, and an empty text puts nothing there, so
      // the tool is missing.
      if (!script) {
        fs::copy_file(ProgramFolder() + "/" + name, tools + "/" + name);
      } else if (*script) {
        WriteScript(tools + "/" + name, script);
      }
    }
    const Entries outside = ListingOutside(Out());
    // Made anew for each row, so the count of one belongs to this failure alone.
    test::MessageBoxLog boxes;
    EXPECT_FALSE(ScreensaverExport("Data\\Scenes\\", c.scene, files_, tools).ExportPackage(IniPath().c_str()))
        << c.message;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << c.message;
    EXPECT_NE(boxes.Boxes()[0].text.find(c.message), std::string::npos) << boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "Export");
    // A failed export must not leave something that looks finished. The output folder itself may
    // remain, as the listing below leaves it out.
    EXPECT_FALSE(fs::exists(Out() + "/tessary")) << c.message;
    EXPECT_EQ(ListingOutside(Out()), outside) << c.message;
  }
}

// Whatever moment ended the last export (its folder made but not yet its
// marker, the marker half written, the old files half deleted or half
// packed), the next export takes the folder as its own and empties it.
TEST_F(ScreensaverExportTest, AnInterruptedExportLeavesAFolderTheNextOneTakes) {
  const std::string marker = ExportFolder::MarkerName;
  // The files are what the output folder holds when the next export starts. An empty folder
  // without a marker and a marker without text must both be accepted.
  struct Case {
    const char* moment;
    std::vector<std::pair<std::string, std::string>> files;
  } cases[] = {
      {"the folder made, no marker yet", {}},
      {"the marker made, not yet written", {{marker, ""}}},
      {"half copied",
       {{marker, "made by an export"}, {"tessary", "a prepared saver"}, {"Data/Meshes/Box.EMD", "box"}}},
      {"half packed",
       {{marker, "made by an export"},
        {"tessary", "a prepared saver"},
        {"Data.rar", "Rar!"},
        {"Data/Textures/Wall.jpg", "wall"},
        {"tessary.Ab12Cd", "half an executable"}}},
      {"half deleted", {{marker, "made by an export"}, {"Data/Shaders/EMD/Phong.emt", "material"}}},
  };
  test::MessageBoxLog boxes;
  ScreensaverExport exporter("Data\\Scenes\\", "Test.xml", files_);
  for (const Case& c : cases) {
    // The previous row ended with a complete export and its marker, which would hide the state
    // this row sets up.
    fs::remove_all(Out());
    // Made explicitly because the first row has no file whose writing would create it.
    fs::create_directories(Out());
    for (const auto& file : c.files) Put("SaverData/OUT/" + file.first, file.second);
    EXPECT_TRUE(exporter.ExportPackage(IniPath().c_str())) << c.moment;
    // Leftovers such as Data.rar and tessary.Ab12Cd must be gone.
    EXPECT_EQ(Names(Listing(Out())), (std::set<std::string>{marker, "script.txt", "settings.txt", "tessary"}))
        << c.moment;
    // The planted tessary is plain text without an archive, so finding the scene shows that the
    // executable was built anew.
    EXPECT_EQ(test::EmbeddedArchiveFiles(Out() + "/tessary").count("Data\\scene.xml"), 1u) << c.moment;
  }
  EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
