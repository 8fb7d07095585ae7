/*
 * Routes graph, sequence and skeleton loads through the media archive or to loose files, chosen by
 * the one packed flag. Load hands the controller a graph; while reading it,
 * AnimController::ReadGraphSequences calls back into LoadSkeleton and LoadSequence here for the
 * files the graph names. After that, Load records the graph with those file names, so the flag
 * must be set before Load is called.
 */
#include "engine/assets/AnimGraphCache.h"

#include <cstdlib>
#include <cstring>

#include "engine/assets/AnimController.h"
#include "engine/assets/AnimSequence.h"
#include "engine/files/MediaArchive.h"

AnimGraphCache g_AnimGraphCache;

namespace {

// Packed names drop the one leading separator the graph files write.
std::string PackedName(const char* folder, const char* name) {
  // Folder "\anim\" and name "walk.esa" give "anim\walk.esa"; a second leading separator would
  // stay.
  std::string path = std::string(folder) + name;
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) path.erase(0, 1);
  return path;
}

std::string LoosePath(const char* folder, const char* name) {
  return ResolvePath((CurrentFolder() + folder + name).c_str());
}

}  // namespace

void AnimGraphCache::Load(const char* name, const char* folder, AnimController* controller) {
  std::string path = std::string(folder) + name;
  if (packed) {
    MediaArchive::ExtractToTempFile(path.c_str(), "scene",
                                    [controller](const char* file) { controller->LoadGraph(file); });
  } else {
    controller->LoadGraph(path.c_str());
  }
  // The graph is loaded again on each call, but recorded only once per exact name and folder.
  for (const GraphRecord& record : records) {
    if (strcmp(record.name, name) == 0 && strcmp(record.folder, folder) == 0) return;
  }
  GraphRecord record = {};
  snprintf(record.name, sizeof record.name, "%s", name);
  snprintf(record.folder, sizeof record.folder, "%s", folder);
  for (const AnimSequence* sequence : controller->GetSequences()) {
    record.sequenceFiles.emplace_back(sequence->GetName(), sequence->GetFolder());
  }
  records.push_back(record);
}

void AnimGraphCache::LoadSequence(AnimSequence* sequence, const char* name, const char* folder,
                                  const unsigned char* bytes, size_t size) {
  if (!packed) {
    sequence->Load(name, folder, bytes, size);
    return;
  }
  std::string path = PackedName(folder, name);
  MemoryBlock block;
  MediaArchive::MapResource(&block, MediaArchive::kResourceId);
  unsigned char* entry = nullptr;
  unsigned int entrySize = 0;
  if (!MediaArchive::ExtractEntry(&entry, &entrySize, path.c_str(), &block, nullptr)) return;
  // The whole packed path becomes the name and the folder is empty, so records made in packed mode
  // hold pairs such as ("anim\walk.esa", "").
  sequence->Load(path.c_str(), "", entry, entrySize);
  // The bytes are freed here, so Load must copy whatever it keeps.
  free(entry);
}

bool AnimGraphCache::LoadSkeleton(AnimController* controller, const char* path, const char* name) {
  if (!packed) return controller->LoadSkeleton(LoosePath(path, name).c_str(), nullptr, 0);
  std::string entryName = PackedName(path, name);
  MemoryBlock block;
  MediaArchive::MapResource(&block, MediaArchive::kResourceId);
  unsigned char* entry = nullptr;
  unsigned int entrySize = 0;
  if (!MediaArchive::ExtractEntry(&entry, &entrySize, entryName.c_str(), &block, nullptr)) return false;
  bool loaded = controller->LoadSkeleton(entryName.c_str(), entry, entrySize);
  free(entry);
  return loaded;
}
