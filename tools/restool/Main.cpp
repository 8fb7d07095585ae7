// The resource tool: lists and rewrites the resource table appended to an
// executable.
//   restool list <file>
//   restool set <file> <type> <id> <data file>     (adds or replaces)
//   restool delete <file> <type> <id>
//   restool copy <from file> <to file>             (every resource of one into the other)
//   restool /L /F:<script>                         (runs an icon script: the icon file
//                                                   becomes resource "ICON" 224)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/files/IconScript.h"
#include "platform/system/System.h"

namespace {

const int kFailed = 1;
const int kUsageError = 2;
const char kIconType[] = "ICON";
const unsigned int kIconId = 224;
const char kScriptOption[] = "/F:";

// Accepts a decimal id only if the whole text is used up: "224" gives 224, while "", "12x", "0"
// and "65536" are refused and leave `*id` as it was. The upper limit is the largest value
// MAKEINTRESOURCEA can carry in its 16 bits.
bool ParseId(const char* text, unsigned int* id) {
  char* end = nullptr;
  unsigned long value = strtoul(text, &end, 10);
  if (!*text || *end || value == 0 || value > 0xFFFF) return false;
  *id = static_cast<unsigned int>(value);
  return true;
}

struct Change {
  std::string type;
  unsigned int id;
  std::string bytes;
};

// Sends all the changes through one update handle, so they are committed together or, if one is
// refused, discarded together by the non-zero last argument of EndUpdateResourceA.
bool Apply(const char* file, const std::vector<Change>& changes) {
  // The zero keeps the resources the file already has; the changes are merged into them.
  HANDLE update = BeginUpdateResourceA(file, 0);
  if (!update) return false;
  bool ok = true;
  for (const Change& change : changes) {
    // The call stands before `&& ok` so that it still runs after an earlier entry has failed, and
    // one success cannot hide that failure.
    ok = UpdateResourceA(update, change.type.c_str(), MAKEINTRESOURCEA(change.id), 0x400, change.bytes.data(),
                         static_cast<DWORD>(change.bytes.size())) &&
         ok;
  }
  return EndUpdateResourceA(update, ok ? 0 : 1) && ok;
}

int List(const char* file) {
  bool ok = EnumerateResources(file, [](const char* type, unsigned int id, DWORD size) {
    printf("%s %u %lu\n", type, id, static_cast<unsigned long>(size));
  });
  return ok ? 0 : kFailed;
}

int Set(const char* file, const char* type, const char* idText, const char* dataFile) {
  unsigned int id = 0;
  std::string bytes;
  // kUsageError makes main print the usage text, where kFailed gives only a line naming the
  // command.
  if (!ParseId(idText, &id)) return kUsageError;
  // Delete hands Apply an entry without bytes, so an empty data file is stopped here; passed on,
  // it would be the same request as a deletion.
  if (!ReadWholeFile(dataFile, &bytes) || bytes.empty()) {
    fprintf(stderr, "restool: cannot read %s (or it is empty)\n", dataFile);
    return kFailed;
  }
  return Apply(file, {{type, id, bytes}}) ? 0 : kFailed;
}

int Delete(const char* file, const char* type, const char* idText) {
  unsigned int id = 0;
  if (!ParseId(idText, &id)) return kUsageError;
  return Apply(file, {{type, id, ""}}) ? 0 : kFailed;
}

// Reads each resource's bytes through the layer's loader, pointed at `from`.
int Copy(const char* from, const char* to) {
  // Types and ids are collected first, as the loop below fills in the bytes of each entry before
  // anything is written to `to`.
  std::vector<Change> changes;
  EnumerateResources(from, [&](const char* type, unsigned int id, DWORD) {
    changes.push_back({type, id, ""});
  });
  // Must come before the loop: the null module handles below lead to `from` only through this
  // setting.
  SetResourceModulePath(from);
  for (Change& change : changes) {
    HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(change.id), change.type.c_str());
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    // One resource that cannot be loaded ends the copy before Apply is reached, so `to` stays
    // untouched.
    if (!bytes) return kFailed;
    // The length is given explicitly because resource data may contain zero bytes.
    change.bytes.assign(bytes, SizeofResource(nullptr, found));
  }
  return Apply(to, changes) ? 0 : kFailed;
}

// An icon file starts with a six-byte header, so there must be more than that. The count of 4 in
// the comparison is needed because the literal begins with a zero byte and would otherwise be
// taken as empty.
bool IsIconFile(const std::string& bytes) {
  return bytes.size() > 6 && bytes.compare(0, 4, "\0\0\1\0", 4) == 0;
}

// The script's own steps: open the file, which must carry resources, set the
// icon, save as the named file.
int RunIconScript(const char* scriptFile) {
  std::string text;
  IconScript::Paths paths;
  if (!ReadWholeFile(scriptFile, &text) || !IconScript::Read(text, &paths)) {
    fprintf(stderr, "restool: %s is no icon script\n", scriptFile);
    return kFailed;
  }
  // Opened only to give an unreadable file its own message, apart from the one for a file without
  // resources.
  FILE* opened = fopen(paths.openFile.c_str(), "rb");
  if (!opened) {
    fprintf(stderr, "Opening a file produced a fatal error.\n");
    return kFailed;
  }
  fclose(opened);
  // The callback does nothing; only the returned success matters here.
  if (!EnumerateResources(paths.openFile.c_str(), [](const char*, unsigned int, DWORD) {})) {
    fprintf(stderr, "The file contains no resources.\n");
    return kFailed;
  }
  // The icon is checked before anything is written, so a bad one leaves the target as it was.
  std::string icon;
  if (!ReadWholeFile(paths.icon, &icon) || !IsIconFile(icon)) {
    fprintf(stderr, "restool: %s is no icon file\n", paths.icon.c_str());
    return kFailed;
  }
  std::string image;
  // With two different names the original is copied first and the icon goes into the copy, leaving
  // `openFile` unchanged. With equal names the copy is skipped and Apply updates the file in
  // place.
  if (paths.saveAs != paths.openFile &&
      !(ReadWholeFile(paths.openFile, &image) && ReplaceFileAtomically(paths.saveAs, image, 0755, false))) {
    fprintf(stderr, "restool: cannot write %s\n", paths.saveAs.c_str());
    return kFailed;
  }
  return Apply(paths.saveAs.c_str(), {{kIconType, kIconId, icon}}) ? 0 : kFailed;
}

int Usage() {
  fprintf(stderr,
          "usage: restool list <file>\n"
          "       restool set <file> <type> <id> <data file>\n"
          "       restool delete <file> <type> <id>\n"
          "       restool copy <from file> <to file>\n"
          "       restool /L /F:<script>\n");
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  int result = kUsageError;
  if (command == "list" && argc == 3) {
    result = List(argv[2]);
  } else if (command == "set" && argc == 6) {
    result = Set(argv[2], argv[3], argv[4], argv[5]);
  } else if (command == "delete" && argc == 5) {
    result = Delete(argv[2], argv[3], argv[4]);
  } else if (command == "copy" && argc == 4) {
    result = Copy(argv[2], argv[3]);
  } else if (command == "/L" && argc == 3 && strncmp(argv[2], kScriptOption, strlen(kScriptOption)) == 0) {
    result = RunIconScript(argv[2] + strlen(kScriptOption));
  }
  // Covers an unknown command and a wrong argument count, where `result` kept its first value, as
  // well as a bad id reported by Set or Delete.
  if (result == kUsageError) return Usage();
  if (result != 0) fprintf(stderr, "restool: %s failed\n", command.c_str());
  return result;
}
