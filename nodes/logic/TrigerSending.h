// How both trigger types reach a node: the command goes to the node of that
// Name, or else to every node of that TreePath, always with five arguments
// (empty ones as empty strings); an empty target reaches nobody.
#pragma once

#include <cstddef>

class TiXmlElement;
struct TrigerCommand;

// The target field of both trigger types holds 63 characters.
const size_t kTrigerTargetSize = 64;

void SendTrigerCommand(const char* target, const char* command, const char* const (&args)[5]);
void SendTrigerCommand(const TrigerCommand& command);

// The group both trigger types join.
extern const char kTrigerGroup[];

// Reads the "Node" value of a target element into its field. A longer name
// (node names hold 255 characters) can never match a node, so a cut target
// is logged, naming the trigger.
void ReadTrigerTarget(const TiXmlElement* element, const char* trigger, char (&target)[kTrigerTargetSize]);
