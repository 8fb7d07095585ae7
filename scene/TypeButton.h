// One of the editor's type buttons: the button's widget id and the key of
// the node type it creates.
#pragma once

struct TypeButton {
  char ButtonId[32];
  char TypeKey[64];
};
