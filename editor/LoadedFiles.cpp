/*
 * Copies the names and folders held by the global managers into strings of its own, so the lists
 * do not change when a manager later loads or releases something. Model and texture slots and
 * sounds pass through helpers that skip unnamed ones; effects, materials and graphs are taken as
 * they come.
 */
#include "editor/LoadedFiles.h"

#include "engine/assets/AnimGraphCache.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "engine/audio/SoundManager.h"
#include "engine/render/TextureManager.h"

namespace {

// Fits any slot type with name and folder members; an empty name marks a slot to leave out.
template <class Slot>
void AddNamed(const std::vector<Slot>& slots, std::vector<LoadedFile>* files) {
  for (const Slot& slot : slots) {
    if (slot.name[0]) files->push_back({slot.name, slot.folder});
  }
}

// The getter comes as a member pointer so that one loop serves streams and samples alike.
void AddSounds(int count, const char* (SoundManager::*nameOf)(int) const, std::vector<std::string>* names) {
  for (int i = 0; i < count; ++i) {
    const char* name = (g_SoundManager.*nameOf)(i);
    if (name && *name) names->push_back(name);
  }
}

}  // namespace

LoadedFiles LoadedFiles::FromManagers() {
  LoadedFiles files;
  AddNamed(g_ModelManager.slots, &files.models);
  AddNamed(g_TextureManager.slots, &files.textures);
  for (const EffectEntry& entry : g_EffectManager.entries)
    files.effects.push_back({entry.fileName, entry.folder});
  for (const MaterialTemplate& material : g_EffectManager.templates) {
    files.materials.push_back({material.name, material.folder, material.userFlag != 0});
  }
  AddSounds(g_SoundManager.GetStreamCount(), &SoundManager::GetStreamName, &files.streams);
  AddSounds(g_SoundManager.GetSampleCount(), &SoundManager::GetSampleName, &files.samples);
  for (const AnimGraphCache::GraphRecord& record : g_AnimGraphCache.GetRecords()) {
    LoadedGraph graph{{record.name, record.folder}, {}};
    for (const auto& sequence : record.sequenceFiles)
      graph.sequences.push_back({sequence.first, sequence.second});
    files.graphs.push_back(graph);
  }
  return files;
}
