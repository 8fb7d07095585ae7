/*
 * Gives the time in milliseconds and the double-click time, from a source set by the caller or
 * else from the steady clock and a constant.
 */
#include <chrono>

#include "platform/system/System.h"

namespace {

const unsigned int kDoubleClickTime = 500;

struct ClockSource {
  std::function<uint64_t()> clock;
  unsigned int doubleClickTime = kDoubleClickTime;
};

ClockSource& Source() {
  static ClockSource source;
  return source;
}

}  // namespace

uint64_t timeGetTime() {
  using namespace std::chrono;
  // Fixed by the first call, so the built-in time counts from about 0.
  static const steady_clock::time_point start = steady_clock::now();
  if (Source().clock) return Source().clock();
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// A double-click time that was set counts only while a clock is set too.
unsigned int GetDoubleClickTime() { return Source().clock ? Source().doubleClickTime : kDoubleClickTime; }

void SetClockSource(std::function<uint64_t()> clock, unsigned int doubleClickTime) {
  Source().clock = std::move(clock);
  Source().doubleClickTime = doubleClickTime;
}
