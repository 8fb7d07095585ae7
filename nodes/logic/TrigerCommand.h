// One command of a Triger as its "command" element holds it.
#pragma once

#include "nodes/logic/TrigerSending.h"

struct TrigerCommand {
  char Node[kTrigerTargetSize] = {};
  char command[32] = {};
  char p1[32] = {};
  char p2[32] = {};
  char p3[32] = {};
  char p4[32] = {};
  char p5[32] = {};
};
