// The entries of one render-queue level, in insertion order.
#pragma once

#include <vector>

#include "scene/RenderQueueEntry.h"

struct RenderQueueLevel {
  int order;
  std::vector<RenderQueueEntry> entries;
};
