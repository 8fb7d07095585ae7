/*
 * Builds a small working folder W inside a parent P for each editor test, moves the process into
 * it and records what is on disk, so that a test can tell what changed. SetUp fills W with a
 * saver, short made-up assets and an INI, and describes the scene's files in files_. Tests then
 * add or replace files through Put and WriteIni, and compare Listing results from before and after
 * the code they run. The current folder and g_Log belong to the whole process, so TearDown has to
 * undo what SetUp did to them.
 */
#include "tests/editor/ScratchWorkingFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/files/LogFile.h"
#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace test {

namespace {

// Follows the [EXPORT] lines in the INI and opens with a section header of its own, so those lines
// stay in their section. Each path here must also be in kSaverData, or the INI would name a file
// that SetUp doesn't create.
const char kFixedAssets[] =
    "[DIGITS]\n"
    "digits=Digits/digits.tga\n"
    "[Clock]\n"
    "Table=Clock/Table.jpg\n"
    "HourArrow=Clock/HourArrow.tga\n"
    "MinuteArrow=Clock/MinuteArrow.tga\n"
    "SecondArrow=Clock/SecondArrow.tga\n"
    "[LOADER]\n"
    "Loader=Notification/Loader.jpg\n"
    "Corner_ld=Notification/loader_ld.tga\n"
    "Corner_lu=Notification/loader_lu.tga\n"
    "Corner_rd=Notification/loader_rd.tga\n"
    "Corner_ru=Notification/loader_ru.tga\n"
    "[DIALOG]\n"
    "screen_settings=Bitmap/screen_settings.bmp\n"
    "Preview=Bitmap/Preview.bmp\n"
    "Dialog_text=cfg/text.txt\n";

const char* const kSaverData[] = {
    "Digits/digits.tga",
    "Clock/Table.jpg",
    "Clock/HourArrow.tga",
    "Clock/MinuteArrow.tga",
    "Clock/SecondArrow.tga",
    "Notification/Loader.jpg",
    "Notification/loader_ld.tga",
    "Notification/loader_lu.tga",
    "Notification/loader_rd.tga",
    "Notification/loader_ru.tga",
    "Bitmap/screen_settings.bmp",
    "Bitmap/Preview.bmp",
    "cfg/text.txt",
    "cfg/settings.txt",
};

}  // namespace

void ScratchWorkingFolder::SetUp() {
  // Read before the chdir below, since P, the log and the way back are all built from it.
  previous_ = CurrentFolder();
  parent_ = previous_ + "/P";
  working_ = parent_ + "/W";
  fs::create_directories(working_);
  fs::create_directories(parent_ + "/outside");
  ASSERT_EQ(chdir(working_.c_str()), 0);
  g_Log.Open((previous_ + "/export.log").c_str());

  // The literal is split because a hex escape takes every hex digit after it: joined up, the E of
  // ELF would become part of the escape.
  Put("Data/Bin/Saver.scr",
      "\x7f"
      "ELF prepared saver");
  // The first 0 keeps the resources already in the file, and the 0 given to EndUpdateResourceA
  // writes the change instead of discarding it. The size 13 is "audio library" without its closing
  // zero.
  HANDLE update = BeginUpdateResourceA("Data/Bin/Saver.scr", 0);
  UpdateResourceA(update, "BASS", MAKEINTRESOURCEA(471), 0x400, "audio library", 13);
  ASSERT_TRUE(EndUpdateResourceA(update, 0));
  chmod("Data/Bin/Saver.scr", 0755);
  Put("Data/Scenes/Test.xml", "<Scene/>");
  Put("Data/Meshes/Box.EMD", "box mesh");
  Put("Data/Textures/Wall.jpg", "wall picture");
  Put("Data/GUI/Skin.png", "skin");
  Put("Data/Editor/Arrow.png", "arrow");
  Put("Data/Shaders/Glow.fxo", "glow effect");
  Put("Data/Shaders/EMD/Phong.emt", "built-in material");
  Put("Data/Shaders/EMD/Mine.mtl", "user material");
  Put("Data/Sounds/Loop.ogg", "music");
  Put("Data/Sounds/Chime.wav", "chime");
  Put("Data/Meshes/Column.eap", "graph");
  Put("Data/Meshes/Bend.ESA", "sequence");
  for (const char* asset : kSaverData) Put(std::string("SaverData/") + asset, std::string("asset ") + asset);
  // The length is given because the bytes begin with zeros, and without it the string would end up
  // empty: six header bytes and four letters make 10.
  Put("SaverData/Bitmap/icon.ico", std::string("\0\0\1\0\1\0icon", 10));
  WriteIni("OutDirectory=OUT\nSaverFileName=tessary\nSettings=cfg/settings.txt\nIcon=Bitmap/icon.ico\n");

  files_.models = {{"Box.EMD", "Data\\Meshes\\"}};
  files_.textures = {
      {"Wall.jpg", "Data\\Textures\\"}, {"Skin.png", "Data\\GUI\\"}, {"Arrow.png", "Data/Editor/"}};
  files_.effects = {{"Glow.fxo", "Data\\Shaders\\"}};
  // Materials are listed without an extension: Phong stands for Phong.emt and Mine, flagged true,
  // for Mine.mtl. The folder is spelled with doubled and mixed separators, yet it means the same
  // Data/Shaders/EMD.
  files_.materials = {{"Phong", "Data//Shaders//EMD//\\", false}, {"Mine", "Data//Shaders//EMD//\\", true}};
  files_.streams = {"Data\\Sounds\\Loop.ogg"};
  files_.samples = {"Data\\Sounds\\Chime.wav"};
  files_.graphs = {{{"Column.eap", "Data\\Meshes\\"}, {{"Bend.ESA", "Data\\Meshes\\"}}}};
}

