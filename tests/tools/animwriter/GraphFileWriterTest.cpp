/*
 * Writes a small animation graph to the test's temporary folder with GraphFileWriter, loads that
 * file with the engine's AnimController and compares what comes out. Each value is checked on the
 * reader's side, so a change to the format has to be made in writer and reader together. The
 * second test covers the failure path, where the output folder is absent and Write must return
 * false.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AnimController.h"
#include "tests/support/TestSupport.h"
#include "tools/animwriter/GraphFileWriter.h"

namespace {

// Sets just the name, sequence and looping flag; everything else keeps what a default-constructed
// AnimNode holds. snprintf cuts a name that is too long for the field instead of running past it.
AnimNode Node(const char* name, int sequence, bool looped) {
  AnimNode node;
  snprintf(node.Name, sizeof node.Name, "%s", name);
  node.AnimSequence = sequence;
  node.Looped = looped;
  return node;
}

AnimLink Link(const char* command, const char* target, float blend) {
  AnimLink link;
  snprintf(link.command, sizeof link.command, "%s", command);
  snprintf(link.target, sizeof link.target, "%s", target);
  link.BlendTime = blend;
  return link;
}

}  // namespace

TEST(GraphFileWriter, TheControllerReadsBackWhatWasWritten) {
  GraphDescription graph;
  graph.startNode = "walk";
  graph.nodes = {Node("Stand", 1, true), Node("Walk", 0, false), Node("Choose", 0, false)};
  graph.nodes[1].DefLink = 1;
  // The second command holds characters with a special meaning in markup, so it comes back intact
  // only if the writer's encoding and the reader's decoding match.
  graph.nodes[1].links = {Link("stop", "Stand", 0.5f), Link("a<b & \"c\"", "Choose", 0.0f)};
  graph.nodes[2].LogicNode = graph.nodes[2].RNDLinkMove = true;
  graph.nodes[2].links = {Link("", "Stand", 0.25f)};
  AnimEvent step;
  step.time = 0.75f;
  snprintf(step.command, sizeof step.command, "command");
  // The text goes into slot 6, and it is looked up in slot 6 again after loading, so a parameter's
  // position has to survive as well as its text.
  snprintf(step.params[6], sizeof step.params[6], "Splash");
  graph.nodes[1].events = {step};
  // The order matters: Walk uses sequence 0 and Stand sequence 1, the positions of their files in
  // this list.
  graph.sequences = {{"\\Data\\Meshes\\", "Walk.ESA"}, {"\\Data\\Meshes\\", "Stand.efa"}};
  std::string path = test::TempFolder() + "/Walk.eap";
  ASSERT_TRUE(GraphFileWriter::Write(graph, path.c_str()));
  EXPECT_NE(std::string::npos, test::ReadFile(path).find("\r\n"))
      << "the system's text files end lines with CR LF";

  AnimController controller;
  ASSERT_TRUE(controller.LoadGraph(path.c_str()));
  const std::vector<AnimNode>& nodes = controller.GetNodes();
  ASSERT_EQ(3u, nodes.size());
  EXPECT_STREQ("Walk", controller.GetCurrentNode()->Name) << "the start node matches in any case";
  EXPECT_TRUE(nodes[0].Looped);
  EXPECT_EQ(1, nodes[0].AnimSequence);
  EXPECT_EQ(1, nodes[1].DefLink);
  ASSERT_EQ(2u, nodes[1].links.size());
  EXPECT_STREQ("a<b & \"c\"", nodes[1].links[1].command);
  EXPECT_FLOAT_EQ(0.5f, nodes[1].links[0].BlendTime);
  ASSERT_EQ(1u, nodes[1].events.size());
  EXPECT_FLOAT_EQ(0.75f, nodes[1].events[0].time);
  EXPECT_STREQ("Splash", nodes[1].events[0].params[6]);
  EXPECT_TRUE(nodes[2].LogicNode && nodes[2].RNDLinkMove);
  EXPECT_FALSE(nodes[0].LogicNode) << "flags are written for every node, so none is inherited";
  ASSERT_EQ(2u, controller.GetSequences().size());
  EXPECT_STREQ("Stand.efa", controller.GetSequences()[1]->GetName());
  // The current node is Walk, and its first link carries the command "stop", so Play has a link to
  // follow.
  EXPECT_TRUE(controller.Play("stop"));
}

TEST(GraphFileWriter, FailsForAFolderThatDoesNotExist) {
  GraphDescription graph;
  graph.startNode = "Stand";
  graph.nodes = {Node("Stand", 0, true)};
  EXPECT_FALSE(GraphFileWriter::Write(graph, (test::TempFolder() + "/missing/Stand.eap").c_str()));
}
