// The animation player interface a mesh draws with.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/AnimBone.h"
#include "platform/d3dx9/D3DX9Math.h"

class AnimControllerBase {
 public:
  virtual ~AnimControllerBase() = default;

  virtual void Clear();
  virtual void Update(float dt);
  virtual void EvaluateBones();
  virtual void AppendTechniqueSuffix(char* technique, size_t capacity);
  virtual void GetPointPosition(D3DXVECTOR3* out, int partIndex, int pointIndex);
  virtual int FindPart(const char* partName);

  int GetBoneCount() const { return boneCount; }
  // The mesh copies its bind matrices in and reads the palette back.
  AnimBone* GetBone(int index) { return index >= 0 && index < boneCount ? &bones[index] : nullptr; }

 protected:
  int boneCount = 0;
  std::vector<AnimBone> bones;
};
