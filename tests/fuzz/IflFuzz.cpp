// .ifl frame lists over arbitrary bytes, in both the archive and the
// loose-file form: bounded frame counts and names, no read past the data.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/render/IflFrameParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input's size, so reading past it is caught.
  char* text = static_cast<char*>(malloc(size ? size : 1));
  if (size) memcpy(text, data, size);
  std::vector<IflFrame> lines = IflFrameParser::ParseLines(text, size);
  if (lines.size() > IflFrameParser::MaxArchiveFrames) abort();
  std::vector<IflFrame> pairs = IflFrameParser::ParsePairs(text, size);
  for (const std::vector<IflFrame>* frames : {&lines, &pairs}) {
    for (const IflFrame& frame : *frames) {
      if (strnlen(frame.texture.name, TextureHandle::NameLength) >= TextureHandle::NameLength) abort();
      IflFrameParser::IsIflName(frame.texture.name);
    }
  }
  free(text);
  return 0;
}
