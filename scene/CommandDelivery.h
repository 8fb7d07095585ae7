// How nodes reach one another: by Name (without regard to case, objects
// before controllers) or, when no node has that Name, every node of the
// folder of that TreePath. Names and TreePaths share one address space.
#pragma once

#include "scene/NodeCommand.h"

class SceneNode;

// The first node whose Name equals the text without regard to case, the
// object list first; null for a null or empty text or no match.
SceneNode* FindNodeByName(const char* name);
// HandleCommand on every node whose TreePath equals the tree path without
// regard to case, objects first.
void SendCommandToTreePath(const char* treePath, const char* command, int argCount, const CommandArg* args);
// The node of that Name takes the command, else every node of that folder;
// an empty or null target reaches nobody.
void DeliverCommand(const char* target, const NodeCommand& command);
