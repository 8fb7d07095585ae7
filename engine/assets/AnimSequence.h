// One recorded track set that an animation graph node plays: skeletal
// (EsaSequence) or vertex (EfaSequence). Keys sit at a fixed frame step.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/d3dx9/D3DX9Math.h"

class AnimSequence {
 public:
  AnimSequence();
  virtual ~AnimSequence() = default;

  virtual void SampleBone(D3DXMATRIX* out, int timeMs, int boneIndex);
  virtual void SamplePoint(D3DXVECTOR3* out, int timeMs, int partIndex, int pointIndex);
  virtual void SampleNormal(D3DXVECTOR3* out, int timeMs, int partIndex, int pointIndex, int normalIndex);
  virtual int FindPart(const char* name);
  // Reads the image in `bytes`, or the file current folder + folder + name
  // when no bytes are given.
  virtual bool Load(const char* name, const char* folder, const unsigned char* bytes, size_t size) = 0;
  virtual void AppendSuffix(char* technique, size_t capacity);
  virtual int GetLength();
  virtual int GetFrameTime();

  const char* GetName() const { return name; }
  const char* GetFolder() const { return folder; }
  bool IsLoaded() const { return loaded; }

 protected:
  // Stores the name and folder and finds the bytes to read; false when the
  // file cannot be read.
  bool BeginLoad(const char* name, const char* folder, const unsigned char** bytes, size_t* size);
  // The key k = t / frame time, clamped to the `count` keys there are.
  int KeyIndex(int timeMs, size_t count) const {
    int k = frameTime > 0 ? timeMs / frameTime : 0;
    int last = static_cast<int>(count) - 1;
    return k < 0 ? 0 : (k > last ? last : k);
  }
  // Key k for time t and the fraction towards key k + 1, clamped to 0..1 (0
  // where the next key is missing or not later); false when there are none.
  template <class Key>
  bool FindKey(int timeMs, const std::vector<Key>& keys, int* key, float* fraction) const {
    if (keys.empty()) return false;
    *key = KeyIndex(timeMs, keys.size());
    *fraction = 0.0f;
    if (*key + 1 >= static_cast<int>(keys.size())) return true;
    long long span = static_cast<long long>(keys[*key + 1].time) - keys[*key].time;
    if (span <= 0) return true;
    float f = static_cast<float>(static_cast<long long>(timeMs) - keys[*key].time) / static_cast<float>(span);
    *fraction = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    return true;
  }
  // The index after `key`, or `key` itself at the end of the list.
  static size_t NextKey(size_t key, size_t count) { return key + 1 < count ? key + 1 : key; }

  char name[128];
  char folder[128];
  int length;
  int frameTime;
  bool loaded;

 private:
  std::string fileBytes_;
};
