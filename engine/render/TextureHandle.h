// A reference to one texture of the texture manager, passed and kept by value.
// Only the index is used to draw; name and folder say what was asked for.
#pragma once

struct TextureHandle {
  static constexpr int NameLength = 128;

  char name[NameLength] = "none";
  char folder[NameLength] = "";
  // The slot, -1 = nothing loaded.
  int index = -1;
};
