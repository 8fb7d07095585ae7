// The archiver the exporter starts: "a [-d] [-r] [-ep1] <archive> <folder>"
// packs the folder into <archive>.rar (stored entries, names from the
// folder's own name on), and with -d deletes what it packed once the archive
// is written and closed. Paths may be written the Windows way (back slashes,
// any case).
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/system/System.h"
#include "tools/archiver/FolderPacker.h"

namespace {

const int kFatalError = 2;
const int kUsageError = 7;

struct Options {
  bool deletePacked = false;
  bool recurse = false;
  std::string archive;
  std::string folder;
};

bool ParseOptions(int argc, char** argv, Options* options) {
  if (argc < 2 || strcmp(argv[1], "a") != 0) return false;
  int positional = 0;
  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "-d") {
      options->deletePacked = true;
    } else if (argument == "-r") {
      options->recurse = true;
    } else if (argument == "-ep1") {
      // Names always start at the folder's own name.
    } else if (argument[0] == '-') {
      return false;
    } else if (positional++ == 0) {
      options->archive = ResolvePath(argument.c_str());
    } else if (positional == 2) {
      options->folder = ResolvePath(argument.c_str());
    } else {
      return false;
    }
  }
  return positional == 2;
}

// The archive takes ".rar" unless its name already ends so.
std::string ArchiveFileName(const std::string& archive) {
  size_t length = archive.size();
  if (length >= 4 && strcasecmp(archive.c_str() + length - 4, ".rar") == 0) return archive;
  return archive + ".rar";
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    fprintf(stderr, "usage: archiver a [-d] [-r] [-ep1] <archive> <folder>\n");
    return kUsageError;
  }
  FolderPacker packer(options.folder, options.recurse);
  if (!packer.Write(ArchiveFileName(options.archive))) {
    fprintf(stderr, "archiver: %s\n", packer.Error().c_str());
    return kFatalError;
  }
  if (options.deletePacked) packer.DeletePacked();
  return 0;
}
