// Formats and parses numbers in the "C" numeric locale on this thread for the
// life of the object, so files keep a decimal point whatever locale a toolkit
// has set for the process.
#pragma once

#include <locale.h>

#include <clocale>

class NumericLocaleScope {
 public:
  NumericLocaleScope();
  ~NumericLocaleScope();
  NumericLocaleScope(const NumericLocaleScope&) = delete;
  NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;

 private:
  locale_t previous_;
};
