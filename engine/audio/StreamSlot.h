// One loaded stream of the SoundManager; the slot stays when it is freed.
#pragma once

#include "platform/audiolib/AudioLib.h"

struct StreamSlot {
  HSTREAM stream = 0;
  char name[128] = {};      // the file name, or "Stream" when created from memory
  unsigned char valid = 0;  // the library returned a handle
};
