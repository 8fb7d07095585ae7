/*
 * Swaps the calling thread's locale for a shared "C" one, made on first use, and puts the former
 * one back on destruction.
 */
#include "engine/files/NumericLocaleScope.h"

namespace {

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

NumericLocaleScope::NumericLocaleScope() : previous_(static_cast<locale_t>(0)) {
  if (CLocale()) previous_ = uselocale(CLocale());
}

NumericLocaleScope::~NumericLocaleScope() {
  if (previous_) uselocale(previous_);
}
