// Nodes entered under a name (usually their type key, or "ReflectedGeometry")
// so that other nodes can find them; each group is kept in ascending render
// order.
#pragma once

#include <vector>

#include "scene/NamedGroup.h"

class SceneNode;

class NamedGroups {
 public:
  // The groups every node type uses.
  static NamedGroups& Instance();

  // Adds the node to the group of exactly that name, making the group at the
  // end when none exists; nothing when the node is a member already.
  void Add(SceneNode* node, const char* name);
  // Removes the node from that group; the group stays.
  void Remove(SceneNode* node, const char* name);
  // The group of exactly that name (case-sensitive), or null.
  NamedGroup* Find(const char* name);

 private:
  std::vector<NamedGroup> groups_;
};
