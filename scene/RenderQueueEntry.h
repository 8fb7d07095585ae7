// One draw function of the render queue with the object it draws.
#pragma once

class NodeGfx;
class SceneNode;

typedef void (*NodeDrawFunction)(SceneNode* node, float dt, int order);
typedef void (*GfxDrawFunction)(NodeGfx* extension, float dt, int order);

// The node entry of every type whose queue entry draws the node itself.
void RenderNodeEntry(SceneNode* node, float dt, int order);
// The extension entry of every type whose queue entry just draws the extension.
void RenderGfxEntry(NodeGfx* extension, float dt, int order);

// One draw: a node entry has the node function, an extension entry the
// extension function.
struct RenderQueueEntry {
  void* object;
  NodeDrawFunction node;
  GfxDrawFunction gfx;

  bool operator==(const RenderQueueEntry& other) const {
    return object == other.object && node == other.node && gfx == other.gfx;
  }
};
