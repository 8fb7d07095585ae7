// The power and colour ramps of the node types that fade and recolour on
// command: "appear", "vanish", "setPower" and "setColor" set a target and a
// rate, and the node's per-frame step moves its values there while the scene
// plays. The node keeps the current values (they are its saved parameters);
// this keeps the targets, rates and the values saved at play start.
#pragma once

#include "scene/NodeCommand.h"

class NodeRamps {
 public:
  // How "appear" and "vanish" turn their time t into a rate.
  enum AppearRule {
    RateInverseTime,      // 1 / t
    RateDistanceOverTime  // |target - current| / t
  };

  // A node without a ramped colour passes null colours everywhere.
  NodeRamps(AppearRule rule, bool takesColor);

  // Handles the four ramp commands (names without regard to case) and
  // returns whether the name was one of them; other names go to the base
  // handling. `color` is the node's current red, green and blue.
  bool HandleCommand(const char* command, int argCount, const CommandArg* args, float power,
                     const float* color);
  // Moves the values toward their targets, only while the scene plays.
  void Step(float dt, float& power, float* color);
  // Saves the values and puts every ramp at rest on them.
  void BeginPlay(float power, const float* color);
  // Puts back the values saved at play start.
  void EndPlay(float& power, float* color) const;

 private:
  struct Ramp {
    float target = 0.0f;
    float rate = 1.0f;
    float saved = 0.0f;
  };

  static float RateFor(float distance, float t);
  void SetPowerTarget(float target, float rate);

  AppearRule rule_;
  bool takesColor_;
  Ramp power_;
  Ramp color_[3];
};
