/*
 * Reads the time from fixed places in the clock text, at characters 0, 3 and 6, and folds the hour
 * onto a twelve-hour dial.
 */
#include "nodes/logic/ClockReading.h"

#include <cstdlib>
#include <string>

#include "platform/system/System.h"

namespace {

const int kHalfDay = 12;

int Field(const char* text, int at) { return atoi(std::string(text + at, 2).c_str()); }

}  // namespace

ClockReading ClockReading::Now() {
  // Eight characters and the closing zero.
  char time[9];
  GetLocalClockText(time, nullptr);
  return FromText(time);
}

ClockReading ClockReading::FromText(const char* text) {
  ClockReading reading = {Field(text, 0), Field(text, 3), Field(text, 6)};
  if (reading.hour > kHalfDay) reading.hour -= kHalfDay;
  return reading;
}
