// Reading an ".eap" animation graph into its controller.
#include <strings.h>
#include <tinyxml.h>

#include <cstring>
#include <string>

#include "engine/assets/AnimController.h"
#include "engine/assets/AnimGraphCache.h"
#include "engine/assets/EfaSequence.h"
#include "engine/assets/EsaSequence.h"
#include "engine/files/LogFile.h"
#include "engine/files/XmlFile.h"
#include "engine/files/XmlValues.h"

namespace {

// Only the value 1 sets the flag; another number clears it, and a missing property leaves it as it
// was.
void ReadFlag(const TiXmlElement* parent, const char* name, bool* flag) {
  int value;
  if (ReadIntProperty(parent, name, &value)) *flag = value == 1;
}

void ReadLink(const TiXmlElement* element, AnimLink* link) {
  ReadStringProperty(element, "command", link->command);
  ReadStringProperty(element, "AnimNode", link->target);
  ReadFloatProperty(element, "BlendTime", &link->BlendTime);
}

// A "command" event goes to the node that p1 names; a name longer than the
// field can never match a node, so the cut is logged, naming the graph node.
void LogCutTarget(const TiXmlElement* element, const AnimEvent& event, const char* node) {
  if (strcasecmp(event.command, "command") != 0) return;
  char full[1024] = "";
  const size_t field = sizeof event.params[0];
  // The parameter is read again into a larger buffer, because event.params[0] already holds the
  // cut text. Its 32 bytes leave room for 31 characters, so a name of 31 passes quietly and one of
  // 32 is logged.
  if (!ReadStringProperty(element, "p1", full) || strlen(full) < field) return;
  g_Log.Write("Animation node %s: command target \"%s\" is longer than %zu characters and was cut to \"%s\"",
              node, full, field - 1, event.params[0]);
}

void ReadEvent(const TiXmlElement* element, AnimEvent* event, const char* node) {
  ReadStringProperty(element, "command", event->command);
  ReadFloatProperty(element, "time", &event->time);
  for (int i = 0; i < 7; ++i) {
    char name[4] = {'p', static_cast<char>('1' + i), '\0', '\0'};
    ReadStringProperty(element, name, event->params[i]);
  }
  // Needs command and params[0] filled in first.
  LogCutTarget(element, *event, node);
}

// Repeated children are consumed: the first one of that name is handed to
// `read` and removed, until none is left.
template <class Read>
void ConsumeChildren(TiXmlElement* parent, const char* name, Read read) {
  // RemoveChild deletes the element, so `read` must copy what it needs and keep no pointer to it.
  // An early return inside `read` skips only that element, which is still removed.
  while (TiXmlElement* child = parent->FirstChildElement(name)) {
    read(child);
    parent->RemoveChild(child);
  }
}

// The node fields; an absent element keeps the value read for the previous node.
void ReadNodeFields(const TiXmlElement* element, AnimNode* node) {
  ReadStringProperty(element, "Name", node->Name);
  ReadIntProperty(element, "DefLink", &node->DefLink);
  ReadIntProperty(element, "StartFrame", &node->StartFrame);
  ReadIntProperty(element, "EndFrame", &node->EndFrame);
  ReadIntProperty(element, "AnimSequence", &node->AnimSequence);
  ReadFlag(element, "Looped", &node->Looped);
  ReadFlag(element, "LogicNode", &node->LogicNode);
  ReadFlag(element, "RNDLinkMove", &node->RNDLinkMove);
}

const char* Extension(const char* name) {
  // "walk.ESA" gives "ESA"; the result points into name and lives no longer than it.
  const char* dot = strrchr(name, '.');
  return dot ? dot + 1 : "";
}

}  // namespace

bool AnimController::LoadGraph(const char* path) {
  TiXmlDocument document;
  if (!LoadXmlFile(document, path)) return false;
  TiXmlElement* graph = document.FirstChildElement("AnimGraph");
  if (!graph) return false;
  char start[64] = "";
  ReadStringProperty(graph, "StartNode", start);
  // currentNode points into nodes, so both pointers are dropped before nodes grows and set again
  // only when the list is complete.
  startNode = currentNode = nullptr;
  ReadGraphNodes(graph);
  ReadGraphSequences(graph);
  currentNode = FindNode(start);
  // A start name that matches no node falls back to the first one; an empty list leaves both
  // pointers null.
  if (!currentNode && !nodes.empty()) currentNode = &nodes.front();
  startNode = currentNode;
  Reset();
  return true;
}

void AnimController::ReadGraphNodes(TiXmlElement* graph) {
  AnimNode previous;
  ConsumeChildren(graph, "AnimNode", [&](TiXmlElement* element) {
    // Name, Looped, DefLink, AnimSequence and the frame range carry over when absent: after a node
    // with EndFrame 30, one without that element also ends at 30. Links, events and the two flags
    // below start fresh for each node.
    AnimNode node = previous;
    node.links.clear();
    node.events.clear();
    node.LogicNode = node.RNDLinkMove = false;
    ReadNodeFields(element, &node);
    ConsumeChildren(element, "AnimLink", [&](TiXmlElement* link) {
      node.links.emplace_back();
      ReadLink(link, &node.links.back());
    });
    // This runs before previous is copied, so a later node without DefLink inherits 0, not -1.
    if (!node.links.empty() && node.DefLink == -1) node.DefLink = 0;
    ConsumeChildren(element, "Event", [&](TiXmlElement* event) {
      node.events.emplace_back();
      ReadEvent(event, &node.events.back(), node.Name);
    });
    previous = node;
    nodes.push_back(node);
  });
}

void AnimController::ReadGraphSequences(TiXmlElement* graph) {
  ConsumeChildren(graph, "AnimSequence", [&](TiXmlElement* element) {
    char folder[128] = "";
    char name[128] = "";
    ReadStringProperty(element, "Path", folder);
    ReadStringProperty(element, "Name", name);
    AnimSequence* sequence = nullptr;
    bool skeletal = strcasecmp(Extension(name), "ESA") == 0;
    if (skeletal) {
      sequence = new EsaSequence;
    } else if (strcasecmp(Extension(name), "EFA") == 0) {
      sequence = new EfaSequence;
    } else {
      return;
    }
    // The skeleton comes from the first skeletal file that has one.
    if (skeletal && boneCount == 0) g_AnimGraphCache.LoadSkeleton(this, folder, name);
    // Name comes before folder here but after it in LoadSkeleton; both are plain strings, so a
    // swap would still compile. Null bytes make a loose sequence read its own file.
    g_AnimGraphCache.LoadSequence(sequence, name, folder, nullptr, 0);
    // Added even when loading failed, since LoadSequence reports nothing; IsLoaded tells the
    // difference.
    sequences.push_back(sequence);
  });
}
