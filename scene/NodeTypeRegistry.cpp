/*
 * Keeps node type descriptors in a fixed array and uses them to create and clone nodes. Look-ups
 * walk the array in registration order, and the create calls pass on what the descriptor's factory
 * returns, null included. Descriptors are stored as bare pointers and not deleted here, so they
 * must outlive their use.
 */
#include "scene/NodeTypeRegistry.h"

#include <cstring>

#include "scene/SceneNode.h"

NodeTypeRegistry& NodeTypeRegistry::Instance() {
  // Built on the first call, so it exists even for a caller that runs during static
  // initialisation.
  static NodeTypeRegistry registry;
  return registry;
}

bool NodeTypeRegistry::Register(NodeTypeDesc* descriptor) {
  if (!descriptor || count_ >= Capacity) return false;
  descriptors_[count_++] = descriptor;
  return true;
}

NodeTypeDesc* NodeTypeRegistry::FindByKey(const char* key) const {
  if (!key) return nullptr;
  for (int i = 0; i < count_; ++i) {
    if (strcmp(descriptors_[i]->GetKey(), key) == 0) return descriptors_[i];
  }
  return nullptr;
}

SceneNode* NodeTypeRegistry::CreateByKey(const char* key) const {
  NodeTypeDesc* descriptor = FindByKey(key);
  return descriptor ? descriptor->Create() : nullptr;
}

NodeTypeDesc* NodeTypeRegistry::FindByKind(const char* kind) const {
  if (!kind) return nullptr;
  for (int i = 0; i < count_; ++i) {
    if (strcmp(descriptors_[i]->GetKind(), kind) == 0) return descriptors_[i];
  }
  return nullptr;
}

SceneNode* NodeTypeRegistry::CreateByKind(const char* kind) const {
  NodeTypeDesc* descriptor = FindByKind(kind);
  return descriptor ? descriptor->Create() : nullptr;
}

SceneNode* NodeTypeRegistry::CloneNode(SceneNode* node) const {
  NodeTypeDesc* descriptor = node ? node->GetDescriptor() : nullptr;
  SceneNode* clone = descriptor ? descriptor->Clone(node) : nullptr;
  // Set after Clone, whose copy assignment could otherwise overwrite the mark with the source's
  // value.
  if (clone) clone->transformDirty = 2;
  return clone;
}

const char* NodeTypeRegistry::KeyAt(int i) const {
  NodeTypeDesc* descriptor = DescAt(i);
  return descriptor ? descriptor->GetKey() : nullptr;
}

NodeTypeDesc* NodeTypeRegistry::DescAt(int i) const {
  return i >= 0 && i < count_ ? descriptors_[i] : nullptr;
}
