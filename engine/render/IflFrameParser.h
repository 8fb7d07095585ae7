// Reads the frame list of an .ifl animated texture: each frame's image name
// (cut to a handle's name size) and its seconds. The frames' textures are
// left unloaded (index -1) for the texture manager to fill.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/IflFrame.h"

class IflFrameParser {
 public:
  static constexpr size_t MaxArchiveFrames = 32;

  // The archive form: lines of a name, one blank and the seconds, ending in
  // CR LF or LF. A name runs to the first blank or line end, the seconds to
  // the next; the rest of the line is skipped. An empty line gives a frame
  // with an empty name and no duration. At most 32 frames.
  static std::vector<IflFrame> ParseLines(const char* text, size_t size);
  // The loose-file form: pairs of a name and seconds separated by any white
  // space, up to the end of the text; a pair without a readable number ends
  // the list.
  static std::vector<IflFrame> ParsePairs(const char* text, size_t size);
  // Names ending in "ifl", in any letter case.
  static bool IsIflName(const char* name);
};
