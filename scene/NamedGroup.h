// The nodes entered under one name.
#pragma once

#include <vector>

class SceneNode;

struct NamedGroup {
  char name[128];
  // Ascending render order; a member added after members of equal order.
  std::vector<SceneNode*> members;
};
