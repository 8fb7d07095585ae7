// Writes an ".eap" animation graph as the engine reads it: the start node,
// the nodes with their links and events, then the sequence files, every
// value in the attribute "val".
#pragma once

#include <string>
#include <vector>

#include "engine/assets/AnimNode.h"

struct GraphSequenceFile {
  // Written with a leading separator, for example "\Data\Meshes\".
  std::string path;
  std::string name;
};

struct GraphDescription {
  std::string startNode;
  std::vector<AnimNode> nodes;
  std::vector<GraphSequenceFile> sequences;
};

class GraphFileWriter {
 public:
  // False when the file cannot be written.
  static bool Write(const GraphDescription& graph, const char* path);
};
