// One loaded sample of the SoundManager; the slot stays when it is freed.
#pragma once

#include "platform/audiolib/AudioLib.h"

struct SampleSlot {
  HSAMPLE sample = 0;
  char name[128] = {};      // the file name, or "Sample" when loaded from memory
  unsigned char valid = 0;  // the library returned a handle
  HCHANNEL channel = 0;     // of the last play
  BASS_3DVECTOR position = {0, 0, 0};
  BASS_3DVECTOR velocity = {0, 0, 0};
};
