// A command sent from one node to another: a name and up to five argument
// strings, each cut to 31 characters.
#pragma once

typedef char CommandArg[32];

struct NodeCommand {
  static const int MaxArgs = 5;

  // Copies the texts with a bound; the count is kept to 0..5, null texts and
  // missing arguments stay empty.
  NodeCommand(const char* command, int argCount, const char* const* args);

  char command[32] = {};
  int argCount = 0;
  CommandArg args[MaxArgs] = {};
};

// The argument read with "%f". Text that is no number reads as 0, and so
// does one that is not finite ("inf", "nan", "1e40"), which would make a
// fade last for ever or a power white out the frame; that is logged.
float CommandArgValue(const CommandArg& arg);
