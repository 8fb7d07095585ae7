// How both trigger types reach a node: the command goes to the node of that
// Name, or else to every node of that TreePath, always with five arguments
// (empty ones as empty strings); an empty target reaches nobody.
#pragma once

struct TrigerCommand;

void SendTrigerCommand(const char* target, const char* command, const char* const (&args)[5]);
void SendTrigerCommand(const TrigerCommand& command);

// The group both trigger types join.
extern const char kTrigerGroup[];
