// The local time as the clocks read it from the C library's 8-character time
// "HH:MM:SS": the hour folded to twelve (13..23 become 1..11, 0 and 12 stay),
// the minute and the second.
#pragma once

struct ClockReading {
  int hour, minute, second;

  // The local clock now.
  static ClockReading Now();
  // The fields of an "HH:MM:SS" text, each read as a number.
  static ClockReading FromText(const char* text);
};
