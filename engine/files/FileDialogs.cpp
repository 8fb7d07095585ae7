#include "engine/files/FileDialogs.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/files/PathHelpers.h"
#include "platform/dialog/Dialog.h"
#include "platform/system/System.h"

namespace {

// An open dialog for an existing file; `file` and `title` hold
// kFileDialogBufferSize characters.
bool AskForFile(char* file, char* title, const char* caption, const char* startFolder, const char* filter,
                const char* extension, void* owner) {
  strncpy(file, filter ? filter : "", kFileDialogBufferSize - 1);
  OPENFILENAMEA dialog = {};
  dialog.hwndOwner = static_cast<HWND>(owner);
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = kFileDialogBufferSize;
  dialog.lpstrFileTitle = title;
  dialog.nMaxFileTitle = kFileDialogBufferSize;
  dialog.lpstrInitialDir = startFolder;
  dialog.lpstrTitle = caption;
  dialog.Flags = OFN_FILEMUSTEXIST;
  dialog.lpstrDefExt = extension;
  return GetOpenFileNameA(&dialog) != 0;
}

}  // namespace

bool ShowOpenFileDialog(char* outFileName, char* outFolder, const char* startSubfolder, const char* filter,
                        void* owner) {
  char file[kFileDialogBufferSize] = {};
  char title[kFileDialogBufferSize] = {};
  std::string working = CurrentFolder();
  std::string initialFolder = working + (startSubfolder ? startSubfolder : "");
  if (!AskForFile(file, title, "Open File", initialFolder.c_str(), filter, filter, owner)) return false;
  // A file elsewhere has no name relative to the working folder.
  if (strncmp(file, (working + "/").c_str(), working.size() + 1) != 0) return false;
  char relative[kFileDialogBufferSize];
  StripPathPrefix((working + "/").c_str(), file, relative);
  GetFolderPart(relative, outFolder);
  memcpy(outFileName, title, strlen(title) + 1);
  return true;
}

bool ShowPictureDialog(char* outFileName, const char* title, const char* startSubfolder, void* owner) {
  char file[kFileDialogBufferSize] = {};
  char name[kFileDialogBufferSize] = {};
  const std::string initialFolder = CurrentFolder() + startSubfolder;
  if (!AskForFile(file, name, title, initialFolder.c_str(), "*.*", ".*", owner)) return false;
  memcpy(outFileName, name, strlen(name) + 1);
  return true;
}
