/*
 * Drives AnimController through small animation graphs and checks which node it is in, how its
 * time runs, when events fire and where the bone ends up. A test builds the graph body from the
 * string helpers, Load writes it to disk and reads it through the global g_AnimGraphCache into the
 * fixture's controller, and Update then moves the time on. Handlers are added after loading and
 * before the Update that should fire them, and EvaluateBones has to run after Update before a bone
 * is read. The sequences named in the graphs are one-bone images that SetUp writes first.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/assets/AnimController.h"
#include "engine/assets/AnimGraphCache.h"
#include "engine/files/LogFile.h"
#include "tests/engine/assets/anim/AnimImages.h"
#include "tests/support/TestSupport.h"

namespace {

// Graphs and sequences are written under Data/Anim of the test's working
// folder and read loose, as the tools read them.
class AnimGraphTest : public testing::Test {
 protected:
  // The results of mkdir are ignored because the folders may be left from an earlier test. Packed
  // reading is switched off before a graph is loaded, so that the files written here are the ones
  // found.
  void SetUp() override {
    mkdir("Data", 0700);
    mkdir("Data/Anim", 0700);
    g_AnimGraphCache.SetPacked(false);
    // Bone 0 stands still at the origin; "Step" moves it to x = 10.
    WriteImage("Stand.ESA", anim_test::EsaImage(0x0303, 1000, 100, {{"Hip", -1, 1, 1}}));
    WriteImage("Step.esa", StepImage());
  }

  // EsaImage places its first position key at x = 0, so this image is written by hand: 500 ms
  // long, with one position key at (10, 0, 0) and one identity rotation key. With a single key the
  // bone stays at x = 10 at whatever time it is sampled.
  static std::vector<unsigned char> StepImage() {
    anim_test::ImageWriter w;
    w.Bytes("esa", 4).Short(0x0303).Int(500).Int(100).Int(1).Text("Hip").Int(-1);
    w.Int(1).Int(0).Float(10).Float(0).Float(0).Int(1).Int(0).Float(0).Float(0).Float(0).Float(1);
    return w.bytes;
  }

  // The string is built from the iterator range, not from a C string, so the zero bytes inside an
  // image are kept.
  void WriteImage(const char* name, const std::vector<unsigned char>& bytes) {
    test::WriteFile(std::string("Data/Anim/") + name, std::string(bytes.begin(), bytes.end()));
  }

  // A field is an element with its value in "val": Value("Looped", "1") gives <Looped
  // val="1"></Looped>.
  static std::string Value(const char* element, const std::string& value) {
    return "<" + std::string(element) + " val=\"" + value + "\"></" + element + ">";
  }
  // Without a blend the BlendTime element is left out altogether, which lets a test see the
  // reader's default of 0.2.
  static std::string Link(const char* command, const char* target, const char* blend = nullptr) {
    return "<AnimLink>" + Value("command", command) + Value("AnimNode", target) +
           (blend ? Value("BlendTime", blend) : "") + "</AnimLink>";
  }
  static std::string Event(const char* command, const char* time, const char* p1) {
    return "<Event>" + Value("command", command) + Value("time", time) + Value("p1", p1) + "</Event>";
  }
  // The path uses backslashes and a leading one, while WriteImage uses forward slashes, so loading
  // a sequence also depends on the path being converted.
  static std::string Sequence(const char* name) {
    return "<AnimSequence>" + Value("Path", "\\Data\\Anim\\") + Value("Name", name) + "</AnimSequence>";
  }

  // Overwrites the same graph.eap on each call. Success is judged by the nodes the controller
  // holds afterwards, so a graph without nodes counts as not loaded.
  bool Load(const std::string& body) {
    test::WriteFile("Data/Anim/graph.eap", "<AnimGraph>" + body + "</AnimGraph>\r\n");
    g_AnimGraphCache.Load("graph.eap", "Data/Anim/", &controller);
    return !controller.GetNodes().empty();
  }

  // The context is the vector given to AddHandler. Only the first parameter is kept, the one Event
  // writes as p1, but a handler is expected to get seven whatever the event sets.
  static void Record(void* context, const char* const* params, int count) {
    static_cast<std::vector<std::string>*>(context)->push_back(params[0]);
    EXPECT_EQ(count, 7);
  }

  AnimController controller;
  std::vector<std::string> fired;
};

}  // namespace

TEST_F(AnimGraphTest, ReadsNodesWithInheritanceAndDefaults) {
  // The start node is written in lower case to show that names match in any case. The second node
  // leaves out AnimSequence and Looped, so both must come from the first.
  ASSERT_TRUE(Load(Value("StartNode", "second") + "<AnimNode>" + Value("Name", "First") +
                   Value("AnimSequence", "1") + Value("Looped", "1") + Link("go", "Second") +
                   Link("run", "Second", "0.5") +
                   "</AnimNode>"
                   "<AnimNode>" +
                   Value("Name", "Second") + Value("DefLink", "-1") + "</AnimNode>" + Sequence("Stand.ESA") +
                   Sequence("notes.txt") + Sequence("Step.esa")));
  const std::vector<AnimNode>& nodes = controller.GetNodes();
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(nodes[0].DefLink, 0) << "links without a default link follow the first";
  EXPECT_FLOAT_EQ(nodes[0].links[0].BlendTime, 0.2f);
  EXPECT_FLOAT_EQ(nodes[0].links[1].BlendTime, 0.5f);
  EXPECT_EQ(nodes[1].AnimSequence, 1) << "an absent field keeps the previous node's value";
  EXPECT_TRUE(nodes[1].Looped);
  EXPECT_EQ(nodes[1].DefLink, -1);
  // The skipped notes.txt takes no slot: Step.esa moves up to index 1, which is the index the
  // nodes' AnimSequence refers to.
  ASSERT_EQ(controller.GetSequences().size(), 2u) << "other extensions are skipped";
  EXPECT_STREQ(controller.GetSequences()[1]->GetName(), "Step.esa");
  EXPECT_TRUE(controller.GetSequences()[1]->IsLoaded());
  EXPECT_EQ(controller.GetBoneCount(), 1);
  EXPECT_STREQ(controller.GetCurrentNode()->Name, "Second");
}

TEST_F(AnimGraphTest, UnmatchedStartNodeStartsInTheFirstAndCacheRecordsOnce) {
  ASSERT_TRUE(Load(Value("StartNode", "Nowhere") + "<AnimNode>" + Value("Name", "Idle") + "</AnimNode>" +
                   Sequence("Stand.ESA")));
  EXPECT_STREQ(controller.GetCurrentNode()->Name, "Idle");
  AnimController other;
  // The second controller gets its own nodes from the same graph, but the cache must not add a
  // second record for the name.
  g_AnimGraphCache.Load("graph.eap", "Data/Anim/", &other);
  g_AnimGraphCache.Load("missing.eap", "Data/Anim/", &other);
  int graphRecords = 0, missingRecords = 0;
  for (const AnimGraphCache::GraphRecord& record : g_AnimGraphCache.GetRecords()) {
    graphRecords += std::string(record.name) == "graph.eap";
    missingRecords += std::string(record.name) == "missing.eap";
  }
  EXPECT_EQ(graphRecords, 1);
  EXPECT_EQ(missingRecords, 1) << "a graph is recorded even when it did not load";
  // The load of missing.eap came last, so a failed load leaves the graph read before it in place.
  EXPECT_TRUE(other.GetNodes().size() == 1);
}

TEST_F(AnimGraphTest, LoopedNodeWrapsAndRearmsItsEvents) {
  ASSERT_TRUE(Load("<AnimNode>" + Value("Name", "Idle") + Value("Looped", "1") + Event("blink", "0.2", "A") +
                   "</AnimNode>" + Sequence("Stand.ESA")));
  controller.AddHandler(&fired, Record, "BLINK");
  controller.Reset();
  int start = controller.GetCurrentTime();
  // The time after Reset need not be 0, so the step is shortened by it to reach 2500 ms in total.
  // In a 1000 ms loop that leaves 500, and the event fires once although the step passes it more
  // than once.
  controller.Update(2.5f - start / 1000.0f);
  EXPECT_NEAR(controller.GetCurrentTime(), 500, 1);
  EXPECT_EQ(fired.size(), 1u);
  controller.Update(0.1f);
  EXPECT_EQ(fired.size(), 2u) << "the wrap re-armed it: it fires on the next update";
  controller.Update(0.1f);
  EXPECT_EQ(fired.size(), 2u);
  // From about 700 ms the step reaches 1300 and wraps to 300, which arms the event again; the next
  // step, to 550, fires it for the third time.
  controller.Update(0.6f);
  EXPECT_EQ(controller.GetCurrentTime(), 300);
  controller.Update(0.25f);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(AnimGraphTest, TimeAdvancesInWholeMilliseconds) {
  ASSERT_TRUE(Load("<AnimNode>" + Value("Name", "Idle") + Event("tick", "0", "T") + "</AnimNode>" +
                   Sequence("Stand.ESA")));
  controller.AddHandler(&fired, Record, "tick");
  // Half a millisecond is cut to 0, so the time has not moved yet.
  controller.Update(0.0005f);
  EXPECT_TRUE(fired.empty()) << "an event at 0 fires once the time has advanced";
  for (int i = 0; i < 60; ++i) controller.Update(1.0f / 60.0f);
  // A frame of 16.67 ms counts as 16 and the rest is dropped, not carried over: 60 x 16 = 960, not
  // 1000.
  EXPECT_EQ(controller.GetCurrentTime(), 960);
  EXPECT_EQ(fired.size(), 1u);
  controller.Update(0.1f);
  EXPECT_EQ(fired.size(), 1u) << "a node without a default link repeats without re-firing";
}

TEST_F(AnimGraphTest, PlayFollowsLogicNodeLinksInAnyCase) {
  // Idle has no "Jump" link itself; Play finds it by looking through Idle's link into the logic
  // node Choice. Air sets LogicNode back to 0 because it would otherwise inherit the 1 from
  // Choice.
  ASSERT_TRUE(Load("<AnimNode>" + Value("Name", "Idle") + Link("think", "Choice") + "</AnimNode>" +
                   "<AnimNode>" + Value("Name", "Choice") + Value("LogicNode", "1") +
                   Link("Jump", "Air", "0.3") + "</AnimNode><AnimNode>" + Value("Name", "Air") +
                   Value("LogicNode", "0") + "</AnimNode>" + Sequence("Stand.ESA")));
  EXPECT_FALSE(controller.Play("fly"));
  EXPECT_TRUE(controller.Play("jUMP"));
  EXPECT_STREQ(controller.GetCurrentNode()->Name, "Air");
}

TEST_F(AnimGraphTest, DefaultLinksNeverHangOrReadOutsideTheirLists) {
  struct Case {
    const char* name;
    std::string nodes;
    const char* expectedNode;
  };
  // In the first three cases the default link cannot be followed: sequence 7 of one, link 5 of
  // one, or a target that does not exist. Both links of the random case lead to B, so the result
  // does not depend on the draw, and B clears the logic fields it would inherit.
  const Case cases[] = {
      {"missing sequence",
       "<AnimNode>" + Value("Name", "A") + Value("AnimSequence", "7") + Link("x", "B") +
           "</AnimNode><AnimNode>" + Value("Name", "B") + "</AnimNode>",
       "A"},
      {"bad default link",
       "<AnimNode>" + Value("Name", "A") + Value("DefLink", "5") + Link("x", "B") + "</AnimNode><AnimNode>" +
           Value("Name", "B") + "</AnimNode>",
       "A"},
      {"missing target", "<AnimNode>" + Value("Name", "A") + Link("x", "Nobody") + "</AnimNode>", "A"},
      {"logic node without links",
       "<AnimNode>" + Value("Name", "A") + Link("x", "L") + "</AnimNode><AnimNode>" + Value("Name", "L") +
           Value("LogicNode", "1") + Value("DefLink", "-1") + "</AnimNode>",
       "L"},
      {"random logic link",
       "<AnimNode>" + Value("Name", "A") + Link("x", "L") + "</AnimNode><AnimNode>" + Value("Name", "L") +
           Value("LogicNode", "1") + Value("RNDLinkMove", "1") + Link("a", "B") + Link("b", "B") +
           "</AnimNode><AnimNode>" + Value("Name", "B") + Value("LogicNode", "0") +
           Value("RNDLinkMove", "0") + Value("DefLink", "-1") + "</AnimNode>",
       "B"},
  };
  for (const Case& c : cases) {
    AnimController fresh;
    test::WriteFile("Data/Anim/graph.eap", "<AnimGraph>" + c.nodes + Sequence("Stand.ESA") + "</AnimGraph>");
    ASSERT_TRUE(fresh.LoadGraph("Data/Anim/graph.eap")) << c.name;
    // A step of 1300 ms is longer than the 1000 ms sequence, so the end of a node is passed again
    // and again.
    for (int i = 0; i < 5; ++i) fresh.Update(1.3f);
    EXPECT_STREQ(fresh.GetCurrentNode()->Name, c.expectedNode) << c.name;
  }
}

TEST_F(AnimGraphTest, BlendIsHalfwayAfterHalfTheBlendTime) {
  ASSERT_TRUE(Load("<AnimNode>" + Value("Name", "Idle") + Value("AnimSequence", "0") + Link("step", "Move") +
                   "</AnimNode><AnimNode>" + Value("Name", "Move") + Value("AnimSequence", "1") +
                   "</AnimNode>" + Sequence("Stand.ESA") + Sequence("Step.esa")));
  controller.EvaluateBones();
  EXPECT_NEAR(controller.GetBone(0)->current._41, 0.0f, 1e-5);
  ASSERT_TRUE(controller.Play("step"));
  // The link uses the default blend of 0.2 s, so 0.1 s is half of it: x = 0 + (10 - 0) x 0.5 = 5.
  // The next 0.1 s completes the blend at 10.
  controller.Update(0.1f);
  controller.EvaluateBones();
  EXPECT_NEAR(controller.GetBone(0)->current._41, 5.0f, 1e-3);
  controller.Update(0.1f);
  controller.EvaluateBones();
  EXPECT_NEAR(controller.GetBone(0)->current._41, 10.0f, 1e-3);
}

// A graph 100,000 elements deep overflowed the stack inside the XML parse.
TEST_F(AnimGraphTest, AGraphNestedTooDeepIsRefused) {
  test::WriteFile("Data/Anim/deep.eap", test::DeeplyNestedXml("AnimGraph", 100000));
  EXPECT_FALSE(controller.LoadGraph("Data/Anim/deep.eap"));
  EXPECT_TRUE(controller.GetNodes().empty());
}

// A command event's target field holds 31 characters; a longer node name
// can never match, so its cut is logged once, when the graph is read.
TEST_F(AnimGraphTest, ACommandTargetCutToItsFieldIsLoggedOnce) {
  const std::string longName(64, 'F');
  const std::string logPath = test::TempFolder() + "/anim-log.txt";
  // The log is opened before the graph is loaded because the cut is reported during reading, not
  // when the event fires.
  g_Log.Open(logPath.c_str());
  // Only the first event should be logged: the second target fills the 31 characters exactly, and
  // "blink" is no command, so its long p1 is not a target.
  ASSERT_TRUE(Load("<AnimNode>" + Value("Name", "Walk") + Event("command", "0.1", longName.c_str()) +
                   Event("command", "0.2", std::string(31, 'S').c_str()) +
                   Event("blink", "0.3", longName.c_str()) + "</AnimNode>" + Sequence("Stand.ESA")));
  controller.AddHandler(&fired, Record, "command");
  controller.Update(0.5f);
  // Closed before the file is read back, so that all its text is there.
  g_Log.Close();
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0], longName.substr(0, 31));
  const std::string log = test::ReadFile(logPath);
  const size_t line = log.find("Walk");
  ASSERT_NE(line, std::string::npos) << log;
  EXPECT_NE(log.find(longName, line), std::string::npos) << log;
  EXPECT_EQ(log.find("Walk", line + 1), std::string::npos) << "one line: " << log;
}

TEST(AnimController, WithoutAGraphEverythingIsANoOp) {
  AnimController controller;
  controller.Reset();
  controller.Update(1.0f);
  controller.EvaluateBones();
  EXPECT_FALSE(controller.Play("anything"));
  EXPECT_EQ(controller.FindPart("Wing"), -1);
  // Starts at (1, 1, 1), so the zeros below show that the call wrote to it.
  D3DXVECTOR3 p(1, 1, 1);
  controller.GetPointPosition(&p, 0, 0);
  EXPECT_EQ(p, D3DXVECTOR3(0, 0, 0));
  char technique[16] = "RenderEMD";
  controller.AppendTechniqueSuffix(technique, sizeof technique);
  EXPECT_STREQ(technique, "RenderEMD");
  EXPECT_FALSE(controller.LoadGraph("nothing.eap"));
}
