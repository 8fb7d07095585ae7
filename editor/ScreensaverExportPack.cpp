// The package's steps after the copies: pack, check, embed, icon, check.
// Each tool is started from the tool folder with an argument vector, awaited
// within its time limit and judged by its exit status.
#include <unistd.h>

#include <cstdint>

#include "editor/ExportFolder.h"
#include "editor/ExportSettings.h"
#include "editor/ScreensaverExport.h"
#include "engine/files/ArchiveFileCheck.h"
#include "engine/files/FolderHelpers.h"
#include "engine/files/IconScript.h"
#include "engine/files/LogFile.h"

namespace {

const char kArchiver[] = "archiver";
const char kResourceTool[] = "restool";
const char kArchiveType[] = "MEDIADATA";
const char kIconType[] = "ICON";
const char kSceneEntry[] = "Data\\scene.xml";
const char kScriptName[] = "script.txt";
const WORD kUserDefaultLanguage = 0x400;

// Every file entry unpacks with a sound CRC, and the scene is among them.
bool ArchiveIsSound(const ArchiveFileCheck& archive, std::string* why) {
  // The order of the tests picks the message: an empty archive is reported first, then a damaged
  // entry by name, and a lacking scene only once the entries have proved sound.
  std::string damaged;
  if (archive.EntryCount() == 0) {
    *why = "it holds no entries";
  } else if (archive.FindDamagedEntry(&damaged)) {
    *why = "its entry " + damaged + " is damaged";
  } else if (!archive.Extracts(kSceneEntry)) {
    *why = "it holds no scene (the scene file could not be copied)";
  } else {
    return true;
  }
  return false;
}

}  // namespace

