// Named text snippets that widget texts refer to as $name$; filled from an INI
// tag file (section "tags", "numtags", then "tag1".."tagN" = "$name$text").
#pragma once

#include <cstddef>
#include <vector>

struct TextTag {
  char name[32];
  char text[256];
};

class TagTable {
 public:
  static const int ResultSize = 1024;

  // Appends the tags of the file in the working folder; no duplicate check.
  void Load(const char* fileName);
  // The text with every known $name$ replaced by its tag's text; unknown
  // markers stay. The result is valid until the next call.
  const char* Expand(const char* text);

 private:
  const TextTag* Find(const char* name, size_t length) const;
  void AddFromValue(const char* value);

  std::vector<TextTag> tags_;
  char result_[ResultSize] = {};
};

extern TagTable g_TagTable;
