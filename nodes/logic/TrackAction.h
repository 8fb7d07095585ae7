// A trigger node that the track extension fires when its traveller passes a key.
#pragma once

struct TrackAction {
  static constexpr int TrigerSize = 128;
  // The key number (1 for the second key, up to the segment count); -1 for not set.
  int index = -1;
  char triger[TrigerSize] = {};
};