// Every tool goes through here, so a step fails unless its tool ends with status 0. On failure the
// text starts with `step`, because the caller passes it on unchanged.
bool ScreensaverExport::RunTool(const std::string& step, const char* tool,
                                const std::vector<std::string>& arguments, std::string* failure) const {
  const std::string program = toolFolder_ + "/" + tool;
  // The vector holds bare pointers into `program` and `arguments`, so both must outlive the call
  // and must not change before it. The closing null marks the end of the list.
  std::vector<const char*> argv = {program.c_str()};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  int status = RunProcess(argv.data(), ToolTimeLimitMs);
  if (status == 0) return true;
  // The timeout is told apart before the sign tests, so its message does not depend on the sign of
  // kProcessTimedOut. `access` runs only after a negative status and merely chooses between two
  // messages.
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

// A = O + "Data" packed into R = A + ".rar", R checked where it lies.
bool ScreensaverExport::Pack(const ExportFolder& out, uint64_t* archiveSize, std::string* failure) const {
  // With O = "/w/Out" the folder packed is "/w/Out/Data" and the archive expected beside it is
  // "/w/Out/Data.rar".
  const std::string data = out.FullPath() + "/Data";
  const std::string step = "packing " + data;
  // `data` is passed twice: first as the archive's name, to which the tool adds ".rar", then as
  // the folder to pack. The stored names must begin with "Data\", or the look-up of kSceneEntry
  // finds no scene.
  if (!RunTool(step, kArchiver, {"a", "-d", "-r", "-ep1", data, data}, failure)) return false;
  const std::string packed = data + ".rar";
  ArchiveFileCheck archive(packed);
  // Exit status 0 alone is not taken as proof: the file has to be there and readable too.
  // `archiveSize` is set only after every check has passed, and Embed and CheckExecutable rely on
  // that number.
  if (!archive.IsReadable()) {
    *failure = step + ": the archiver wrote no " + packed;
    return false;
  }
  std::string why;
  if (!ArchiveIsSound(archive, &why)) {
    *failure = "checking the archive " + packed + ": " + why;
    return false;
  }
  *archiveSize = archive.Size();
  return true;
}

// E is rewritten whole with R as its content, copied file to file; then R
// and A go.
bool ScreensaverExport::Embed(const ExportFolder& out, const std::string& executable, uint64_t archiveSize,
                              std::string* failure) const {
  const std::string step = "writing the archive into " + executable;
  // The limit is 4294967295 / 2 = 2147483647 bytes: that size still passes, one byte more is
  // refused. It is tested before the update is opened, so there is no handle to discard.
  if (archiveSize > UINT32_MAX / 2) {
    *failure = step + ": the archive is too large";
    return false;
  }
  // The 0 keeps the resources E already has, among them the prepared icon that stays when no other
  // is set.
  HANDLE update = BeginUpdateResourceA(executable.c_str(), 0);
  if (!update) {
    *failure = step + ": it cannot be read (is \"Data/Bin/Saver.scr\" missing?)";
    return false;
  }
  const std::string data = out.FullPath() + "/Data";
  if (!UpdateResourceFromFile(update, kArchiveType, MAKEINTRESOURCEA(ArchiveResourceId), kUserDefaultLanguage,
                              (data + ".rar").c_str())) {
    // The 1 discards the pending update and closes the handle, so a refused resource leaves E as
    // it was.
    EndUpdateResourceA(update, 1);
    *failure = step + ": the resource was refused";
    return false;
  }
  // The change reaches E only in this call, so its result decides whether the embedding worked.
  if (!EndUpdateResourceA(update, 0)) {
    *failure = step + ": it could not be rewritten";
    return false;
  }
  // R and A may go only now that E carries the archive; each failing return above leaves them in
  // place. The folder is tested first because the archiver may already have removed it.
  unlink((data + ".rar").c_str());
  if (access(data.c_str(), F_OK) == 0) DeleteFolderTree(data.c_str());
  return true;
}

// The icon script lies inside O and names E and the icon; the resource
// tool runs it. Without an icon file E keeps the prepared icon.
bool ScreensaverExport::ChangeIcon(const ExportFolder& out, const ExportSettings& settings,
                                   const std::string& executable, bool* changed, std::string* failure) const {
  // `changed` is written only after the tool has succeeded, so the caller must set it to false
  // beforehand. A missing icon file is no failure: it returns true with `changed` untouched.
  std::string icon, script;
  if (!out.Source(settings.iniFolder, settings.icon, &icon)) {
    g_Log.Write("Export: icon %s%s not found; the screensaver keeps the prepared icon",
                settings.iniFolder.c_str(), settings.icon.c_str());
    return true;
  }
  // Destination fills `script`, so it has to stand before Write in this condition.
  if (!out.Destination("", kScriptName, &script) || !IconScript::Write(script.c_str(), executable, icon)) {
    *failure = "writing the icon script for " + icon;
    return false;
  }
  if (!RunTool("setting the icon " + icon, kResourceTool, {"/L", "/F:" + script}, failure)) return false;
  *changed = true;
  return true;
}

// Reads E back from disk instead of relying on the earlier steps. The archive counts only with the
// right id, type and exact size: one of 5000000 bytes needs a resource of 5000000. Embed's limit
// keeps that size within the 32 bits of `size`.
bool ScreensaverExport::CheckExecutable(const std::string& executable, uint64_t archiveSize, bool iconChanged,
                                        std::string* failure) const {
  bool archiveFound = false, iconFound = false;
  EnumerateResources(executable.c_str(), [&](const char* type, unsigned int id, DWORD size) {
    // Each flag is or-ed with its old value, so a later resource that does not match cannot clear
    // it.
    archiveFound =
        archiveFound || (id == ArchiveResourceId && std::string(type) == kArchiveType && size == archiveSize);
    iconFound = iconFound || (id == IconResourceId && std::string(type) == kIconType);
  });
  // The icon is required only when ChangeIcon reported a change. If both are missing, the message
  // names the archive.
  if (archiveFound && (iconFound || !iconChanged)) return true;
  *failure = "checking " + executable + ": it does not carry the " + (archiveFound ? "icon" : "archive");
  return false;
}

// Returns false in every case, so a caller can end with its result. `failure` must read on after
// "while", which is why the steps are worded like "packing ..." or "writing ...". The result of
// `unlink` is ignored, as E may not exist yet.
bool ScreensaverExport::Fail(const std::string& executable, const std::string& failure) const {
  unlink(executable.c_str());
  g_Log.Write("Export failed while %s", failure.c_str());
  MessageBoxA(nullptr, ("The export failed while " + failure + ".\nNo screensaver was written.").c_str(),
              MessageCaption, MB_OK | MB_ICONERROR);
  return false;
}
