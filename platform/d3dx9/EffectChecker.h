// Checks an effect description as a whole: unique names, shaders of the right
// stage in every pass, known states with valid values, defaults that fit. Runs
// on parsed sources and on every compiled effect read back, so that the
// runtime only ever sees descriptions that passed it.
#pragma once

#include <string>

#include "platform/d3dx9/EffectDescription.h"

class EffectChecker {
 public:
  // True when the effect is sound; otherwise false with one line
  // "<source name>(<line>): error: <problem>" per problem appended to *errors.
  static bool Check(const EffectDescription& effect, std::string* errors);
};
