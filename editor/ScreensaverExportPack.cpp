// The package's steps after the copies: pack, check, embed, icon, check.
// Each tool is started from the tool folder with an argument vector, awaited
// within its time limit and judged by its exit status.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "editor/ExportFolder.h"
#include "editor/ExportSettings.h"
#include "editor/ScreensaverExport.h"
#include "engine/files/FolderHelpers.h"
#include "engine/files/IconScript.h"
#include "engine/files/LogFile.h"
#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"

namespace {

const char kArchiver[] = "archiver";
const char kResourceTool[] = "restool";
const char kArchiveType[] = "MEDIADATA";
const char kIconType[] = "ICON";
const char kSceneEntry[] = "Data\\scene.xml";
const char kScriptName[] = "script.txt";
const WORD kUserDefaultLanguage = 0x400;

// Every file entry unpacks with a sound CRC, and the scene is among them.
bool ArchiveIsSound(const std::string& bytes, std::string* why) {
  MemoryBlock block;
  block.data = reinterpret_cast<const unsigned char*>(bytes.data());
  block.size = static_cast<uint32_t>(bytes.size());
  ArchiveEntryInfo* first = nullptr;
  bool sound = MediaArchive::ListEntries(&block, &first) > 0;
  if (!sound) *why = "it holds no entries";
  for (ArchiveEntryInfo* entry = first; sound && entry; entry = entry->next) {
    if (entry->attributes & RarArchiveWriter::kFolderAttribute) continue;
    unsigned char* unpacked = nullptr;
    unsigned int size = 0;
    sound = MediaArchive::ExtractEntry(&unpacked, &size, entry->name, &block, "") != 0;
    free(unpacked);
    if (!sound) *why = std::string("its entry ") + entry->name + " is damaged";
  }
  MediaArchive::FreeEntryList(first);
  unsigned char* scene = nullptr;
  unsigned int size = 0;
  if (sound && !MediaArchive::ExtractEntry(&scene, &size, kSceneEntry, &block, "")) {
    sound = false;
    *why = "it holds no scene (the scene file could not be copied)";
  }
  free(scene);
  return sound;
}

}  // namespace

bool ScreensaverExport::RunTool(const std::string& step, const char* tool,
                                const std::vector<std::string>& arguments, std::string* failure) const {
  const std::string program = toolFolder_ + "/" + tool;
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  int status = RunProcess(argv.data(), ToolTimeLimitMs);
  if (status == 0) return true;
  if (status == kProcessTimedOut) {
    *failure = step + ": " + program + " did not finish within 10 minutes and was stopped";
  } else if (status < 0 && access(program.c_str(), X_OK) != 0) {
    *failure = step + ": " + program + " is missing";
  } else if (status < 0) {
    *failure = step + ": " + program + " could not be started or was killed";
  } else {
    *failure = step + ": " + program + " ended with status " + std::to_string(status);
  }
  return false;
}

// A = O + "Data" packed into R = A + ".rar", R read whole and checked.
bool ScreensaverExport::Pack(const ExportFolder& out, std::string* archive, std::string* failure) const {
  const std::string data = out.FullPath() + "/Data";
  const std::string step = "packing " + data;
  if (!RunTool(step, kArchiver, {"a", "-d", "-r", "-ep1", data, data}, failure)) return false;
  const std::string packed = data + ".rar";
  if (!ReadWholeFile(packed, archive)) {
    *failure = step + ": the archiver wrote no " + packed;
    return false;
  }
  std::string why;
  if (!ArchiveIsSound(*archive, &why)) {
    *failure = "checking the archive " + packed + ": " + why;
    return false;
  }
  return true;
}

// E is rewritten whole with the archive as its content; then R and A go.
bool ScreensaverExport::Embed(const ExportFolder& out, const std::string& executable,
                              const std::string& archive, std::string* failure) const {
  const std::string step = "writing the archive into " + executable;
  if (archive.size() > UINT32_MAX / 2) {
    *failure = step + ": the archive is too large";
    return false;
  }
  HANDLE update = BeginUpdateResourceA(executable.c_str(), 0);
  if (!update) {
    *failure = step + ": it cannot be read (is \"Data/Bin/Saver.scr\" missing?)";
    return false;
  }
  if (!UpdateResourceA(update, kArchiveType, MAKEINTRESOURCEA(ArchiveResourceId), kUserDefaultLanguage,
                       archive.data(), static_cast<DWORD>(archive.size()))) {
    EndUpdateResourceA(update, 1);
    *failure = step + ": the resource was refused";
    return false;
  }
  if (!EndUpdateResourceA(update, 0)) {
    *failure = step + ": it could not be rewritten";
    return false;
  }
  const std::string data = out.FullPath() + "/Data";
  unlink((data + ".rar").c_str());
  if (access(data.c_str(), F_OK) == 0) DeleteFolderTree(data.c_str());
  return true;
}

// The icon script lies inside O and names E and the icon; the resource
// tool runs it. Without an icon file E keeps the prepared icon.
bool ScreensaverExport::ChangeIcon(const ExportFolder& out, const ExportSettings& settings,
                                   const std::string& executable, bool* changed, std::string* failure) const {
  std::string icon, script;
  if (!out.Source(settings.iniFolder, settings.icon, &icon)) {
    g_Log.Write("Export: icon %s%s not found; the screensaver keeps the prepared icon",
                settings.iniFolder.c_str(), settings.icon.c_str());
    return true;
  }
  if (!out.Destination("", kScriptName, &script) || !IconScript::Write(script.c_str(), executable, icon)) {
    *failure = "writing the icon script for " + icon;
    return false;
  }
  if (!RunTool("setting the icon " + icon, kResourceTool, {"/L", "/F:" + script}, failure)) return false;
  *changed = true;
  return true;
}

bool ScreensaverExport::CheckExecutable(const std::string& executable, size_t archiveSize, bool iconChanged,
                                        std::string* failure) const {
  bool archiveFound = false, iconFound = false;
  EnumerateResources(executable.c_str(), [&](const char* type, unsigned int id, DWORD size) {
    archiveFound =
        archiveFound || (id == ArchiveResourceId && std::string(type) == kArchiveType && size == archiveSize);
    iconFound = iconFound || (id == IconResourceId && std::string(type) == kIconType);
  });
  if (archiveFound && (iconFound || !iconChanged)) return true;
  *failure = "checking " + executable + ": it does not carry the " + (archiveFound ? "icon" : "archive");
  return false;
}

bool ScreensaverExport::Fail(const std::string& executable, const std::string& failure) const {
  unlink(executable.c_str());
  g_Log.Write("Export failed while %s", failure.c_str());
  MessageBoxA(nullptr, ("The export failed while " + failure + ".\nNo screensaver was written.").c_str(),
              MessageCaption, MB_OK | MB_ICONERROR);
  return false;
}
