// Every extension type's descriptor in registration order; key look-up takes
// the first match.
#pragma once

#include "scene/GfxTypeDesc.h"

class NodeGfx;

class GfxTypeRegistry {
 public:
  static const int Capacity = 100;

  // The registry the scene and the editor use.
  static GfxTypeRegistry& Instance();

  // Appends the descriptor; false when it is null or the registry is full.
  bool Register(GfxTypeDesc* descriptor);

  // Keys compare exactly (case-sensitive); null when none matches.
  GfxTypeDesc* FindByKey(const char* key) const;
  NodeGfx* CreateByKey(const char* key) const;
  // Whether the extension type lists the node type among its parents; false
  // for an unknown extension key.
  bool IsParentAllowed(const char* nodeKey, const char* gfxKey) const;
  NodeGfx* CloneGfx(NodeGfx* extension) const;
  void CopyParams(NodeGfx* source, NodeGfx* destination) const;

  int Count() const { return count_; }
  // Null outside 0..count-1.
  const char* KeyAt(int i) const;
  GfxTypeDesc* DescAt(int i) const;

 private:
  GfxTypeDesc* descriptors_[Capacity] = {};
  int count_ = 0;
};