void ScratchWorkingFolder::TearDown() {
  g_Log.Close();
  SetResourceModulePath(nullptr);
  // Without the way back, the next SetUp would take W as its starting folder and nest another P
  // inside it.
  ASSERT_EQ(chdir(previous_.c_str()), 0);
}

void ScratchWorkingFolder::Put(const std::string& relative, const std::string& bytes) const {
  fs::path path = fs::path(working_) / relative;
  fs::create_directories(path.parent_path());
  WriteFile(path.string(), bytes);
}

void ScratchWorkingFolder::WriteIni(const std::string& exportLines) const {
  Put("SaverData/Test.ini", "[EXPORT]\n" + exportLines + kFixedAssets);
}

// Maps each path relative to `folder` to its mode, and for anything but a folder also its size and
// modification time; contents aren't read. Links are listed as themselves and not entered. A
// folder that can't be opened gives an empty map.
std::map<std::string, std::string> ScratchWorkingFolder::Listing(const std::string& folder) {
  std::map<std::string, std::string> entries;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    struct stat info;
    if (lstat(entry->path().c_str(), &info) != 0) continue;
    // A folder's own time changes with its entries, which are listed.
    std::string& value = entries[fs::relative(entry->path(), folder).string()];
    // The mode includes the type bits, so a file replaced by a link shows as a change. An 8-byte
    // file with permissions 0644 gives "33188 8 " and then its time.
    value = std::to_string(info.st_mode);
    if (!S_ISDIR(info.st_mode)) {
      value += " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
               std::to_string(info.st_mtim.tv_nsec);
    }
  }
  return entries;
}

std::map<std::string, std::string> ScratchWorkingFolder::ListingOutside(const std::string& inside) const {
  std::map<std::string, std::string> entries = Listing(parent_);
  const std::string folder = fs::relative(inside, parent_).string();
  for (auto entry = entries.begin(); entry != entries.end();) {
    // The slash keeps siblings apart: for W/SaverData/OUT, the entry W/SaverData/OUT/a is dropped
    // while W/SaverData/OUT2 stays.
    bool within = entry->first == folder || entry->first.compare(0, folder.size() + 1, folder + "/") == 0;
    entry = within ? entries.erase(entry) : std::next(entry);
  }
  return entries;
}

std::string ScratchWorkingFolder::LogText() const {
  // Closed first so that the file holds everything logged so far; a test should call this after
  // the code whose log it wants.
  g_Log.Close();
  return ReadFile(previous_ + "/export.log");
}

}  // namespace test
