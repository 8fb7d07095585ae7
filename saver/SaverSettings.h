// The user's settings: built-in defaults, replaced by the archive's settings
// file, then by the registry.
#pragma once

#include "platform/system/System.h"

struct SaverSettings {
  BYTE ShowFPS = 0;
  BYTE ExitOnMouseMove = 1;
  BYTE ShowTime = 0;
  int MusicVolume = 100;
  int SoundVolume = 100;
  int Width = 800;
  int Height = 600;
  int BitCount = 32;
  int FSAA = 0;
  BYTE UseDesktopSettings = 1;
  int TimerType = 2;  // 0 12-hour, 1 24-hour, anything else the analog dial
  int GmCntrl = 100;  // gamma in percent, 10..200 in the dialog
};
