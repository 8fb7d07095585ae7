/*
 * Computes when a present may return, from the previous due time and the refresh period.
 */
#include "platform/d3d9/PresentPacer.h"

#include <algorithm>

void PresentPacer::Configure(UINT interval, UINT refreshRate) {
  paced_ = interval != D3DPRESENT_INTERVAL_IMMEDIATE;
  period_ = std::chrono::duration_cast<Clock::duration>(
      std::chrono::nanoseconds(1000000000 / (refreshRate ? refreshRate : DefaultRefreshRate)));
  presented_ = false;
}

PresentPacer::Clock::time_point PresentPacer::Due(Clock::time_point returned) {
  if (!paced_) return returned;
  // At 50 Hz, after 100 ms, a return at 105 is due at 120, one at 130 immediately.
  Clock::time_point due = presented_ ? std::max(returned, last_ + period_) : returned;
  presented_ = true;
  last_ = due;
  return due;
}
