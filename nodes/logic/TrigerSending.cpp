/*
 * Packs a trigger's command and its five arguments into a NodeCommand and hands it to
 * DeliverCommand. It also reads a command's target name from XML.
 */
#include "nodes/logic/TrigerSending.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "engine/files/LogFile.h"
#include "engine/files/XmlValues.h"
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

void ReadTrigerTarget(const TiXmlElement* element, const char* trigger, char (&target)[kTrigerTargetSize]) {
  // The larger buffer keeps the name whole for the length test and the log. A name of 63
  // characters fits with its terminator; one of 64 loses its last character.
  char full[1024] = {};
  if (!ReadStringProperty(element, "Node", full)) return;
  snprintf(target, kTrigerTargetSize, "%s", full);
  if (strlen(full) < kTrigerTargetSize) return;
  g_Log.Write("Triger %s: target \"%s\" is longer than %zu characters and was cut to \"%s\"", trigger, full,
              kTrigerTargetSize - 1, target);
}
