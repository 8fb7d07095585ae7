/*
 * Merges triangle corners into the nested form of EmdPart. A map from exact position to point
 * index finds the shared point, and the corner's normal and UV are then searched in that point's
 * own lists. Triangles go to the group UseMaterial chose last, so material and influences are set
 * before the triangles meant for them.
 */
#include "tools/emdconv/EmdPartBuilder.h"

#include <cstdio>

namespace {

template <class T>
int FindOrAppend(std::vector<T>* list, const T& value) {
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i] == value) return static_cast<int>(i);
  }
  list->push_back(value);
  return static_cast<int>(list->size()) - 1;
}

}  // namespace

EmdPartBuilder::EmdPartBuilder(const char* name, bool withUv) : withUv_(withUv) {
  snprintf(part_.name, sizeof part_.name, "%s", name);
}

void EmdPartBuilder::UseMaterial(int material) {
  for (EmdFaceGroup& group : part_.groups) {
    if (group.material == material) {
      group_ = &group;
      return;
    }
  }
  part_.groups.emplace_back();
  // Appending may move the groups in memory, so group_ is taken anew afterwards.
  group_ = &part_.groups.back();
  group_->material = material;
  if (withUv_) group_->uvIndices.resize(1);
}

int EmdPartBuilder::FindPoint(const D3DXVECTOR3& position) {
  Key key(position.x, position.y, position.z);
  auto found = points_.find(key);
  if (found != points_.end()) return found->second;
  EmdPoint point;
  point.position = position;
  // Only a new point takes these; one found above keeps its own.
  point.influences = influences_;
  if (withUv_) point.uvChannels.resize(1);
  part_.points.push_back(point);
  int index = static_cast<int>(part_.points.size()) - 1;
  points_[key] = index;
  return index;
}

void EmdPartBuilder::AddCorner(const EmdCornerInput& corner) {
  int p = FindPoint(corner.position);
  EmdPoint& point = part_.points[p];
  group_->pointIndices.push_back(p);
  // The index counts within this point's normals, not across the part.
  group_->normalIndices.push_back(FindOrAppend(&point.normals, corner.normal));
  if (withUv_) group_->uvIndices[0].push_back(FindOrAppend(&point.uvChannels[0], corner.uv));
}

void EmdPartBuilder::AddTriangle(const EmdCornerInput& a, const EmdCornerInput& b, const EmdCornerInput& c) {
  if (!group_) UseMaterial(-1);
  AddCorner(a);
  AddCorner(b);
  AddCorner(c);
  ++group_->faceCount;
}

void EmdPartBuilder::AddFacing(const EmdCornerInput& a, const EmdCornerInput& b, const EmdCornerInput& c,
                               const D3DXVECTOR3& outward) {
  // The cross product points to the side that sees a, b, c clockwise: (0,0,0), (0,1,0), (1,0,0)
  // gives (0,0,-1).
  D3DXVECTOR3 ab = b.position - a.position, ac = c.position - a.position, face;
  D3DXVec3Cross(&face, &ab, &ac);
  if (D3DXVec3Dot(&face, &outward) >= 0.0f) {
    AddTriangle(a, b, c);
  } else {
    AddTriangle(a, c, b);
  }
}
