#include "nodes/logic/TrigerSending.h"

#include "nodes/logic/TrigerCommand.h"
#include "scene/CommandDelivery.h"
#include "scene/NodeCommand.h"

const char kTrigerGroup[] = "Triger";

void SendTrigerCommand(const char* target, const char* command, const char* const (&args)[5]) {
  DeliverCommand(target, NodeCommand(command, 5, args));
}

void SendTrigerCommand(const TrigerCommand& command) {
  const char* const args[5] = {command.p1, command.p2, command.p3, command.p4, command.p5};
  SendTrigerCommand(command.Node, command.command, args);
}
