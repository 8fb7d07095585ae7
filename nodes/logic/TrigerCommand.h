// One command of a Triger as its "command" element holds it.
#pragma once

struct TrigerCommand {
  char Node[64] = {};
  char command[32] = {};
  char p1[32] = {};
  char p2[32] = {};
  char p3[32] = {};
  char p4[32] = {};
  char p5[32] = {};
};
