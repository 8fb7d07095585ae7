/*
 * Keeps the draw entries in a vector of levels sorted by order, so a plain front-to-back walk
 * draws in ascending order. Add keeps the sorting by inserting a missing level at its place. An
 * entry's object is an untyped pointer, and the function pointer that is set tells whether it is a
 * node or an extension.
 */
#include "scene/RenderQueue.h"

#include <algorithm>

#include "scene/NodeGfx.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneNode.h"
#include "scene/SceneState.h"

RenderQueue& RenderQueue::Instance() {
  static RenderQueue queue;
  return queue;
}

void RenderQueue::Add(void* object, NodeDrawFunction node, GfxDrawFunction gfx, int order) {
  RenderQueueEntry entry = {object, node, gfx};
  // With levels -10, 0 and 24, order 5 stops at 24 and the new level goes in before it.
  auto level = levels_.begin();
  while (level != levels_.end() && level->order < order) ++level;
  if (level == levels_.end() || level->order != order)
    level = levels_.insert(level, RenderQueueLevel{order, {}});
  // Only the object is compared, so a second entry with other functions is dropped on this level
  // but accepted on another.
  for (const RenderQueueEntry& existing : level->entries) {
    if (existing.object == object) return;
  }
  level->entries.push_back(entry);
}

void RenderQueue::Remove(void* object, NodeDrawFunction node, GfxDrawFunction gfx) {
  RenderQueueEntry entry = {object, node, gfx};
  for (RenderQueueLevel& level : levels_) {
    auto found = std::find(level.entries.begin(), level.entries.end(), entry);
    if (found != level.entries.end()) {
      level.entries.erase(found);
      return;
    }
  }
}

void RenderQueue::RenderObject(SceneNode* node, bool withExtensions) const {
  if (!node) return;
  for (const RenderQueueLevel& level : levels_) {
    if (level.order == CaptureLevel) continue;
    for (const RenderQueueEntry& entry : level.entries) {
      if (entry.node && entry.object == node && IsNodeDrawn(node)) {
        entry.node(node, 0, level.order);
      } else if (withExtensions && entry.gfx) {
        NodeGfx* extension = static_cast<NodeGfx*>(entry.object);
        // Extensions follow their parent's visibility alone, so those of a node with hidden set
        // are still drawn.
        if (extension->parent == node && node->IsVisible()) entry.gfx(extension, 0, level.order);
      }
    }
  }
}

bool RenderQueue::IsNodeDrawn(SceneNode* node) {
  if (!node->IsVisible() || node->hidden) return false;
  if (!IsScenePlaying()) return true;
  NodeTypeDesc* descriptor = node->GetDescriptor();
  return !descriptor || descriptor->DrawsInPlay();
}

void RenderNodeEntry(SceneNode* node, float dt, int order) { node->Render(dt, order); }

void RenderGfxEntry(NodeGfx* extension, float dt, int order) { extension->Render(dt, order); }
