/*
 * Writes the local time and date as eight-character texts, from the system clock or from a moment
 * set in its place.
 */
#include <cstdio>
#include <ctime>

#include "platform/system/System.h"

namespace {

bool g_overridden = false;
LocalClockMoment g_moment = {};

LocalClockMoment SystemMoment() {
  const time_t now = time(nullptr);
  tm local = {};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// Two digits of a field that may lie outside its range (an override): the
// value's last two digits.
int TwoDigits(int value) { return (value % 100 + 100) % 100; }

}  // namespace

// Each buffer that is not null has to hold nine bytes, the terminator included.
void GetLocalClockText(char* time, char* date) {
  // Both texts come from one moment, so midnight cannot fall between them.
  const LocalClockMoment moment = g_overridden ? g_moment : SystemMoment();
  if (time)
    snprintf(time, 9, "%02d:%02d:%02d", TwoDigits(moment.hour), TwoDigits(moment.minute),
             TwoDigits(moment.second));
  if (date)
    snprintf(date, 9, "%02d/%02d/%02d", TwoDigits(moment.month), TwoDigits(moment.day),
             TwoDigits(moment.year));
}

void SetLocalClockOverride(const LocalClockMoment* moment) {
  g_overridden = moment != nullptr;
  if (moment) g_moment = *moment;
}
