/*
 * Checks the render queue, which groups draw entries into levels sorted by order number. An entry
 * belongs to a SceneNode or to a NodeGfx extension and carries the matching kind of draw function.
 * The draw functions here append to one shared list, which a test must clear before each pass it
 * examines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/NodeGfx.h"
#include "scene/RenderQueue.h"
#include "scene/SceneNode.h"

namespace {

// The queue takes plain function pointers, which cannot carry state, so the record has to be
// shared.
std::vector<std::string> drawn;

void DrawNode(SceneNode* node, float dt, int order) {
  drawn.push_back(std::string(node->Name) + "@" + std::to_string(order));
}
// Serves as a second function with a different address; no test needs it to draw.
void DrawOther(SceneNode* node, float dt, int order) {}
void DrawGfx(NodeGfx* extension, float dt, int order) {
  drawn.push_back(std::string("gfx of ") + extension->parent->Name + "@" + std::to_string(order));
}

std::vector<int> Orders(const RenderQueue& queue) {
  std::vector<int> orders;
  for (const RenderQueueLevel& level : queue.Levels()) orders.push_back(level.order);
  return orders;
}

TEST(RenderQueue, LevelsStayInAscendingOrder) {
  RenderQueue queue;
  SceneNode a, b, c;
  queue.Add(&a, DrawNode, nullptr, 5);
  queue.Add(&b, DrawNode, nullptr, -10);
  queue.Add(&c, DrawNode, nullptr, 30);
  // Order 5 exists already, so this entry joins that level and three levels remain.
  queue.Add(&b, DrawNode, nullptr, 5);
  EXPECT_EQ(Orders(queue), (std::vector<int>{-10, 5, 30}));
  EXPECT_EQ(queue.Levels()[1].entries.size(), 2u);
}

// On one level the first entry for an object stays and a later one is ignored, even with another
// draw function. The same object may still have an entry on a different level.
TEST(RenderQueue, OneEntryPerObjectAndLevel) {
  RenderQueue queue;
  SceneNode node;
  queue.Add(&node, DrawNode, nullptr, 3);
  queue.Add(&node, DrawOther, nullptr, 3);
  queue.Add(&node, DrawOther, nullptr, 4);
  ASSERT_EQ(queue.Levels().size(), 2u);
  ASSERT_EQ(queue.Levels()[0].entries.size(), 1u);
  EXPECT_EQ(queue.Levels()[0].entries[0].node, &DrawNode);
  EXPECT_EQ(queue.Levels()[1].entries.size(), 1u);
}

// A removal must match the object and its draw function, so the DrawOther call takes nothing away.
// The matching call empties level 1 and leaves level 2 alone, and the emptied level remains in the
// list.
TEST(RenderQueue, RemoveTakesTheFirstExactEntryAndKeepsTheLevel) {
  RenderQueue queue;
  SceneNode node;
  queue.Add(&node, DrawNode, nullptr, 1);
  queue.Add(&node, DrawNode, nullptr, 2);
  queue.Remove(&node, DrawOther, nullptr);
  EXPECT_EQ(queue.Levels()[0].entries.size(), 1u);
  queue.Remove(&node, DrawNode, nullptr);
  EXPECT_EQ(Orders(queue), (std::vector<int>{1, 2}));
  EXPECT_TRUE(queue.Levels()[0].entries.empty());
  EXPECT_EQ(queue.Levels()[1].entries.size(), 1u);
}

TEST(RenderQueue, RenderObjectDrawsOneNodeAndOptionallyItsExtensions) {
  RenderQueue queue;
  SceneNode ship, other;
  snprintf(ship.Name, sizeof ship.Name, "ship");
  snprintf(other.Name, sizeof other.Name, "other");
  NodeGfx reflection;
  reflection.parent = &ship;
  // The entry at CaptureLevel must not be drawn by RenderObject, which is why "ship" shows up at 7
  // alone.
  queue.Add(&ship, DrawNode, nullptr, RenderQueue::CaptureLevel);
  queue.Add(&ship, DrawNode, nullptr, 7);
  queue.Add(&other, DrawNode, nullptr, 7);
  queue.Add(&reflection, nullptr, DrawGfx, 9);
  drawn.clear();
  queue.RenderObject(&ship, false);
  EXPECT_EQ(drawn, (std::vector<std::string>{"ship@7"}));
  drawn.clear();
  queue.RenderObject(&ship, true);
  EXPECT_EQ(drawn, (std::vector<std::string>{"ship@7", "gfx of ship@9"}));
  drawn.clear();
  // hidden stops the node's own drawing but not its extensions, while visible = false below stops
  // both.
  ship.hidden = true;
  queue.RenderObject(&ship, true);
  EXPECT_EQ(drawn, (std::vector<std::string>{"gfx of ship@9"}));
  drawn.clear();
  ship.visible = false;
  queue.RenderObject(&ship, true);
  EXPECT_TRUE(drawn.empty());
}

}  // namespace
