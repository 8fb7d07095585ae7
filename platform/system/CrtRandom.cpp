#include "platform/system/System.h"

// The linear congruential sequence of the Windows C runtime; the engine's
// "rand() / 32767" scaling relies on its 15-bit range.
namespace {
uint32_t& Seed() {
  static uint32_t seed = 1;
  return seed;
}
}  // namespace

void CrtSrand(unsigned int seed) { Seed() = seed; }

int CrtRand() {
  uint32_t& seed = Seed();
  seed = seed * 214013u + 2531011u;
  return static_cast<int>((seed >> 16) & 0x7FFF);
}
