#include "engine/files/XmlFile.h"

#include <strings.h>
#include <tinyxml.h>

#include <cctype>
#include <cstring>
#include <string>

#include "engine/files/LogFile.h"
#include "platform/system/System.h"

namespace {

bool StartsWith(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }

bool IsBlank(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

// TinyXML takes every byte from 127 up as a letter.
bool IsNameStart(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 127 || isalpha(byte) || c == '_';
}

bool IsNameCharacter(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 127 || isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':';
}

// Past the end marker that follows `text`, or null when the text ends first.
const char* SkipPast(const char* text, const char* end) {
  const char* found = strstr(text, end);
  return found ? found + strlen(end) : nullptr;
}

// Past the closing quote of a value whose opening quote is at `quote`.
const char* SkipQuoted(const char* quote) {
  const char* close = strchr(quote + 1, *quote);
  return close ? close + 1 : nullptr;
}

// Past one attribute of a declaration (name, "=", value); null where
// TinyXML gives up, which ends its whole parse.
const char* SkipDeclarationAttribute(const char* c) {
  while (IsNameCharacter(*c)) ++c;
  while (IsBlank(*c)) ++c;
  if (*c != '=') return nullptr;
  ++c;
  while (IsBlank(*c)) ++c;
  if (*c == '"' || *c == '\'') return SkipQuoted(c);
  for (; *c && !IsBlank(*c) && *c != '/' && *c != '>'; ++c) {
    if (*c == '"' || *c == '\'') return nullptr;
  }
  return *c ? c : nullptr;
}

// Past "<?xml ...>": only the version, encoding and standalone values are
// read with their quotes; anything else is passed over up to a blank or ">".
const char* SkipDeclaration(const char* c) {
  c += 5;
  while (c && *c) {
    if (*c == '>') return c + 1;
    while (IsBlank(*c)) ++c;
    if (strncasecmp(c, "version", 7) == 0 || strncasecmp(c, "encoding", 8) == 0 ||
        strncasecmp(c, "standalone", 10) == 0) {
      c = SkipDeclarationAttribute(c);
    } else {
      while (*c && *c != '>' && !IsBlank(*c)) ++c;
    }
  }
  return nullptr;
}

// Past the ">" that ends an element's start tag at `c` (after its "<");
// values in quotes may hold ">". `empty` tells whether it ends in "/>".
const char* SkipStartTag(const char* c, bool* empty) {
  const char* previous = c;
  while (c && *c != '>') {
    if (!*c) return nullptr;
    previous = c;
    c = *c == '"' || *c == '\'' ? SkipQuoted(c) : c + 1;
  }
  if (!c) return nullptr;
  *empty = *previous == '/';
  return c + 1;
}

}  // namespace

bool IsXmlNestingWithin(const char* text, int limit) {
  int depth = 0;
  const char* c = text;
  while (c && (c = strchr(c, '<')) != nullptr) {
    if (strncasecmp(c, "<?xml", 5) == 0) {
      c = SkipDeclaration(c);
    } else if (StartsWith(c, "<!--")) {
      c = SkipPast(c + 4, "-->");
    } else if (StartsWith(c, "<![CDATA[")) {
      c = SkipPast(c + 9, "]]>");
    } else if (c[1] == '/') {
      if (depth > 0) --depth;
      c = SkipPast(c + 2, ">");
    } else if (IsNameStart(c[1])) {
      if (++depth > limit) return false;
      bool empty = false;
      c = SkipStartTag(c + 1, &empty);
      if (empty) --depth;
    } else {
      c = SkipPast(c + 1, ">");
    }
  }
  return true;
}

bool ParseXmlText(TiXmlDocument& document, const char* text, const char* name) {
  if (!IsXmlNestingWithin(text, kMaxXmlNesting)) {
    g_Log.Write("Not read, XML nested deeper than %i levels: %s", kMaxXmlNesting, name);
    return false;
  }
  document.Parse(text, nullptr, TIXML_ENCODING_LEGACY);
  return !document.Error();
}

bool ParseXmlFileBytes(TiXmlDocument& document, const std::string& bytes, const char* name) {
  std::string text;
  text.reserve(bytes.size());
  const size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  for (size_t i = start; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      text += bytes[i];
    } else if (i + 1 == bytes.size() || bytes[i + 1] != '\n') {
      text += '\n';
    }
  }
  return ParseXmlText(document, text.c_str(), name);
}

bool LoadXmlFile(TiXmlDocument& document, const char* path) {
  std::string bytes;
  if (!path || !ReadWholeFile(ResolvePath(path), &bytes)) return false;
  return ParseXmlFileBytes(document, bytes, path);
}
