/*
 * Checks the ramps that move a node's power and colour towards commanded targets while the show
 * plays. BeginPlay notes the edited values, HandleCommand sets targets and rates, Step moves the
 * caller's values, and EndPlay puts the edited ones back. The ramps keep no pointer to power or
 * colour in these calls; the caller passes them each time. The playing flag in SceneManager must
 * be on for anything to move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/files/LogFile.h"
#include "scene/NodeRamps.h"
#include "scene/SceneManager.h"
#include "tests/support/TestSupport.h"

namespace {

// Holds the playing flag for one scope and clears it on the way out, so a test that leaves early
// cannot pass it on to the next.
struct Playing {
  explicit Playing(bool on) { SceneManager::Instance().playing = on; }
  ~Playing() { SceneManager::Instance().playing = false; }
};

// Goes through NodeCommand so that the arguments arrive in the same fixed-size form as a delivered
// command's. The result tells whether the ramps know the command name, not whether a value
// changed.
bool Send(NodeRamps& ramps, const char* name, std::vector<const char*> args, float power,
          const float* color) {
  NodeCommand command(name, static_cast<int>(args.size()), args.data());
  return ramps.HandleCommand(command.command, command.argCount, command.args, power, color);
}

// Steps in tenths of a second and gives the time at which the power first
// sits on `target` (-1 when it never gets there within the steps).
float TimeToReach(NodeRamps& ramps, float& power, float target, int steps) {
  for (int i = 1; i <= steps; ++i) {
    ramps.Step(0.1f, power, nullptr);
    if (power == target) return i * 0.1f;
  }
  return -1.0f;
}

}  // namespace

// With RateDistanceOverTime the speed is distance / time: from 1 to 0.5 in 2 s is 0.25 per second
// and takes the full 2 s. With RateInverseTime it is 1 / time: vanish with 2 moves at 0.5 per
// second, so a start at 0.5 arrives after 1 s. A time of 0 falls back to a speed of 1 per second.
TEST(NodeRampsTest, PowerCommandsReachTheirTargetsAtTheirRates) {
  struct Case {
    const char* name;
    NodeRamps::AppearRule rule;
    const char* command;
    std::vector<const char*> args;
    float start, target, seconds;
  } cases[] = {
      {"setPower over 2 s", NodeRamps::RateDistanceOverTime, "setPower", {"0.5", "2"}, 1.0f, 0.5f, 2.0f},
      {"setPower with time 0 moves at 1/s",
       NodeRamps::RateDistanceOverTime,
       "setPower",
       {"0.5", "0"},
       1.0f,
       0.5f,
       0.5f},
      {"vanish by 1/t", NodeRamps::RateInverseTime, "vanish", {"2"}, 0.5f, 0.0f, 1.0f},
      {"vanish by distance/t", NodeRamps::RateDistanceOverTime, "VANISH", {"2"}, 0.5f, 0.0f, 2.0f},
      {"appear by distance/t", NodeRamps::RateDistanceOverTime, "appear", {"1"}, 0.0f, 1.0f, 1.0f},
      {"setPower of no number targets 0",
       NodeRamps::RateDistanceOverTime,
       "setPower",
       {"abc", "1"},
       1.0f,
       0.0f,
       1.0f},
  };
  Playing playing(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NodeRamps ramps(c.rule, false);
    float power = c.start;
    ramps.BeginPlay(power, nullptr);
    EXPECT_TRUE(Send(ramps, c.command, c.args, power, nullptr));
    // Within one step: float steps may land just short of the target.
    EXPECT_NEAR(TimeToReach(ramps, power, c.target, 100), c.seconds, 0.101f);
    // One more long step shows that the power settles exactly on the target and does not run past
    // it.
    ramps.Step(1.0f, power, nullptr);
    EXPECT_EQ(power, c.target);
  }
}

// An argument of "inf", "nan" or beyond the float range counts as missing,
// as a scene value does, and is logged: an appear that takes for ever, or a
// NaN power, would blank the show.
TEST(NodeRampsTest, ArgumentsThatAreNotFiniteCountAsMissing) {
  struct Case {
    NodeRamps::AppearRule rule;
    const char* command;
    std::vector<const char*> args;
    const char* notFinite;
    float start, target, seconds;
  } cases[] = {
      {NodeRamps::RateInverseTime, "appear", {"inf"}, "inf", 0.0f, 1.0f, 1.0f},
      {NodeRamps::RateDistanceOverTime, "vanish", {"-inf"}, "-inf", 0.5f, 0.0f, 0.5f},
      {NodeRamps::RateDistanceOverTime, "setPower", {"nan", "1"}, "nan", 1.0f, 0.0f, 1.0f},
      {NodeRamps::RateDistanceOverTime, "setPower", {"0.5", "1e40"}, "1e40", 1.0f, 0.5f, 0.5f},
  };
  const std::string logPath = test::TempFolder() + "/ramps-log.txt";
  Playing playing(true);
  for (const Case& c : cases) {
    const std::string text = c.notFinite;
    SCOPED_TRACE(c.command + std::string(" ") + text);
    g_Log.Open(logPath.c_str());
    NodeRamps ramps(c.rule, false);
    float power = c.start;
    ramps.BeginPlay(power, nullptr);
    EXPECT_TRUE(Send(ramps, c.command, c.args, power, nullptr));
    EXPECT_NEAR(TimeToReach(ramps, power, c.target, 100), c.seconds, 0.101f);
    // The log is closed before it is read, and opened anew for each case.
    g_Log.Close();
    const std::string log = test::ReadFile(logPath);
    // The search includes the quotes, so it finds the argument as the log quotes it and not the
    // same letters inside another word.
    const size_t line = log.find("\"" + text + "\"");
    EXPECT_NE(line, std::string::npos) << log;
    EXPECT_EQ(log.find("\"" + text + "\"", line + 1), std::string::npos) << "one line: " << log;
  }
}

// setPower needs a target and a time, and setColor three channels and a time. Shorter forms are
// still recognised and return true, but set no target; Hide is not a ramp command and returns
// false.
TEST(NodeRampsTest, ShortCommandsAndOtherNamesChangeNothing) {
  Playing playing(true);
  NodeRamps ramps(NodeRamps::RateDistanceOverTime, true);
  float power = 1.0f;
  float color[3] = {1.0f, 1.0f, 1.0f};
  ramps.BeginPlay(power, color);
  EXPECT_TRUE(Send(ramps, "appear", {}, power, color));
  EXPECT_TRUE(Send(ramps, "setPower", {"0.5"}, power, color));
  EXPECT_TRUE(Send(ramps, "setColor", {"255", "0", "0"}, power, color));
  EXPECT_FALSE(Send(ramps, "Hide", {}, power, color));
  ramps.Step(1.0f, power, color);
  EXPECT_EQ(power, 1.0f);
  EXPECT_EQ(color[1], 1.0f);

  // Ramps built without colour do not claim setColor at all, even with all four arguments.
  NodeRamps uncoloured(NodeRamps::RateDistanceOverTime, false);
  EXPECT_FALSE(Send(uncoloured, "setColor", {"255", "0", "0", "1"}, power, nullptr));
}

// Channels arrive as 0 to 255 and are ramped as 0 to 1. Red is at its target already and stays,
// while green and blue lose 1 per second: 0.5 is left after 0.5 s, and the next 0.6 s would pass 0
// but stops there.
TEST(NodeRampsTest, ColourChannelsRampIndependently) {
  Playing playing(true);
  NodeRamps ramps(NodeRamps::RateDistanceOverTime, true);
  float power = 1.0f;
  float color[3] = {1.0f, 1.0f, 1.0f};
  ramps.BeginPlay(power, color);
  EXPECT_TRUE(Send(ramps, "setColor", {"255", "0", "0", "1"}, power, color));
  ramps.Step(0.5f, power, color);
  EXPECT_FLOAT_EQ(color[0], 1.0f);
  EXPECT_FLOAT_EQ(color[1], 0.5f);
  EXPECT_FLOAT_EQ(color[2], 0.5f);
  ramps.Step(0.6f, power, color);
  EXPECT_EQ(color[1], 0.0f);
  EXPECT_EQ(color[2], 0.0f);
}

TEST(NodeRampsTest, NothingMovesOutsidePlayAndPlayEndRestoresTheEditedValues) {
  NodeRamps ramps(NodeRamps::RateDistanceOverTime, true);
  float power = 1.0f;
  float color[3] = {0.2f, 0.4f, 0.6f};
  // Outside play the command is accepted, yet no step moves the power, however long it is.
  EXPECT_TRUE(Send(ramps, "setPower", {"0", "1"}, power, color));
  ramps.Step(5.0f, power, color);
  EXPECT_EQ(power, 1.0f);

  Playing playing(true);
  ramps.BeginPlay(power, color);  // the earlier target is dropped
  ramps.Step(5.0f, power, color);
  EXPECT_EQ(power, 1.0f);

  EXPECT_TRUE(Send(ramps, "setPower", {"0", "1"}, power, color));
  EXPECT_TRUE(Send(ramps, "setColor", {"0", "0", "0", "1"}, power, color));
  // Five seconds is far beyond the one-second ramps, so both values are at their targets before
  // EndPlay has to restore them.
  ramps.Step(5.0f, power, color);
  EXPECT_EQ(power, 0.0f);
  EXPECT_EQ(color[2], 0.0f);
  ramps.EndPlay(power, color);
  EXPECT_EQ(power, 1.0f);
  EXPECT_FLOAT_EQ(color[0], 0.2f);
  EXPECT_FLOAT_EQ(color[2], 0.6f);
}
