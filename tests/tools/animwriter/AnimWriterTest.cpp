/*
 * Runs the animation writer as a separate process and checks its files by playing them in the
 * engine's AnimController, or its exit status when a command is refused. SetUp first has a second
 * tool write the column mesh that the commands read. The demo test writes both sequences before it
 * loads the graph that names them, and the graph then finds them as loose files under the current
 * folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AnimController.h"
#include "engine/assets/AnimGraphCache.h"
#include "platform/system/System.h"
#include "tests/support/TestSupport.h"

namespace {

// The tool is a parameter because two are run here: one writes the mesh, the other animates it.
int RunTool(const char* tool, const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {tool};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  return RunProcess(argv.data());
}

// The demo's files, written as the content build writes them, under the
// working folder's Data/Meshes.
class AnimWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built from the current folder, because the demo test later loads the same files by the
    // relative path "Data/Meshes/".
    meshes_ = CurrentFolder() + "/Data/Meshes/";
    ASSERT_TRUE(CreateFolders(meshes_));
    // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on without
    // its mesh.
    ASSERT_EQ(0, RunTool(EMDCONV_PATH, {"shape", "Column", meshes_ + "Column.EMD"}));
  }
  std::string meshes_;
};

}  // namespace

TEST_F(AnimWriterTest, TheDemoGraphPlaysItsSequencesFromLooseFiles) {
  ASSERT_EQ(0,
            RunTool(ANIMWRITER_PATH, {"bend", meshes_ + "Column.EMD", meshes_ + "Bend.ESA", "--bone", "1",
                                      "--angle", "60", "--axis", "z", "--length", "2000", "--frame", "100"}));
  ASSERT_EQ(0, RunTool(ANIMWRITER_PATH,
                       {"sway", meshes_ + "Column.EMD", meshes_ + "Sway.EFA", "--amplitude", "0.4"}));
  // Nodes refer to sequences by their order on the command line: "Bend" takes 0, which is
  // Bend.ESA, and "Sway" takes 1, which is Sway.EFA. The two links lead from each node to the
  // other.
  ASSERT_EQ(0, RunTool(ANIMWRITER_PATH, {"graph",
                                         meshes_ + "Column.eap",
                                         "--start",
                                         "Bend",
                                         "--sequence",
                                         "\\Data\\Meshes\\",
                                         "Bend.ESA",
                                         "--sequence",
                                         "\\Data\\Meshes\\",
                                         "Sway.EFA",
                                         "--node",
                                         "Bend",
                                         "0",
                                         "looped",
                                         "--node",
                                         "Sway",
                                         "1",
                                         "looped",
                                         "--link",
                                         "Bend",
                                         "sway",
                                         "Sway",
                                         "0.3",
                                         "--link",
                                         "Sway",
                                         "bend",
                                         "Bend",
                                         "0.3"}));
  AnimController controller;
  g_AnimGraphCache.Load("Column.eap", "Data/Meshes/", &controller);
  EXPECT_EQ(2, controller.GetBoneCount()) << "the skeleton comes from the bend";
  ASSERT_EQ(2u, controller.GetSequences().size());
  EXPECT_TRUE(controller.GetSequences()[0]->IsLoaded());
  EXPECT_TRUE(controller.GetSequences()[1]->IsLoaded());
  // FindPart tells which kind of sequence is playing: it gives -1 during the skeletal bend and
  // finds the part at 0 once the sway has started.
  EXPECT_EQ(-1, controller.FindPart("Column")) << "the bend is skeletal";
  // Case must not matter: "SWAY" has to reach the node "Sway", and "column" the part of the mesh
  // "Column".
  ASSERT_TRUE(controller.Play("SWAY"));
  EXPECT_EQ(0, controller.FindPart("column"));
}

TEST_F(AnimWriterTest, RefusesWrongCommandLinesAndMeshes) {
  std::string mesh = meshes_ + "Column.EMD", out = meshes_ + "Out.ESA";
  // Three bytes of text, so the file exists and opens but cannot be read as a mesh.
  test::WriteFile(meshes_ + "Broken.EMD", "emd");
  struct Case {
    std::vector<std::string> arguments;
    int status;
  };
  // Status 1 means that the command was well formed but its mesh did not suit it: bone 2 lies past
  // the column's two, 0 and 1, or the mesh is broken. Status 2 means that the command line itself
  // is wrong: a frame of 0, an angle that is no number, an unknown axis, a missing option or
  // start, an unknown play mode, a link from the undeclared node "B", or an unknown command.
  const Case cases[] = {
      {{"bend", mesh, out, "--bone", "2", "--angle", "10"}, 1},
      {{"bend", meshes_ + "Broken.EMD", out, "--bone", "0", "--angle", "10"}, 1},
      {{"bend", mesh, out, "--bone", "1", "--angle", "10", "--frame", "0"}, 2},
      {{"bend", mesh, out, "--bone", "1", "--angle", "ten"}, 2},
      {{"bend", mesh, out, "--bone", "1", "--angle", "10", "--axis", "w"}, 2},
      {{"sway", mesh, out}, 2},
      {{"graph", meshes_ + "Out.eap", "--node", "Stand", "0", "looped"}, 2},
      {{"graph", meshes_ + "Out.eap", "--start", "A", "--node", "A", "0", "sometimes"}, 2},
      {{"graph", meshes_ + "Out.eap", "--start", "A", "--node", "A", "0", "once", "--link", "B", "go", "A",
        "0"},
       2},
      {{"pose"}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, RunTool(ANIMWRITER_PATH, c.arguments)) << c.arguments[0];
}
