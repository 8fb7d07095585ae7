// A caller's reference to a loaded effect, kept by value: the base name it
// asked for and the entry found for it.
#pragma once

struct EffectHandle {
  static constexpr int NameSize = 128;

  // The effect base name, without extension.
  char name[NameSize] = "";
  // The entry, -1 = no effect of that name is loaded.
  int index = -1;
};
