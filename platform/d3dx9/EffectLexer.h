// Splits effect source text into tokens: words, numbers, quoted strings,
// single punctuation characters and shader bodies written between "%{" and
// "%}". Skips white space and // and /* */ comments, and counts lines.
#pragma once

#include <string>

class EffectLexer {
 public:
  enum class Kind { Word, Number, String, Punctuation, ShaderBody, End, Bad };
  struct Token {
    Kind kind = Kind::End;
    std::string text;  // a string's or body's contents, a bad token's problem
    int line = 1;
  };

  explicit EffectLexer(const std::string& text) : text_(text) {}
  Token Next();

 private:
  bool SkipSpaceAndComments(Token* bad);
  Token Word();
  Token Number();
  Token QuotedString();
  Token ShaderBody();
  char At(size_t offset) const {
    return position_ + offset < text_.size() ? text_[position_ + offset] : '\0';
  }

  const std::string& text_;
  size_t position_ = 0;
  int line_ = 1;
};
