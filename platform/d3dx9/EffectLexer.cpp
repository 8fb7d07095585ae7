/*
 * Scans the text from front to back, one token for each call of Next, which steps over space and
 * comments and then picks a reader from the next one or two characters. The readers share
 * position_ and line_, and a token takes its line before its text is read, so it names the line it
 * starts on. At gives '\0' past the end, which stops the loops without a length check. Problems
 * come back as Bad tokens, and once the end is reached further calls keep giving End.
 */
#include "platform/d3dx9/EffectLexer.h"

#include <cctype>
#include <cstring>

namespace {

bool IsWordStart(char c) { return isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordPart(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

EffectLexer::Token EffectLexer::Next() {
  Token bad;
  if (!SkipSpaceAndComments(&bad)) return bad;
  Token token;
  token.line = line_;
  char c = At(0);
  if (c == '\0') return token;
  if (IsWordStart(c)) return Word();
  // A minus or a point starts a number only when a digit or a point follows, so "-.5" is one token
  // while "-x" ends as an unexpected character.
  if (IsDigit(c) || ((c == '-' || c == '.') && (IsDigit(At(1)) || At(1) == '.'))) return Number();
  if (c == '"') return QuotedString();
  if (c == '%' && At(1) == '{') return ShaderBody();
  // The '\0' case has to be handled before this, because strchr also finds the terminating zero of
  // its list.
  if (strchr(";:,={}[]<>", c)) {
    position_++;
    token.kind = Kind::Punctuation;
    token.text = std::string(1, c);
    return token;
  }
  // position_ stays put, so another call would report the same character again; a caller has to
  // stop at this token.
  token.kind = Kind::Bad;
  token.text = "unexpected character '" + std::string(1, c) + "'";
  return token;
}

bool EffectLexer::SkipSpaceAndComments(Token* bad) {
  for (;;) {
    char c = At(0);
    if (c == '\n') {
      line_++;
      position_++;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      position_++;
    } else if (c == '/' && At(1) == '/') {
      while (At(0) != '\n' && At(0) != '\0') position_++;
    } else if (c == '/' && At(1) == '*') {
      int start = line_;
      position_ += 2;
      while (!(At(0) == '*' && At(1) == '/')) {
        if (At(0) == '\0') {
          *bad = Token{Kind::Bad, "comment not closed", start};
          return false;
        }
        if (At(0) == '\n') line_++;
        position_++;
      }
      position_ += 2;
    } else {
      return true;
    }
  }
}

EffectLexer::Token EffectLexer::Word() {
  Token token{Kind::Word, "", line_};
  while (IsWordPart(At(0))) token.text += text_[position_++];
  return token;
}

// Numbers keep their text; the parser reads them as the place needs.
EffectLexer::Token EffectLexer::Number() {
  Token token{Kind::Number, "", line_};
  if (At(0) == '-') token.text += text_[position_++];
  // A sign is taken only straight after an e: "1.5e-3" is one token, but "1-2" gives "1" and then
  // "-2".
  while (IsWordPart(At(0)) || At(0) == '.' ||
         ((At(0) == '+' || At(0) == '-') && (token.text.back() == 'e' || token.text.back() == 'E'))) {
    token.text += text_[position_++];
  }
  return token;
}

EffectLexer::Token EffectLexer::QuotedString() {
  Token token{Kind::String, "", line_};
  position_++;
  while (At(0) != '"') {
    if (At(0) == '\0' || At(0) == '\n') return Token{Kind::Bad, "string not closed", token.line};
    token.text += text_[position_++];
  }
  position_++;
  return token;
}

// The body starts after "%{" and keeps its line breaks, so the shader
// compiler's line numbers count from the token's line.
EffectLexer::Token EffectLexer::ShaderBody() {
  Token token{Kind::ShaderBody, "", line_};
  position_ += 2;
  while (!(At(0) == '%' && At(1) == '}')) {
    if (At(0) == '\0') return Token{Kind::Bad, "shader body not closed with %}", token.line};
    if (At(0) == '\n') line_++;
    token.text += text_[position_++];
  }
  position_ += 2;
  return token;
}
