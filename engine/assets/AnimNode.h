// The records of an animation graph: nodes with their outgoing links and
// timed events.
#pragma once

#include <vector>

struct AnimLink {
  char command[64] = "";
  char target[64] = "";
  float BlendTime = 0.2f;
};

struct AnimEvent {
  float time = 0.0f;
  char command[32] = "";
  char params[7][32] = {};
  bool fired = false;
};

struct AnimNode {
  char Name[64] = "";
  bool Looped = false;
  int StartFrame = 0;
  int EndFrame = 0;
  int DefLink = -1;
  int AnimSequence = 0;
  bool LogicNode = false;
  bool RNDLinkMove = false;
  std::vector<AnimLink> links;
  std::vector<AnimEvent> events;
};
