/*
 * Maps the archive, extracts one entry into a heap buffer, loads the picture from it, then frees
 * that buffer here.
 */
#include "saver/ArchivePicture.h"

#include <cstdlib>

#include "engine/files/MediaArchive.h"

void LoadArchivePicture(const char* entryName, BitmapImage* picture) {
  MemoryBlock block;
  MediaArchive::MapResource(&block, MediaArchive::kResourceId);
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  if (!MediaArchive::ExtractEntry(&bytes, &size, entryName, &block, "")) return;
  picture->Load(nullptr, bytes, size);
  free(bytes);
}
