// Helpers for the mesh tests: EMD images handed over as malloc'ed bytes, and
// a controller whose bones and animated points the test sets.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/AnimControllerBase.h"
#include "engine/assets/EmdMesh.h"
#include "tests/engine/assets/emd/EmdImage.h"

namespace mesh_test {

inline unsigned char* MallocCopy(const std::vector<unsigned char>& bytes) {
  unsigned char* copy = static_cast<unsigned char*>(malloc(bytes.size() ? bytes.size() : 1));
  if (!bytes.empty()) memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

inline bool LoadImage(EmdMesh* mesh, const emd_test::EmdImage& image) {
  return mesh->Load("Data/Meshes/Test.EMD", MallocCopy(image.Bytes()), image.Bytes().size());
}

class TestController : public AnimControllerBase {
 public:
  explicit TestController(int count) {
    boneCount = count;
    bones.resize(count);
  }
  // Bone i's current matrix is a translation by (0, 0, i + 3).
  void EvaluateBones() override {
    for (int i = 0; i < boneCount; ++i) D3DXMatrixTranslation(&bones[i].current, 0, 0, i + 3.0f);
  }
  void AppendTechniqueSuffix(char* technique, size_t capacity) override {
    strncat(technique, "_Anim", capacity - strlen(technique) - 1);
  }
  // Point p of track t moves to (t * 100 + p, 7, 0).
  void GetPointPosition(D3DXVECTOR3* out, int partIndex, int pointIndex) override {
    *out = D3DXVECTOR3(partIndex * 100.0f + pointIndex, 7, 0);
  }
  int FindPart(const char* partName) override { return animatedPart == partName ? 0 : -1; }

  std::string animatedPart;
};

}  // namespace mesh_test
