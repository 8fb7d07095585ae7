/*
 * Checks how a command finds its receivers among the scene's objects and controllers, and how
 * NodeCommand copies its arguments. The fixture puts recording nodes into the SceneManager
 * singleton, DeliverCommand runs against them, and each node's list shows what arrived.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scene/CommandDelivery.h"
#include "scene/SceneManager.h"

namespace {

// Records each command as text, followed by the first argument when there is one.
class Receiver : public SceneNode {
 public:
  Receiver(const char* name, const char* treePath) {
    SetName(name);
    SetTreePath(treePath);
  }
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override {
    received.push_back(std::string(command) + (argCount > 0 ? std::string(" ") + args[0] : ""));
  }
  std::vector<std::string> received;
};

class CommandDelivery : public testing::Test {
 protected:
  void SetUp() override {
    SceneManager& scene = SceneManager::Instance();
    scene.Objects() = {&lamp, &door, &unnamed};
    scene.Controllers() = {&controller, &lampTwin};
  }
  // The singleton holds plain pointers to members of this fixture, so both lists must be emptied
  // before the fixture is destroyed.
  void TearDown() override {
    SceneManager::Instance().Objects().clear();
    SceneManager::Instance().Controllers().clear();
  }
  // The names and folders differ in case on purpose: Lamp and LAMP are one name to the lookup, and
  // Hall and hall one folder.
  Receiver lamp{"Lamp", "Hall"};
  Receiver door{"Door", "hall"};
  Receiver unnamed{"", ""};
  Receiver controller{"Director", ""};
  Receiver lampTwin{"LAMP", "Hall"};
};

// A name match wins and reaches one node: "lamp" goes to the object and not to its twin among the
// controllers. When no name matches, the target is taken as a folder and reaches every node in it,
// in both lists. An empty target must not match the node whose name and folder are empty.
TEST_F(CommandDelivery, ReachesTheNamedNodeOrElseTheFolder) {
  struct Case {
    const char* target;
    std::vector<std::string> lamp, door, unnamed, controller, lampTwin;
  };
  const Case cases[] = {
      {"lamp", {"appear"}, {}, {}, {}, {}},
      {"director", {}, {}, {}, {"appear"}, {}},
      {"HALL", {"appear"}, {"appear"}, {}, {}, {"appear"}},
      {"Cellar", {}, {}, {}, {}, {}},
      {"", {}, {}, {}, {}, {}},
      {nullptr, {}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    for (Receiver* node : {&lamp, &door, &unnamed, &controller, &lampTwin}) node->received.clear();
    DeliverCommand(c.target, NodeCommand("appear", 0, nullptr));
    const char* what = c.target ? c.target : "null";
    EXPECT_EQ(lamp.received, c.lamp) << what;
    EXPECT_EQ(door.received, c.door) << what;
    EXPECT_EQ(unnamed.received, c.unnamed) << what;
    EXPECT_EQ(controller.received, c.controller) << what;
    EXPECT_EQ(lampTwin.received, c.lampTwin) << what;
  }
}

TEST_F(CommandDelivery, FindNodeByNameSearchesObjectsFirst) {
  EXPECT_EQ(FindNodeByName("lAmP"), &lamp);
  EXPECT_EQ(FindNodeByName("Director"), &controller);
  EXPECT_EQ(FindNodeByName(""), nullptr);
  EXPECT_EQ(FindNodeByName(nullptr), nullptr);
}

// The count is held between 0 and 5, so 9 gives 5 and -1 gives 0. Texts are cut to 31 characters,
// and a null or unset argument becomes an empty string.
TEST(NodeCommand, ArgumentsAreCutAndCounted) {
  std::string longText(40, 'a');
  const char* texts[] = {longText.c_str(), nullptr, "2"};
  struct Case {
    int count;
    int expected;
  };
  const Case cases[] = {{3, 3}, {9, 5}, {-1, 0}};
  for (const Case& c : cases) {
    const char* six[] = {texts[0], texts[1], texts[2], "x", "y", "z"};
    NodeCommand command("setColor", c.count, six);
    EXPECT_EQ(command.argCount, c.expected) << c.count;
    if (c.expected > 0) {
      EXPECT_EQ(std::string(command.args[0]), std::string(31, 'a'));
    }
    EXPECT_STREQ(command.args[1], "");
  }
}

}  // namespace
