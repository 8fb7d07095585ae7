// Loading samples and streams from the archive, from loose files or from memory.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/SoundManager.h"
#include "engine/files/MediaArchive.h"

namespace {

// strncpy writes no terminator when the source fills the count, so the last byte is set by hand: a
// 200-character name keeps its first 127 characters. A null name becomes an empty one.
void CopyName(char (&slotName)[128], const char* name) {
  strncpy(slotName, name ? name : "", sizeof slotName - 1);
  slotName[sizeof slotName - 1] = '\0';
}

}  // namespace

// On success the buffer belongs to the caller and is released with free: LoadSample does so at
// once, LoadStream leaves it to Shutdown.
bool SoundManager::ExtractFromArchive(const char* name, unsigned char** bytes, unsigned int* size) const {
  MemoryBlock block;
  MediaArchive::MapResource(&block, MediaArchive::kResourceId);
  return MediaArchive::ExtractEntry(bytes, size, name, &block, "") != 0;
}

// A failed load, handle 0, still takes a slot and returns its index, with valid marking the
// difference. With three slots present the new one gets index 3.
int SoundManager::AddSampleSlot(HSAMPLE sample, const char* name) {
  SampleSlot slot;
  slot.sample = sample;
  CopyName(slot.name, name);
  slot.valid = sample != 0;
  samples.push_back(slot);
  return static_cast<int>(samples.size()) - 1;
}

int SoundManager::AddStreamSlot(HSTREAM stream, const char* name) {
  StreamSlot slot;
  slot.stream = stream;
  CopyName(slot.name, name);
  slot.valid = stream != 0;
  // The index is taken under the same lock as the append. push_back may move the whole list, which
  // a sync callback could be reading through StreamHandle.
  std::lock_guard<std::mutex> lock(streamListMutex);
  streams.push_back(slot);
  return static_cast<int>(streams.size()) - 1;
}

void SoundManager::LoadSample(const char* name, DWORD flags, int* index) {
  *index = -1;
  if (!ready || !name) return;
  if (packed) {
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    if (!ExtractFromArchive(name, &bytes, &size)) return;
    LoadSampleFromMemory(bytes, size, flags, index);
    // The library keeps its own copy of a sample's data, so the bytes can go. The slot's name is
    // "Sample" on this path, not the entry's.
    free(bytes);
    return;
  }
  std::string path = ResolvePath(name);
  *index = AddSampleSlot(bass.SampleLoad(0, path.c_str(), 0, 0, 1, flags), name);
}

void SoundManager::LoadSampleFromMemory(const void* bytes, DWORD size, DWORD flags, int* index) {
  *index = -1;
  if (!ready) return;
  *index = AddSampleSlot(bass.SampleLoad(1, bytes, 0, size, 1, flags), "Sample");
}

void SoundManager::LoadStream(const char* name, DWORD flags, int* index) {
  *index = -1;
  if (!ready || !name) return;
  if (packed) {
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    if (!ExtractFromArchive(name, &bytes, &size)) return;
    // The stream reads these bytes while it plays.
    streamBytes.push_back(bytes);
    LoadStreamFromMemory(bytes, size, flags, index);
    return;
  }
  std::string path = ResolvePath(name);
  *index = AddStreamSlot(bass.StreamCreateFile(0, path.c_str(), 0, 0, flags), name);
}

void SoundManager::LoadStreamFromMemory(const void* bytes, DWORD size, DWORD flags, int* index) {
  *index = -1;
  if (!ready) return;
  *index = AddStreamSlot(bass.StreamCreateFile(1, bytes, 0, size, flags), "Stream");
}
