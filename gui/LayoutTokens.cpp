/*
 * Loads a layout file whole and hands it out token by token. The readers all go through Token,
 * which moves one shared cursor past the full token, so callers must read the fields in file
 * order. Cutting a token to its limit happens afterwards and never shifts the next read.
 */
#include "gui/LayoutTokens.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/system/System.h"

namespace {

// isspace is undefined for negative arguments, which a signed char gives for bytes above 127;
// hence the cast.
bool IsSpace(char character) { return isspace(static_cast<unsigned char>(character)) != 0; }

}  // namespace

bool LayoutTokens::Open(const char* fileName) {
  bytes_.clear();
  position_ = 0;
  ranOut_ = false;
  return ReadWholeFile(ResolvePath(fileName), &bytes_);
}

// The view points into bytes_, so the next Open invalidates it.
std::string_view LayoutTokens::Token() {
  while (position_ < bytes_.size() && IsSpace(bytes_[position_])) ++position_;
  size_t start = position_;
  while (position_ < bytes_.size() && !IsSpace(bytes_[position_])) ++position_;
  if (start == position_) ranOut_ = true;
  return std::string_view(bytes_).substr(start, position_ - start);
}

void LayoutTokens::Copy(std::string_view token, char* out, size_t size) {
  size_t length = std::min(token.size(), size - 1);
  memcpy(out, token.data(), length);
  out[length] = '\0';
}

std::string_view LayoutTokens::Word() { return Token().substr(0, WordLength - 1); }

void LayoutTokens::Id(char (&out)[IdLength]) { Copy(Token(), out, IdLength); }

// A number too large for a float reads as 0, like one that does not parse;
// one beyond the bound is kept at it.
float LayoutTokens::Number() {
  char word[WordLength];
  Copy(Word(), word, sizeof word);
  float value = strtof(word, nullptr);
  // An overflowing number arrives here as infinity, and the words "inf" and "nan" parse too.
  if (!std::isfinite(value)) return 0.0f;
  return std::min(std::max(value, -NumberBound), NumberBound);
}

int LayoutTokens::Option() {
  char word[WordLength];
  Copy(Word(), word, sizeof word);
  long value = strtol(word, nullptr, 0);
  return static_cast<int>(std::min<long>(std::max<long>(value, INT_MIN), INT_MAX));
}

void LayoutTokens::Quoted(char (&out)[WordLength]) {
  std::string_view word = Token();
  std::string joined(word);
  while (!word.empty() && word.back() != '"') {
    word = Token();
    if (word.empty()) break;
    joined += ' ';
    joined += word;
  }
  bool closed = !word.empty();
  // `"Save as"` joins to 9 characters and keeps 7 from index 1; an unclosed `"Save` has no end
  // quote to drop and keeps 4 of its 5.
  size_t length = joined.size() > 1 ? joined.size() - (closed ? 2 : 1) : 0;
  Copy(std::string_view(joined).substr(std::min<size_t>(1, joined.size()), length), out, WordLength);
}
