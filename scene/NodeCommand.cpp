/*
 * Builds commands from bounded copies of their texts and turns an argument string into a finite
 * float for the code that acts on it.
 */
#include "scene/NodeCommand.h"

#include <cmath>
#include <cstdio>

#include "engine/files/LogFile.h"

namespace {

void CopyBounded(char (&target)[32], const char* text) {
  snprintf(target, sizeof target, "%s", text ? text : "");
}

}  // namespace

NodeCommand::NodeCommand(const char* commandName, int count, const char* const* texts) {
  CopyBounded(command, commandName);
  argCount = count < 0 ? 0 : (count > MaxArgs ? MaxArgs : count);
  // With null texts the loop does not run: argCount still stands, over zeroed strings.
  for (int i = 0; texts && i < argCount; ++i) CopyBounded(args[i], texts[i]);
}

float CommandArgValue(const CommandArg& arg) {
  float value = 0.0f;
  if (std::sscanf(arg, "%f", &value) != 1) return 0.0f;
  if (!std::isfinite(value)) {
    g_Log.Write("Command argument \"%s\" is not a finite number; it reads as 0", arg);
    return 0.0f;
  }
  return value;
}
