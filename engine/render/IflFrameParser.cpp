/*
 * Turns the two text forms of an animated texture's frame list into IflFrame records. Both parsers
 * move a position through the text, cut out a name and its seconds and pass them to MakeFrame.
 * They differ on bad input: ParseLines still makes a frame from a broken line, while ParsePairs
 * stops there.
 */
#include "engine/render/IflFrameParser.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool EndsField(char c) { return c == ' ' || c == '\r' || c == '\n'; }

IflFrame MakeFrame(const std::string& name, float duration) {
  IflFrame frame;
  // snprintf cuts a long name to fit and still terminates it.
  snprintf(frame.texture.name, sizeof frame.texture.name, "%s", name.c_str());
  frame.duration = duration;
  return frame;
}

// The characters from `position` up to the next blank or line end.
std::string ReadField(const char* text, size_t size, size_t& position) {
  size_t start = position;
  while (position < size && !EndsField(text[position])) ++position;
  return std::string(text + start, position - start);
}

// isspace is undefined for negative values other than EOF, which a signed char can hold, hence the
// cast.
bool IsSpace(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

void SkipSpace(const std::string& text, size_t& position) {
  while (position < text.size() && IsSpace(text[position])) ++position;
}

}  // namespace

std::vector<IflFrame> IflFrameParser::ParseLines(const char* text, size_t size) {
  std::vector<IflFrame> frames;
  size_t position = 0;
  while (position < size && frames.size() < MaxArchiveFrames) {
    std::string name = ReadField(text, size, position);
    // Only one blank is skipped: after two, the seconds field is empty and atof gives 0.
    if (position < size && text[position] == ' ') ++position;
    std::string seconds = ReadField(text, size, position);
    while (position < size && text[position] != '\n') ++position;
    if (position < size) ++position;
    frames.push_back(MakeFrame(name, static_cast<float>(atof(seconds.c_str()))));
  }
  return frames;
}

std::vector<IflFrame> IflFrameParser::ParsePairs(const char* text, size_t size) {
  std::vector<IflFrame> frames;
  // A terminated copy, so the number reader stops at the end of the data.
  std::string data(text, size);
  size_t position = 0;
  for (;;) {
    SkipSpace(data, position);
    size_t start = position;
    while (position < data.size() && !IsSpace(data[position]) && data[position] != '\0') ++position;
    if (position == start) break;
    std::string name = data.substr(start, position - start);
    const char* number = data.c_str() + position;
    char* end = nullptr;
    float duration = strtof(number, &end);
    // strtof skips leading white space itself and leaves end at number when it can read nothing;
    // the name already cut out is then dropped.
    if (end == number) break;
    position += static_cast<size_t>(end - number);
    frames.push_back(MakeFrame(name, duration));
  }
  return frames;
}

bool IflFrameParser::IsIflName(const char* name) {
  size_t length = strlen(name);
  // The length test keeps the pointer from going before the start of a short name.
  return length >= 3 && strcasecmp(name + length - 3, "ifl") == 0;
}
