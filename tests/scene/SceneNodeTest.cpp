/*
 * Checks SceneNode on its own, without a scene manager: transforms, text commands, extension
 * restarts, copying and names. A transform change sets transformDirty to 2 and Update counts it
 * down, so the counter links the transform tests with the update test. Commands and extension
 * restarts are observed through small subclasses that count or log the virtual calls they receive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/NodeGfx.h"
#include "scene/SceneNode.h"

namespace {

struct TransformCase {
  const char* what;
  void (*apply)(SceneNode& node);
  float x, y, z, sx, sy, sz;
};

TEST(SceneNode, TransformOperations) {
  // Scale takes one amount for the three axes. With (0, 2, 7) the first non-zero is 2, so 1 + 2
  // gives 3 and the 7 is ignored. With -5 the sum would be -4, which is raised to 0.01.
  const TransformCase cases[] = {
      {"Move subtracts the second value", [](SceneNode& n) { n.Move(1, 1, 1); }, 1, -1, 1, 1, 1, 1},
      {"SetPosition", [](SceneNode& n) { n.SetPosition(3, 4, 5); }, 3, 4, 5, 1, 1, 1},
      {"Scale adds the first non-zero", [](SceneNode& n) { n.Scale(0, 2, 7); }, 0, 0, 0, 3, 3, 3},
      {"Scale(0,0,0) copies sx",
       [](SceneNode& n) {
         // Only sx is changed, so the axes differ beforehand; a zero Scale then evens them out at
         // 2.
         n.sx = 2;
         n.Scale(0, 0, 0);
       },
       0, 0, 0, 2, 2, 2},
      {"Scale floors at 0.01", [](SceneNode& n) { n.Scale(-5, 0, 0); }, 0, 0, 0, 0.01f, 0.01f, 0.01f},
  };
  for (const TransformCase& c : cases) {
    SceneNode node;
    // A new node is already dirty, so without this reset the final check for 2 would pass even if
    // the operation marked nothing.
    node.transformDirty = 0;
    c.apply(node);
    EXPECT_FLOAT_EQ(node.x, c.x) << c.what;
    EXPECT_FLOAT_EQ(node.y, c.y) << c.what;
    EXPECT_FLOAT_EQ(node.z, c.z) << c.what;
    EXPECT_FLOAT_EQ(node.sx, c.sx) << c.what;
    EXPECT_FLOAT_EQ(node.sy, c.sy) << c.what;
    EXPECT_FLOAT_EQ(node.sz, c.sz) << c.what;
    EXPECT_EQ(node.transformDirty, 2) << c.what;
  }
}

TEST(SceneNode, RotateNinetyAboutXTurnsYIntoZ) {
  SceneNode node;
  node.Rotate(90, 0, 0);
  D3DXVECTOR3 up(0, 1, 0), turned;
  // Vectors are rows in D3DX, and a positive quarter turn about X carries +Y to +Z. The tolerance
  // absorbs the float cosine of 90 degrees, which is not exactly zero.
  D3DXVec3TransformCoord(&turned, &up, &node.rotation);
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_NEAR(turned.y, 0, 1e-6);
  EXPECT_NEAR(turned.z, 1, 1e-6);
}

TEST(SceneNode, RotationsComposeInXYZOrderAfterTheCurrentOne) {
  SceneNode node;
  node.Rotate(0, 90, 0);
  node.Rotate(90, 0, 0);
  D3DXMATRIX ry, rx, expected;
  D3DXMatrixRotationY(&ry, 90 * 0.017453292f);
  D3DXMatrixRotationX(&rx, 90 * 0.017453292f);
  // With row vectors the left factor acts first, so the existing Y turn stays on the left and the
  // new X turn follows it. Swapping the factors gives a different matrix.
  D3DXMatrixMultiply(&expected, &ry, &rx);
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(node.rotation.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-6) << i;
}

TEST(SceneNode, UpdateCountsTheDirtyTransformDownToZero) {
  SceneNode node;
  // A new node starts at 2, and the third update shows that the count stops at 0 instead of going
  // negative.
  const int expected[] = {1, 0, 0};
  for (int value : expected) {
    node.Update(0.1f, -34);
    EXPECT_EQ(node.transformDirty, value);
  }
}

class CountingNode : public SceneNode {
 public:
  // Forwards to the base so that the flag still changes while the call is counted.
  void SetVisible(bool isVisible) override {
    ++visibleCalls;
    SceneNode::SetVisible(isVisible);
  }
  int visibleCalls = 0;
};

TEST(SceneNode, BaseCommandsCompareWithoutCaseAndGoThroughOverrides) {
  struct Case {
    const char* command;
    bool startVisible, startActive;
    bool visible, active;
    int visibleCalls;
  };
  // "ShowX" proves that the whole word has to match, not just its start. The empty command leaves
  // both flags as they were.
  const Case cases[] = {
      {"sHoW", false, false, true, false, 1},     {"HIDE", true, false, false, false, 1},
      {"activate", false, false, false, true, 0}, {"Deactivate", false, true, false, false, 0},
      {"ShowX", false, false, false, false, 0},   {"", true, true, true, true, 0},
  };
  for (const Case& c : cases) {
    CountingNode node;
    // Written straight to the field, because SetVisible would already raise the counter.
    node.visible = c.startVisible;
    node.active = c.startActive;
    node.HandleCommand(c.command, 0, nullptr);
    EXPECT_EQ(node.visible, c.visible) << c.command;
    EXPECT_EQ(node.active, c.active) << c.command;
    EXPECT_EQ(node.visibleCalls, c.visibleCalls) << c.command;
  }
}

class LoggingGfx : public NodeGfx {
 public:
  LoggingGfx(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
  void BeginPlay() override { log_.push_back(std::string("begin ") + name_); }
  void EndPlay() override { log_.push_back(std::string("end ") + name_); }

 private:
  std::vector<std::string>& log_;
  const char* name_;
};

TEST(SceneNode, ResetGfxRestartsEachExtensionInListOrder) {
  std::vector<std::string> log;
  LoggingGfx first(log, "a"), second(log, "b");
  SceneNode node;
  // With no extensions the command is accepted and does nothing.
  node.HandleCommand("ResetGFX", 0, nullptr);
  EXPECT_TRUE(log.empty());
  // The extensions are locals declared before the node, so they outlive it and the raw pointers
  // stay valid.
  node.extensions = {&first, &second};
  node.HandleCommand("resetgfx", 0, nullptr);
  // An extension is ended and begun again before the next one is touched, rather than ending both
  // first.
  EXPECT_EQ(log, (std::vector<std::string>{"end a", "begin a", "end b", "begin b"}));
}

TEST(SceneNode, CopyAssignmentSharesTheExtensions) {
  std::vector<std::string> log;
  LoggingGfx extension(log, "a");
  SceneNode source;
  source.SetName("Lamp");
  source.SetTreePath("Lights\\Hall");
  source.Move(2, 0, 0);
  source.extensions.push_back(&extension);
  SceneNode copy;
  copy = source;
  EXPECT_STREQ(copy.GetName(), "Lamp");
  EXPECT_STREQ(copy.GetTreePath(), "Lights\\Hall");
  EXPECT_FLOAT_EQ(copy.x, 2);
  ASSERT_EQ(copy.extensions.size(), 1u);
  // Assignment copies the pointer, not the extension, so both nodes now list the same object.
  EXPECT_EQ(copy.extensions[0], &extension);
}

TEST(SceneNode, NamesLongerThanTheFieldAreCut) {
  SceneNode node;
  std::string longName(400, 'n');
  node.SetName(longName.c_str());
  // Of the 400 characters the first 255 are kept and the rest are dropped without an error.
  EXPECT_EQ(std::string(node.GetName()), std::string(255, 'n'));
}

}  // namespace
