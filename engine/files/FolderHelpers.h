// Copying files into new folder trees and deleting folder trees, for the
// exporter. Both work below the working folder only.
#pragma once

// Copies working folder + "\" + sourceFolder + sourceName to working folder +
// "\" + destinationFolder + destinationName, first creating every folder
// level of the destination. The destination is replaced whole: a link at its
// name is replaced, never followed. Names with a ".." component are refused.
// Returns whether the copy succeeded.
bool CopyFileCreatingFolders(const char* sourceName, const char* sourceFolder, const char* destinationName,
                             const char* destinationFolder);
// Deletes the folder with everything in it. Symbolic links are removed, never
// followed. Refuses an empty path, "/", any path with a ".." component and
// any folder that does not lie below the working folder.
bool DeleteFolderTree(const char* folder);
