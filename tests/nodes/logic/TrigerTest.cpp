/*
 * Fires the two trigger nodes at recording listeners and compares the exact command lines that
 * arrive. AddListener puts listeners into the scene manager's object list, Make builds triggers
 * through their descriptors, and a direct Fire or the Update calls of Run deliver the commands.
 * The listeners of a test write to one shared log, so its order is the order of delivery. The
 * scene manager is a singleton, which is why SetUp and TearDown switch its playing flag and
 * TearDown empties its list. The last two tests send nothing and check the properties' way through
 * XML instead.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/files/LogFile.h"
#include "engine/files/TextFileWriter.h"
#include "nodes/logic/DualTriger.h"
#include "nodes/logic/Triger.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/support/TestSupport.h"

namespace {

// A node that records the commands it receives.
class Listener final : public SceneNode {
 public:
  // The tree path is the second way for a target to reach a listener, besides its name.
  explicit Listener(const char* name, const char* treePath = "") {
    SetName(name);
    SetTreePath(treePath);
  }
  // Writes "name:command" and then a comma before each argument. Triggers send five arguments even
  // when they are blank, so one parameter "1" gives "A:appear,1,,,,".
  void HandleCommand(const char* command, int argCount, const CommandArg* args) override {
    std::string line = std::string(Name) + ":" + command;
    for (int i = 0; i < argCount; ++i) line += std::string(",") + args[i];
    log->push_back(line);
  }
  // Belongs to the fixture and is null until AddListener sets it; a command arriving before that
  // would write through a null pointer.
  std::vector<std::string>* log = nullptr;
};

class TrigerTest : public ::testing::Test {
 protected:
  void SetUp() override { SceneManager::Instance().playing = true; }
  void TearDown() override {
    SceneManager::Instance().playing = false;
    // The list holds plain pointers to listeners that die with the fixture, so it is emptied here
    // and no later test can reach them.
    SceneManager::Instance().Objects().clear();
    for (SceneNode* node : made_) DestroyNode(node);
  }
  void AddListener(const char* name, const char* treePath = "") {
    listeners_.emplace_back(name, treePath);
    listeners_.back().log = &log;
    SceneManager::Instance().Objects().push_back(&listeners_.back());
  }
  template <class T>
  T* Make() {
    T* node = static_cast<T*>(T::Descriptor()->Create());
    made_.push_back(node);
    return node;
  }
  // The copies are unchecked, so the texts passed in must fit the command's fields. Parameters two
  // to five keep their initial blanks.
  static TrigerCommand Command(const char* node, const char* name, const char* p1 = "") {
    TrigerCommand command;
    std::strcpy(command.Node, node);
    std::strcpy(command.command, name);
    std::strcpy(command.p1, p1);
    return command;
  }
  // Runs updates of `step` seconds up to `seconds`.
  static void Run(SceneNode* node, float seconds, float step = 0.25f) {
    // The small tolerance keeps rounding in t from adding one update too many. With the default
    // step, 1 second makes four updates and 1.75 seconds make seven.
    for (float t = 0; t < seconds - 1e-4f; t += step) node->Update(step, 0);
  }

  std::vector<std::string> log;

 private:
  std::deque<Listener> listeners_;  // stays in place as it grows
  std::vector<SceneNode*> made_;
};

}  // namespace

// Without the restart the trigger would fire at t = 2. The second run ends at 2.75, still short of
// 3, and the third crosses it. The last five seconds show that a trigger which has fired stays
// off.
TEST_F(TrigerTest, ActivationRestartsTheTimerAndFiresOnce) {
  AddListener("A");
  Triger* triger = Make<Triger>();
  triger->TimeToSend = 2.0f;
  triger->commands.push_back(Command("A", "appear", "1"));
  triger->SetActive(true);
  Run(triger, 1.0f);
  triger->SetActive(true);  // at t = 1: now due at t = 3
  Run(triger, 1.75f);
  EXPECT_TRUE(log.empty());
  Run(triger, 0.5f);
  EXPECT_EQ(log, std::vector<std::string>({"A:appear,1,,,,"}));
  EXPECT_FALSE(triger->IsActive());
  Run(triger, 5.0f);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TrigerTest, RandomCommandsNeverRepeatInARow) {
  AddListener("A");
  Triger* triger = Make<Triger>();
  triger->IsRND = true;
  for (const char* name : {"one", "two", "three"}) triger->commands.push_back(Command("A", name));
  // A fixed seed gives the same sequence on each run, so a failure can be repeated.
  CrtSrand(3);
  for (int i = 0; i < 60; ++i) triger->Fire();
  ASSERT_EQ(log.size(), 60u);
  for (size_t i = 1; i < log.size(); ++i) EXPECT_NE(log[i], log[i - 1]) << i;

  log.clear();
  // With one command left there is no other to choose, so the rule against repeats has to give way
  // and the command is sent each time.
  triger->commands.resize(1);
  for (int i = 0; i < 3; ++i) triger->Fire();
  EXPECT_EQ(log, std::vector<std::string>(3, "A:one,,,,,"));
}

TEST_F(TrigerTest, TreePathReachesEveryNodeOfTheFolderAndAnEmptyNameNobody) {
  AddListener("B", "Folder");
  AddListener("C", "Folder");
  // This listener's name and path are both empty, so a plain comparison would match it to the
  // command without a target. The log must show that it got nothing.
  AddListener("", "");
  Triger* triger = Make<Triger>();
  triger->commands.push_back(Command("Folder", "Show"));
  triger->commands.push_back(Command("", "Hide"));
  triger->Fire();
  EXPECT_EQ(log, std::vector<std::string>({"B:Show,,,,,", "C:Show,,,,,"}));
}

// With sendBoth, the second command goes to the target after the one that gets the first: A and B,
// B and C, then C and A as the walk wraps round. A single target has no neighbour, so it gets the
// two commands in turn although sendBoth is set.
TEST_F(TrigerTest, DualTrigerWalksItsTargets) {
  struct Case {
    const char* name;
    bool sendBoth;
    int targets;
    std::vector<std::string> expected;
  } cases[] = {
      {"alternating",
       false,
       3,
       {"A:c1,x,,,,", "A:c2,,,,,", "B:c1,x,,,,", "B:c2,,,,,", "C:c1,x,,,,", "C:c2,,,,,"}},
      {"both at once",
       true,
       3,
       {"A:c1,x,,,,", "B:c2,,,,,", "B:c1,x,,,,", "C:c2,,,,,", "C:c1,x,,,,", "A:c2,,,,,"}},
      {"single target alternates", true, 1, {"A:c1,x,,,,", "A:c2,,,,,"}},
  };
  AddListener("A");
  AddListener("B");
  AddListener("C");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    DualTriger* triger = Make<DualTriger>();
    std::strcpy(triger->cmd1_name, "c1");
    std::strcpy(triger->cmd1_p[0], "x");
    std::strcpy(triger->cmd2_name, "c2");
    triger->delay1 = 1.0f;
    triger->delay2 = 0.5f;
    triger->CycleWork = false;
    triger->SendBothCmd = c.sendBoth;
    // Builds the one-letter names "A", "B" and "C", each closed by its zero.
    for (int i = 0; i < c.targets; ++i) triger->targets.push_back({{static_cast<char>('A' + i), 0}});
    triger->BeginPlay();
    triger->SetActive(true);
    // Six sends, even if each waited the longer delay of 1 second, need only 6 seconds. The rest
    // of the time would show a second pass, which must not come with CycleWork off.
    Run(triger, 20.0f);
    EXPECT_EQ(log, c.expected);
    EXPECT_FALSE(triger->IsActive());
  }
}

TEST_F(TrigerTest, DualTrigerParametersAreSentCutTo31Characters) {
  AddListener("A");
  DualTriger* triger = Make<DualTriger>();
  std::strcpy(triger->cmd1_name, "say");
  // The node's own field takes the 40 characters whole; the cut to 31 happens between there and
  // the listener.
  std::strcpy(triger->cmd1_p[0], std::string(40, 'q').c_str());
  triger->targets.push_back({"A"});
  triger->BeginPlay();
  triger->Fire();
  EXPECT_EQ(log, std::vector<std::string>({"A:say," + std::string(31, 'q') + ",,,,"}));
}

TEST_F(TrigerTest, CommandsAndTargetsSurviveTheSceneFile) {
  const std::string path = test::TempFolder() + "/properties.xml";
  Triger* triger = Make<Triger>();
  triger->TimeToSend = 1.5f;
  triger->IsRND = true;
  triger->commands.push_back(Command("A", "setPower", "0.5"));
  triger->commands.push_back(Command("Folder", "Show"));
  DualTriger* dual = Make<DualTriger>();
  dual->targets.push_back({"B"});
  dual->targets.push_back({"C"});
  // True is the initial value, so only false proves that the flag was really read back.
  dual->SendBothCmd = false;
  {
    // The block ends the writer's life before the document is loaded, so that the file is complete
    // by then.
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.WriteIndented(0, "<Root>\n<Triger>\n");
    triger->SaveProperties(writer);
    writer.WriteIndented(0, "</Triger>\n<Dual>\n");
    dual->SaveProperties(writer);
    writer.WriteIndented(0, "</Dual>\n</Root>\n");
  }
  TiXmlDocument document(path.c_str());
  ASSERT_TRUE(document.LoadFile());
  Triger* readTriger = Make<Triger>();
  // Loading must replace what the node already holds; if it appended, the count below would be
  // three.
  readTriger->commands.push_back(Command("stale", "x"));
  readTriger->LoadProperties(document.RootElement()->FirstChildElement("Triger"));
  DualTriger* readDual = Make<DualTriger>();
  readDual->LoadProperties(document.RootElement()->FirstChildElement("Dual"));

  EXPECT_FLOAT_EQ(readTriger->TimeToSend, 1.5f);
  EXPECT_TRUE(readTriger->IsRND);
  ASSERT_EQ(readTriger->commands.size(), 2u);
  EXPECT_STREQ(readTriger->commands[0].command, "setPower");
  EXPECT_STREQ(readTriger->commands[0].p1, "0.5");
  EXPECT_STREQ(readTriger->commands[1].Node, "Folder");
  ASSERT_EQ(readDual->targets.size(), 2u);
  EXPECT_STREQ(readDual->targets[1].Node, "C");
  EXPECT_FALSE(readDual->SendBothCmd);
}

// Node names hold 255 characters, targets 63: a longer target can never
// fire, so the cut is said on load, naming the trigger.
TEST_F(TrigerTest, ATargetLongerThanItsFieldIsCutAndLogged) {
  // The two lengths stand on either side of the limit: 63 characters just fit, and 4 + 60 = 64 are
  // one too many.
  const std::string fits(63, 'f'), longName = "Fade" + std::string(60, 'x');
  const std::string logPath = test::TempFolder() + "/triger-log.txt";
  for (const std::string& target : {fits, longName}) {
    // Both trigger types read this same element, so one document serves for the two.
    std::string xml = "<P><command><Node val=\"" + target + "\"></Node></command></P>";
    TiXmlDocument document;
    document.Parse(xml.c_str());
    Triger* triger = Make<Triger>();
    triger->SetName("StartFade");
    DualTriger* dual = Make<DualTriger>();
    dual->SetName("Walker");
    // The log is closed before it is read, and opened anew for each target.
    g_Log.Open(logPath.c_str());
    triger->LoadProperties(document.RootElement());
    dual->LoadProperties(document.RootElement());
    g_Log.Close();
    const std::string cut = target.substr(0, 63);
    ASSERT_EQ(triger->commands.size(), 1u);
    EXPECT_EQ(triger->commands[0].Node, cut);
    ASSERT_EQ(dual->targets.size(), 1u);
    EXPECT_EQ(dual->targets[0].Node, cut);
    const std::string log = test::ReadFile(logPath);
    const bool wasCut = target.size() > 63;
    // The dual trigger's message also begins with "Triger", so only the node's name tells the two
    // apart.
    for (const char* trigger : {"Triger StartFade: target \"", "Triger Walker: target \""}) {
      // Looks for the full target in quotes, then from there on for the cut one. A target that
      // fits must leave no such message.
      size_t line = log.find(std::string(trigger) + target + "\"");
      EXPECT_EQ(line != std::string::npos, wasCut) << log;
      if (wasCut) {
        EXPECT_NE(log.find("\"" + cut + "\"", line), std::string::npos) << log;
      }
    }
  }
}
