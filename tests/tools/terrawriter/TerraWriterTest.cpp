// The demo terrain committed in the scene is the one the tool writes from its
// recorded arguments, and the ground pictures the content build draws.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// The pointers borrow the text of `arguments`, which outlives the call, and the closing null marks
// the end of the list.
int RunTool(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {TERRAWRITER_PATH};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return RunProcess(argv.data());
}

// Words are split at any white space and quotes are not interpreted, so a recorded argument cannot
// contain a space.
std::vector<std::string> RecordedArguments() {
  std::istringstream words(test::ReadFile(std::string(TERRAWRITER_FOLDER) + "/DemoTerrain.args"));
  std::vector<std::string> arguments;
  for (std::string word; words >> word;) arguments.push_back(word);
  return arguments;
}

}  // namespace

TEST(TerraWriter, TheSceneHoldsTheTerrainTheToolWrites) {
  const std::string output = test::TempFolder() + "/DemoTerrain.xml";
  std::vector<std::string> arguments = {"node", output};
  for (const std::string& argument : RecordedArguments()) arguments.push_back(argument);
  ASSERT_EQ(0, RunTool(arguments));
  const std::string node = test::ReadFile(output);
  // An empty output would be found in any scene, so the node must show its type line before the
  // search below means anything.
  ASSERT_NE(std::string::npos, node.find("<Type val=\"Terrain\"></Type>\r\n"));
  const std::string scene = test::ReadFile(std::string(TESSARY_DATA_FOLDER) + "/Scene.xml");
  // The search compares byte for byte, line ends and indentation included, so re-saving the scene
  // in another layout fails here too.
  EXPECT_NE(std::string::npos, scene.find(node))
      << "data/Data/Scene.xml no longer holds the terrain the tool writes from DemoTerrain.args";
}

TEST(TerraWriter, DrawsTheGroundPictures) {
  const std::string folder = test::TempFolder() + "/content";
  ASSERT_EQ(0, RunTool({"pictures", folder}));
  for (const char* name : {"Black.bmp", "Sand.jpg", "Grass.jpg", "Rock.jpg", "Earth.jpg"})
    EXPECT_GT(test::ReadFile(folder + "/Textures/Terra/" + name).size(), 100u) << name;
  // "node" without an output path must end with a nonzero status.
  EXPECT_NE(0, RunTool({"node"}));
}
