/*
 * Keeps lists of nodes under names, each sorted by render order. Add creates a group on first use,
 * and Find compares names exactly, including case. Groups hold plain pointers, so a node must be
 * removed from its groups before it is destroyed.
 */
#include "scene/NamedGroups.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "scene/SceneNode.h"

NamedGroups& NamedGroups::Instance() {
  static NamedGroups groups;
  return groups;
}

void NamedGroups::Add(SceneNode* node, const char* name) {
  if (!node || !name) return;
  NamedGroup* group = Find(name);
  if (!group) {
    groups_.push_back(NamedGroup{});
    group = &groups_.back();
    snprintf(group->name, sizeof group->name, "%s", name);
  }
  std::vector<SceneNode*>& members = group->members;
  // A node appears once per group; adding it again does not move it, even if its renderOrder has
  // changed.
  if (std::find(members.begin(), members.end(), node) != members.end()) return;
  // The first member with a greater order marks the place: adding order 3 to 1, 3, 5 inserts
  // before the 5.
  auto place = std::upper_bound(
      members.begin(), members.end(), node,
      [](SceneNode* added, SceneNode* member) { return added->renderOrder < member->renderOrder; });
  members.insert(place, node);
}

void NamedGroups::Remove(SceneNode* node, const char* name) {
  NamedGroup* group = Find(name);
  if (!group) return;
  auto found = std::find(group->members.begin(), group->members.end(), node);
  // The group remains, possibly empty, and Find still returns it.
  if (found != group->members.end()) group->members.erase(found);
}

NamedGroup* NamedGroups::Find(const char* name) {
  if (!name) return nullptr;
  for (NamedGroup& group : groups_) {
    if (strcmp(group.name, name) == 0) return &group;
  }
  return nullptr;
}
