// The draw functions of every node and extension, grouped in levels that the
// scene's frame walk calls in ascending order. Level -24 holds depth-only
// entries for the capture pass; levels above 24 are drawn after the
// post-effect chain; lights use -10 so they are set before anything is lit.
#pragma once

#include <vector>

#include "scene/RenderQueueLevel.h"

class RenderQueue {
 public:
  static const int CaptureLevel = -24;
  static const int LastLevelBeforePost = 24;

  // The queue the scene's frame walk draws.
  static RenderQueue& Instance();

  // Adds the entry to the level of that order, making the level where it
  // belongs; nothing when the level holds an entry of the object already.
  void Add(void* object, NodeDrawFunction node, GfxDrawFunction gfx, int order);
  // Removes the first entry equal in all three, in level order; the level stays.
  void Remove(void* object, NodeDrawFunction node, GfxDrawFunction gfx);
  // Draws at once every entry of the node outside level -24, and with the flag
  // every entry of its extensions.
  void RenderObject(SceneNode* node, bool withExtensions) const;

  const std::vector<RenderQueueLevel>& Levels() const { return levels_; }

  // Whether a node entry is drawn: the node is visible and not hidden, and
  // either the scene is not playing or the node's type draws in play.
  static bool IsNodeDrawn(SceneNode* node);

 private:
  std::vector<RenderQueueLevel> levels_;
};
