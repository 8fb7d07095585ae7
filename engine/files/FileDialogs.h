// The open-file dialog as the engine's panels use it: a file below the
// working folder, given back as its folder and its name.
#pragma once

#include <cstddef>

// Starts in working folder + startSubfolder (callers pass "\Data\"), shows
// files matching `filter` ("*.xml"). On success the working folder is as it
// was, `outFolder` holds the chosen file's folder relative to the working
// folder (ending in a separator) and `outFileName` its name; both buffers hold
// kFileDialogBufferSize characters. False on cancel or for a file outside the
// working folder, outputs untouched.
bool ShowOpenFileDialog(char* outFileName, char* outFolder, const char* startSubfolder, const char* filter,
                        void* owner);
// The same under the title, for files matching `pattern` (also the initial
// name), with `extension` as the default one (".emd").
bool ShowTitledOpenDialog(char* outFileName, char* outFolder, const char* title, const char* startSubfolder,
                          const char* pattern, const char* extension, void* owner);

// The save dialog of a panel: a file matching `pattern` (also the initial
// name) in working folder + startSubfolder, under the title, asking before
// it replaces a file; `extension` is added to a name typed without one. On
// success `outPath` (kFileDialogBufferSize characters) holds the chosen
// path and the working folder is as it was; false on cancel, output
// untouched.
bool ShowSaveFileDialog(char* outPath, const char* title, const char* startSubfolder, const char* pattern,
                        const char* extension, void* owner);

// The picture chooser of the terrain and grass panels: any file that exists,
// starting in working folder + startSubfolder ("/Data/Textures/Terra/"),
// under the title. On success `outFileName` (kFileDialogBufferSize
// characters) holds the chosen file's name alone and the working folder is
// as it was; false on cancel, output untouched.
bool ShowPictureDialog(char* outFileName, const char* title, const char* startSubfolder, void* owner);

constexpr size_t kFileDialogBufferSize = 512;
