// Direct3D 9's presentation interval on a driver that may not wait for the
// display (no vertical sync under Xvfb or a software rasteriser): with any
// interval but immediate, a present that returns sooner than one refresh
// period after the previous one waits out the rest, so at most one frame is
// shown per display refresh. No frame is dropped: a late present does not
// wait, and the next one is paced from it, not from the missed time.
#pragma once

#include <chrono>

#include "platform/d3d9/D3D9.h"

class PresentPacer {
 public:
  using Clock = std::chrono::steady_clock;

  static const UINT DefaultRefreshRate = 60;

  // The present parameters' interval and the display's refresh rate in
  // hertz (0 when unknown).
  void Configure(UINT interval, UINT refreshRate);
  // Given when a present returned, when it may return to the caller.
  Clock::time_point Due(Clock::time_point returned);

 private:
  bool paced_ = false;
  Clock::duration period_ = std::chrono::nanoseconds(1000000000 / DefaultRefreshRate);
  bool presented_ = false;
  Clock::time_point last_;
};
