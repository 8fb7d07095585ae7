#include "engine/files/FileDialogs.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/files/PathHelpers.h"
#include "platform/dialog/Dialog.h"
#include "platform/system/System.h"

bool ShowOpenFileDialog(char* outFileName, char* outFolder, const char* startSubfolder, const char* filter,
                        void* owner) {
  char file[kFileDialogBufferSize] = {};
  char title[kFileDialogBufferSize] = {};
  strncpy(file, filter ? filter : "", sizeof file - 1);
  std::string working = CurrentFolder();
  std::string initialFolder = working + (startSubfolder ? startSubfolder : "");
  OPENFILENAMEA dialog = {};
  dialog.hwndOwner = static_cast<HWND>(owner);
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = sizeof file;
  dialog.lpstrFileTitle = title;
  dialog.nMaxFileTitle = sizeof title;
  dialog.lpstrInitialDir = initialFolder.c_str();
  dialog.lpstrTitle = "Open File";
  dialog.Flags = OFN_FILEMUSTEXIST;
  dialog.lpstrDefExt = filter;
  if (!GetOpenFileNameA(&dialog)) return false;
  // A file elsewhere has no name relative to the working folder.
  if (strncmp(file, (working + "/").c_str(), working.size() + 1) != 0) return false;
  char relative[kFileDialogBufferSize];
  StripPathPrefix((working + "/").c_str(), file, relative);
  GetFolderPart(relative, outFolder);
  memcpy(outFileName, title, strlen(title) + 1);
  return true;
}
