/*
 * Makes C number formatting and parsing use '.' as decimal point.
 */
#include "platform/system/System.h"

#include <clocale>

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
