// The tokens of a layout file: whitespace-separated words (spaces, tabs and
// line breaks alike), read one at a time from the start.
//
// Every read is bounded: words and quoted texts keep at most 255
// characters, ids 127; a longer token is cut and read whole, so the tokens
// after it stay in step. Numbers read as 0 unless the token starts with one:
// positions and sizes as decimals ("%f") kept within +-100000 GUI units (far
// beyond any screen, and within what the widgets can count in ints),
// options as integers ("%i", so 0x is hexadecimal and a leading 0 octal). A read that finds the end of the
// file answers the empty word, 0 or the text read so far, and marks the
// file as run out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class LayoutTokens {
 public:
  static constexpr size_t WordLength = 256;
  static constexpr size_t IdLength = 128;
  static constexpr float NumberBound = 100000.0f;

  // The whole file, found without regard to letter case; false when it
  // cannot be read.
  bool Open(const char* fileName);

  // The next word, cut to 255 characters; empty at the end of the file.
  std::string_view Word();
  // The next word as an id of at most 127 characters.
  void Id(char (&out)[IdLength]);
  float Number();
  int Option();
  // Words joined with single spaces up to one that ends with a double
  // quote, without the first and the last character; a lone quote is the
  // empty text, and the end of the file ends the text with what was read.
  // At most 255 characters.
  void Quoted(char (&out)[WordLength]);

  // A read found no token where one was due.
  bool RanOut() const { return ranOut_; }

 private:
  // The next whole token, empty at the end of the file.
  std::string_view Token();
  // The token copied (cut to the buffer) and terminated.
  static void Copy(std::string_view token, char* out, size_t size);

  std::string bytes_;
  size_t position_ = 0;
  bool ranOut_ = false;
};
