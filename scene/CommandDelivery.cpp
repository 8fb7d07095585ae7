/*
 * Resolves a target text to nodes and passes them a command. DeliverCommand first tries the text
 * as a Name through FindNodeByName, which yields at most one node; only when that fails does
 * SendCommandToTreePath treat the same text as a folder. Both search the scene manager's object
 * list before its controller list.
 */
#include "scene/CommandDelivery.h"

#include <strings.h>

#include <vector>

#include "scene/SceneManager.h"
#include "scene/SceneNode.h"

namespace {

SceneNode* FindByName(const std::vector<SceneNode*>& list, const char* name) {
  for (SceneNode* node : list) {
    if (strcasecmp(node->GetName(), name) == 0) return node;
  }
  return nullptr;
}

void SendToTreePath(const std::vector<SceneNode*>& list, const char* treePath, const char* command,
                    int argCount, const CommandArg* args) {
  for (SceneNode* node : list) {
    if (strcasecmp(node->GetTreePath(), treePath) == 0) node->HandleCommand(command, argCount, args);
  }
}

}  // namespace

SceneNode* FindNodeByName(const char* name) {
  if (!name || !*name) return nullptr;
  SceneManager& scene = SceneManager::Instance();
  SceneNode* node = FindByName(scene.Objects(), name);
  return node ? node : FindByName(scene.Controllers(), name);
}

void SendCommandToTreePath(const char* treePath, const char* command, int argCount, const CommandArg* args) {
  if (!treePath) return;
  SceneManager& scene = SceneManager::Instance();
  SendToTreePath(scene.Objects(), treePath, command, argCount, args);
  SendToTreePath(scene.Controllers(), treePath, command, argCount, args);
}

void DeliverCommand(const char* target, const NodeCommand& command) {
  if (!target || !*target) return;
  // A Name match shuts out the folder: if one node is named "Lamps" and five others have TreePath
  // "Lamps", only the named node gets the command.
  SceneNode* node = FindNodeByName(target);
  if (node) {
    node->HandleCommand(command.command, command.argCount, command.args);
  } else {
    SendCommandToTreePath(target, command.command, command.argCount, command.args);
  }
}
