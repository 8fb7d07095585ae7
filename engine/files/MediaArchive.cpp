/*
 * Finds, lists and unpacks entries of an archive embedded as a program resource. MapResource
 * supplies the memory block, and ExtractEntry and ListEntries each walk its headers from the start
 * with a RarBlockReader of their own. ExtractToTempFile chains these steps and lends the unpacked
 * bytes to a consumer as a file path. An extracted buffer belongs to the caller, who releases it
 * with free, and a list goes to FreeEntryList.
 */
#include "engine/files/MediaArchive.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/files/RarBlockReader.h"
#include "engine/files/RarEntryUnpacker.h"
#include "platform/system/MemoryFile.h"
#include "platform/system/System.h"

namespace {

// Both slashes and the underscore become equal, so Data/a.emd, data\A.EMD and DATA_A.EMD name the
// same entry.
char FoldCharacter(char c) {
  if (c == '/' || c == '\\') return '_';
  return static_cast<char>(toupper(static_cast<unsigned char>(c)));
}

ArchiveEntryInfo* NewEntryInfo(const RarEntryHeader& entry) {
  // Zeroed memory leaves next null, which ends the list at the newest node.
  ArchiveEntryInfo* info = static_cast<ArchiveEntryInfo*>(calloc(1, sizeof(ArchiveEntryInfo)));
  if (!info) return nullptr;
  info->name = static_cast<char*>(malloc(entry.name.size() + 1));
  if (!info->name) {
    free(info);
    return nullptr;
  }
  memcpy(info->name, entry.name.c_str(), entry.name.size() + 1);
  info->nameLength = static_cast<unsigned int>(entry.name.size());
  info->packedSize = entry.packedSize;
  info->unpackedSize = entry.unpackedSize;
  info->hostSystem = entry.hostSystem;
  info->crc = entry.crc;
  info->fileTime = entry.fileTime;
  info->unpackVersion = entry.unpackVersion;
  info->method = entry.method;
  info->attributes = entry.attributes;
  return info;
}

}  // namespace

bool MediaArchive::NamesMatch(const char* requested, const char* stored) {
  for (int i = 0; i < kNameLength; ++i) {
    if (FoldCharacter(requested[i]) != FoldCharacter(stored[i])) return false;
    if (requested[i] == '\0') return true;
  }
  // Names alike in their first kNameLength characters count as equal, whatever follows.
  return true;
}

void MediaArchive::MapResource(MemoryBlock* block, int resourceId) {
  *block = MemoryBlock();
  // The block was emptied above, so a failure from here on leaves data null, which the entry
  // functions test.
  HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(resourceId), "MEDIADATA");
  if (!resource) return;
  HGLOBAL loaded = LoadResource(nullptr, resource);
  if (!loaded) return;
  block->data = static_cast<const unsigned char*>(LockResource(loaded));
  block->size = block->data ? SizeofResource(nullptr, resource) : 0;
}

int MediaArchive::ExtractEntry(unsigned char** buffer, unsigned int* size, const char* entryName,
                               MemoryBlock* block, const char* password) {
  *buffer = nullptr;
  *size = 0;
  if (!entryName || !block || !block->data) return 0;
  block->offset = 0;
  RarBlockReader reader(block->data, block->size);
  RarEntryHeader entry;
  while (reader.Next(&entry)) {
    // Folders are passed over so that one with a matching name cannot hide the file. The first
    // match decides: if it fails to unpack, no later entry is tried.
    if (entry.IsFolder() || !NamesMatch(entryName, entry.name.c_str())) continue;
    *buffer = RarEntryUnpacker::Unpack(block->data, entry);
    if (!*buffer) return 0;
    *size = entry.unpackedSize;
    return 1;
  }
  return 0;
}

int MediaArchive::ListEntries(MemoryBlock* block, ArchiveEntryInfo** first) {
  *first = nullptr;
  if (!block || !block->data) return 0;
  block->offset = 0;
  RarBlockReader reader(block->data, block->size);
  RarEntryHeader entry;
  ArchiveEntryInfo** link = first;
  int count = 0;
  while (reader.Next(&entry)) {
    ArchiveEntryInfo* info = NewEntryInfo(entry);
    // Running out of memory ends the list early, with the count matching the nodes linked so far.
    if (!info) break;
    *link = info;
    link = &info->next;
    ++count;
  }
  return count;
}

void MediaArchive::FreeEntryList(ArchiveEntryInfo* first) {
  while (first) {
    ArchiveEntryInfo* next = first->next;
    free(first->name);
    free(first);
    first = next;
  }
}

bool MediaArchive::ExtractToTempFile(const char* entryName, const char* prefix,
                                     const std::function<void(const char* path)>& consumer) {
  MemoryBlock block;
  MapResource(&block, kResourceId);
  unsigned char* buffer = nullptr;
  unsigned int size = 0;
  if (!ExtractEntry(&buffer, &size, entryName, &block, "")) return false;
  MemoryFile file(prefix, buffer, size, false);
  free(buffer);
  if (!file.Good()) return false;
  // The path is for use during this call only, as `file` is destroyed on return.
  consumer(file.Path());
  return true;
}
