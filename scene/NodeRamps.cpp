/*
 * Turns fade and colour commands into targets and rates, and moves the caller's values towards
 * them. HandleCommand only sets targets and rates, and Step changes the values. BeginPlay must run
 * before EndPlay, which hands back what it saved.
 */
#include "scene/NodeRamps.h"

#include <strings.h>

#include <cmath>

#include "engine/render/RenderMath.h"
#include "scene/SceneState.h"

NodeRamps::NodeRamps(AppearRule rule, bool takesColor) : rule_(rule), takesColor_(takesColor) {}

// A time that is not positive moves at one unit per second instead of jumping.
float NodeRamps::RateFor(float distance, float t) {
  if (!(t > 0.0f)) return 1.0f;
  return std::fabs(distance) / t;
}

void NodeRamps::SetPowerTarget(float target, float rate) {
  power_.target = target;
  power_.rate = rate;
}

bool NodeRamps::HandleCommand(const char* command, int argCount, const CommandArg* args, float power,
                              const float* color) {
  const bool appear = strcasecmp(command, "appear") == 0;
  if (appear || strcasecmp(command, "vanish") == 0) {
    // A ramp command short of arguments changes nothing but still counts as handled.
    if (argCount < 1) return true;
    const float target = appear ? 1.0f : 0.0f;
    const float t = CommandArgValue(args[0]);
    // From power 0.5, "appear" with t = 2 gets rate 0.5 by inverse time and 0.25 by distance over
    // time; only the second spreads the move over both seconds.
    const float rate = rule_ == RateInverseTime ? (t > 0.0f ? 1.0f / t : 1.0f) : RateFor(target - power, t);
    SetPowerTarget(target, rate);
    return true;
  }
  if (strcasecmp(command, "setPower") == 0) {
    if (argCount < 2) return true;
    const float target = CommandArgValue(args[0]);
    SetPowerTarget(target, RateFor(target - power, CommandArgValue(args[1])));
    return true;
  }
  if (!takesColor_ || strcasecmp(command, "setColor") != 0) return false;
  if (argCount < 4 || !color) return true;
  const float t = CommandArgValue(args[3]);
  for (int channel = 0; channel < 3; ++channel) {
    // Arguments are on a 0 to 255 scale and the node's channels on 0 to 1: 51 becomes 0.2. From
    // 0.7 with t = 2 the rate is 0.25; each channel has its own rate, so all arrive together.
    color_[channel].target = CommandArgValue(args[channel]) / 255.0f;
    color_[channel].rate = RateFor(color_[channel].target - color[channel], t);
  }
  return true;
}

void NodeRamps::Step(float dt, float& power, float* color) {
  if (!IsScenePlaying()) return;
  MoveTowards(power, power_.target, power_.rate, dt);
  if (!takesColor_ || !color) return;
  for (int channel = 0; channel < 3; ++channel)
    MoveTowards(color[channel], color_[channel].target, color_[channel].rate, dt);
}

void NodeRamps::BeginPlay(float power, const float* color) {
  power_ = {power, 1.0f, power};
  if (!takesColor_ || !color) return;
  for (int channel = 0; channel < 3; ++channel) color_[channel] = {color[channel], 1.0f, color[channel]};
}

void NodeRamps::EndPlay(float& power, float* color) const {
  power = power_.saved;
  if (!takesColor_ || !color) return;
  for (int channel = 0; channel < 3; ++channel) color[channel] = color_[channel].saved;
}
