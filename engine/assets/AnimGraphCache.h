// Finds animation graphs and their sequence files in the archive or on disk
// and keeps the list of graphs loaded so far, for the screensaver export.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/system/System.h"

class AnimController;
class AnimSequence;

class AnimGraphCache {
 public:
  // One distinct graph (name and folder as requested) with the sequence
  // files its first load named, kept by value so that no controller has
  // to outlive the record.
  struct GraphRecord {
    char name[128];
    char folder[128];
    unsigned char flag;
    std::vector<std::pair<std::string, std::string>> sequenceFiles;  // name, folder
  };

  AnimGraphCache() = default;

  void SetWindow(HWND window) { owner = window; }
  void SetPacked(bool isPacked) { packed = isPacked; }
  bool IsPacked() const { return packed; }

  void Load(const char* name, const char* folder, AnimController* controller);
  void LoadSequence(AnimSequence* sequence, const char* name, const char* folder, const unsigned char* bytes,
                    size_t size);
  // Reads a skeleton for the controller from Path + Name of a sequence.
  bool LoadSkeleton(AnimController* controller, const char* path, const char* name);

  const std::vector<GraphRecord>& GetRecords() const { return records; }

 private:
  bool packed = false;
  HWND owner = nullptr;
  std::vector<GraphRecord> records;
};

extern AnimGraphCache g_AnimGraphCache;
