/*
 * Runs the platform's open and save dialogs and copies the choice to the caller only once it is
 * accepted. FilterList and Request build the dialog structure over buffers in the calling
 * function, which must stay alive until the dialog returns. The general open dialog splits the
 * path into folder and name and takes only files below the working folder, while the save dialog
 * gives the full path and the picture dialog the bare name.
 */
#include "engine/files/FileDialogs.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/files/PathHelpers.h"
#include "platform/dialog/Dialog.h"
#include "platform/system/System.h"

namespace {

const char kTexturesFilter[] = "Textures (*.*)";
const char kEveryFile[] = "*.*";

// The filter list of a dialog with one filter: its name and its pattern,
// each ending in a zero, and the zero that ends the list (c_str's).
std::string FilterList(const char* name, const char* pattern) {
  std::string list = name ? name : "";
  list += '\0';
  list += pattern ? pattern : "";
  list += '\0';
  return list;
}

// A dialog request: `file` starts as the pattern and receives the chosen
// path, `name` the file name; both hold kFileDialogBufferSize characters.
// The filter list must outlive the request.
OPENFILENAMEA Request(char* file, char* name, const char* caption, const char* startFolder,
                      const std::string& filters, const char* pattern, const char* extension, void* owner,
                      DWORD flags) {
  // Copies at most 511 characters and relies on the caller's zeroed buffer for the closing zero of
  // a longer pattern.
  strncpy(file, pattern ? pattern : "", kFileDialogBufferSize - 1);
  OPENFILENAMEA dialog = {};
  dialog.hwndOwner = static_cast<HWND>(owner);
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = kFileDialogBufferSize;
  dialog.lpstrFileTitle = name;
  dialog.nMaxFileTitle = kFileDialogBufferSize;
  dialog.lpstrInitialDir = startFolder;
  dialog.lpstrTitle = caption;
  dialog.Flags = flags;
  dialog.lpstrDefExt = extension;
  return dialog;
}

// An open dialog for an existing file.
bool AskForFile(char* file, char* name, const char* caption, const char* startFolder, const char* filterName,
                const char* pattern, const char* extension, void* owner) {
  const std::string filters = FilterList(filterName, pattern);
  OPENFILENAMEA dialog =
      Request(file, name, caption, startFolder, filters, pattern, extension, owner, OFN_FILEMUSTEXIST);
  return GetOpenFileNameA(&dialog) != 0;
}

}  // namespace

bool ShowOpenFileDialog(char* outFileName, char* outFolder, const char* startSubfolder, const char* filter,
                        void* owner) {
  // The one filter serves as filter name, pattern and default extension alike.
  return ShowTitledOpenDialog(outFileName, outFolder, "Open File", startSubfolder, filter, filter, filter,
                              owner);
}

bool ShowTitledOpenDialog(char* outFileName, char* outFolder, const char* title, const char* startSubfolder,
                          const char* filterName, const char* pattern, const char* extension, void* owner) {
  char file[kFileDialogBufferSize] = {};
  char name[kFileDialogBufferSize] = {};
  std::string working = CurrentFolder();
  // Plain joining, so startSubfolder brings its own leading separator: /work and /Data/ give
  // /work/Data/.
  std::string initialFolder = working + (startSubfolder ? startSubfolder : "");
  if (!AskForFile(file, name, title, initialFolder.c_str(), filterName, pattern, extension, owner))
    return false;
  // A file elsewhere has no name relative to the working folder.
  if (strncmp(file, (working + "/").c_str(), working.size() + 1) != 0) return false;
  // The slash in the test above keeps /work2/a.emd from passing as a file below /work, while
  // /work/Data/a.emd goes on as Data/a.emd.
  char relative[kFileDialogBufferSize];
  StripPathPrefix((working + "/").c_str(), file, relative);
  GetFolderPart(relative, outFolder);
  memcpy(outFileName, name, strlen(name) + 1);
  return true;
}

bool ShowSaveFileDialog(char* outPath, const char* title, const char* startSubfolder, const char* filterName,
                        const char* pattern, const char* extension, void* owner) {
  char file[kFileDialogBufferSize] = {};
  char name[kFileDialogBufferSize] = {};
  const std::string initialFolder = CurrentFolder() + (startSubfolder ? startSubfolder : "");
  const std::string filters = FilterList(filterName, pattern);
  // Here the file need not exist yet, but its folder must.
  OPENFILENAMEA dialog = Request(file, name, title, initialFolder.c_str(), filters, pattern, extension, owner,
                                 OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST);
  if (!GetSaveFileNameA(&dialog)) return false;
  // The full path is given with no test against the working folder, so a file may be saved
  // elsewhere.
  memcpy(outPath, file, strlen(file) + 1);
  return true;
}

bool ShowPictureDialog(char* outFileName, const char* title, const char* startSubfolder, void* owner) {
  char file[kFileDialogBufferSize] = {};
  char name[kFileDialogBufferSize] = {};
  // Needs a startSubfolder that is not null, unlike the other dialogs; an empty one starts in the
  // working folder.
  const std::string initialFolder = CurrentFolder() + startSubfolder;
  if (!AskForFile(file, name, title, initialFolder.c_str(), kTexturesFilter, kEveryFile, ".*", owner))
    return false;
  memcpy(outFileName, name, strlen(name) + 1);
  return true;
}
