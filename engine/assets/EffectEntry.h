// One loaded effect of the effect manager, in load order.
#pragma once

class ID3DXEffect;

struct EffectEntry {
  static constexpr int NameSize = 256;

  // With the extension ".fxo" (for example "Glow.fxo"): the key lookups match.
  char fileName[NameSize] = "";
  // Where the effect came from, ending with a separator.
  char folder[NameSize] = "";
  // Owned by the manager.
  ID3DXEffect* effect = nullptr;
};
