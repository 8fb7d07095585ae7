// The open-file dialog as the engine's panels use it: a file below the
// working folder, given back as its folder and its name.
#pragma once

#include <cstddef>

// Every dialog belongs to `owner` (the tools pass the device's window) and
// names its one filter; a filter's pattern is matched without regard to
// letter case, and "*.*" takes every file.
//
// Starts in working folder + startSubfolder (callers pass "\Data\"), shows
// files matching `filter` ("*.xml"), which also names the filter. On success
// the working folder is as it was, `outFolder` holds the chosen file's
// folder relative to the working folder (ending in a separator) and
// `outFileName` its name; both buffers hold kFileDialogBufferSize
// characters. False on cancel or for a file outside the working folder,
// outputs untouched.
bool ShowOpenFileDialog(char* outFileName, char* outFolder, const char* startSubfolder, const char* filter,
                        void* owner);
// The same under the title, for files matching `pattern` (also the initial
// name) under the filter's name ("Vortane Model (*.emd)"), with `extension`
// as the default one (".emd").
bool ShowTitledOpenDialog(char* outFileName, char* outFolder, const char* title, const char* startSubfolder,
                          const char* filterName, const char* pattern, const char* extension, void* owner);

// The save dialog of a panel: a file matching `pattern` (also the initial
// name) under the filter's name, in working folder + startSubfolder, under
// the title, asking before it replaces a file; `extension` is added to a
// name typed without one. On success `outPath` (kFileDialogBufferSize
// characters) holds the chosen path and the working folder is as it was;
// false on cancel, output untouched.
bool ShowSaveFileDialog(char* outPath, const char* title, const char* startSubfolder, const char* filterName,
                        const char* pattern, const char* extension, void* owner);

// The texture chooser of the panels: any file that exists, under the filter
// "Textures (*.*)", starting in working folder + startSubfolder
// ("/Data/Textures/Terra/"), under the title. On success `outFileName`
// (kFileDialogBufferSize characters) holds the chosen file's name alone and
// the working folder is as it was; false on cancel, output untouched.
bool ShowPictureDialog(char* outFileName, const char* title, const char* startSubfolder, void* owner);

constexpr size_t kFileDialogBufferSize = 512;
