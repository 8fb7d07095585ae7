// Every node type's descriptor in registration order, which is the order of
// every walk: key look-up (the first match wins), the editor's type tabs and
// buttons, and its panel loading.
#pragma once

#include "scene/NodeTypeDesc.h"

class SceneNode;

class NodeTypeRegistry {
 public:
  static const int Capacity = 100;

  // The registry the scene and the editor use.
  static NodeTypeRegistry& Instance();

  // Appends the descriptor; false when it is null or the registry is full.
  bool Register(NodeTypeDesc* descriptor);

  // Keys and kinds compare exactly (case-sensitive); null when none matches.
  NodeTypeDesc* FindByKey(const char* key) const;
  SceneNode* CreateByKey(const char* key) const;
  NodeTypeDesc* FindByKind(const char* kind) const;
  SceneNode* CreateByKind(const char* kind) const;
  // The node's descriptor's clone, marked for a transform rebuild; null when
  // the type gives none.
  SceneNode* CloneNode(SceneNode* node) const;

  int Count() const { return count_; }
  // Null outside 0..count-1.
  const char* KeyAt(int i) const;
  NodeTypeDesc* DescAt(int i) const;

 private:
  NodeTypeDesc* descriptors_[Capacity] = {};
  int count_ = 0;
};
