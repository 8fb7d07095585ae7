/*
 * Turns a graph description into indented XML text, written straight to the output file. Write
 * opens the file, puts the start node first, then hands the nodes to WriteNode, which nests their
 * links and events through WriteLink and WriteEvent; the sequence files come last. The helpers
 * share the one open writer, so the order of the calls is the order of the elements in the file.
 */
#include "tools/animwriter/GraphFileWriter.h"

#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"

namespace {

void WriteLink(TextFileWriter& out, const AnimLink& link) {
  out.WriteIndented(2, "<AnimLink>\n");
  WriteStringProperty(out, 3, "command", link.command);
  WriteStringProperty(out, 3, "AnimNode", link.target);
  WriteFloatProperty(out, 3, "BlendTime", &link.BlendTime);
  out.WriteIndented(2, "</AnimLink>\n");
}

void WriteEvent(TextFileWriter& out, const AnimEvent& event) {
  out.WriteIndented(2, "<Event>\n");
  WriteStringProperty(out, 3, "command", event.command);
  WriteFloatProperty(out, 3, "time", &event.time);
  for (int i = 0; i < 7; ++i) {
    // The seven parameters are named from one: i = 0 gives "p1" and i = 6 gives "p7".
    char name[4] = {'p', static_cast<char>('1' + i), '\0', '\0'};
    WriteStringProperty(out, 3, name, event.params[i]);
  }
  out.WriteIndented(2, "</Event>\n");
}

void WriteNode(TextFileWriter& out, const AnimNode& node) {
  out.WriteIndented(1, "<AnimNode>\n");
  WriteStringProperty(out, 2, "Name", node.Name);
  WriteIntProperty(out, 2, "DefLink", &node.DefLink);
  WriteIntProperty(out, 2, "StartFrame", &node.StartFrame);
  WriteIntProperty(out, 2, "EndFrame", &node.EndFrame);
  WriteIntProperty(out, 2, "AnimSequence", &node.AnimSequence);
  WriteBoolProperty(out, 2, "Looped", &node.Looped);
  WriteBoolProperty(out, 2, "LogicNode", &node.LogicNode);
  WriteBoolProperty(out, 2, "RNDLinkMove", &node.RNDLinkMove);
  for (const AnimLink& link : node.links) WriteLink(out, link);
  for (const AnimEvent& event : node.events) WriteEvent(out, event);
  out.WriteIndented(1, "</AnimNode>\n");
}

}  // namespace

bool GraphFileWriter::Write(const GraphDescription& graph, const char* path) {
  TextFileWriter out;
  if (!out.Open(path)) return false;
  out.WriteIndented(0, "<AnimGraph>\n");
  WriteStringProperty(out, 1, "StartNode", graph.startNode.c_str());
  for (const AnimNode& node : graph.nodes) WriteNode(out, node);
  // Sequences keep the order of the description, because a node's AnimSequence picks its file by
  // index.
  for (const GraphSequenceFile& sequence : graph.sequences) {
    out.WriteIndented(1, "<AnimSequence>\n");
    WriteStringProperty(out, 2, "Path", sequence.path.c_str());
    WriteStringProperty(out, 2, "Name", sequence.name.c_str());
    out.WriteIndented(1, "</AnimSequence>\n");
  }
  out.WriteIndented(0, "</AnimGraph>\n");
  // Success rests on Open and Close; the writes in between are not checked here.
  return out.Close();
}
