// The run mode the command line chooses; preview, run and test are the
// display modes.
#pragma once

enum SaverMode {
  ModeConfigure = 0,
  ModePreview = 1,
  ModeRun = 2,
  ModeTest = 3,
  ModeChangePassword = 4,
};

inline bool IsDisplayMode(SaverMode mode) {
  return mode == ModePreview || mode == ModeRun || mode == ModeTest;
}
