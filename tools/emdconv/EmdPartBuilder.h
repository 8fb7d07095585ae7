// Builds one EMD part from triangles: corners at the same position share a
// point, and each point keeps the distinct normals and UVs its corners use.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "engine/assets/EmdContents.h"

struct EmdCornerInput {
  D3DXVECTOR3 position;
  D3DXVECTOR3 normal;
  D3DXVECTOR2 uv = D3DXVECTOR2(0, 0);
};

class EmdPartBuilder {
 public:
  // With `withUv` every point gets one UV channel.
  EmdPartBuilder(const char* name, bool withUv);

  // Later triangles go to the group of this material (-1 = none).
  void UseMaterial(int material);
  // The influences given to points created from now on; none by default.
  void UseInfluences(const std::vector<EmdInfluence>& influences) { influences_ = influences; }
  void AddTriangle(const EmdCornerInput& a, const EmdCornerInput& b, const EmdCornerInput& c);
  // Reverses the corners where needed so the triangle's front (clockwise, as
  // Direct3D culls) faces along `outward`.
  void AddFacing(const EmdCornerInput& a, const EmdCornerInput& b, const EmdCornerInput& c,
                 const D3DXVECTOR3& outward);
  bool Empty() const { return part_.points.empty(); }
  EmdPart& Part() { return part_; }

 private:
  typedef std::tuple<float, float, float> Key;
  void AddCorner(const EmdCornerInput& corner);
  int FindPoint(const D3DXVECTOR3& position);

  EmdPart part_;
  bool withUv_;
  std::vector<EmdInfluence> influences_;
  EmdFaceGroup* group_ = nullptr;
  std::map<Key, int> points_;
};
