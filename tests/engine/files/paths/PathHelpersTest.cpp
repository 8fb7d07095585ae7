/*
 * Feeds tables of short strings to the path and text helpers and compares what each leaves in a
 * plain char buffer. The extracting helpers write to a separate output buffer, while the editing
 * ones change their argument in place. InsertText is the one that is told the size of its buffer;
 * for the others the caller must provide enough room.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/PathHelpers.h"

namespace {

using PathFunction = void (*)(const char*, char*);

// Both separators count, and the last one of either kind decides: "a\b/c.txt" splits into "a\b/"
// and "c.txt". The folder part keeps its trailing separator, but a lone leading one gives an empty
// folder. Without a dot the extension is the text after the first character, so "noext" gives
// "oext".
TEST(PathHelpers, PathParts) {
  struct Case {
    PathFunction function;
    const char* name;
    const char* path;
    const char* expected;
  } cases[] = {
      {GetFileNamePart, "name", "a\\b\\c.txt", "c.txt"},
      {GetFileNamePart, "name", "a/b\\c.txt", "c.txt"},
      {GetFileNamePart, "name", "c.txt", "c.txt"},
      {GetFileNamePart, "name", "a\\", ""},
      {GetFolderPart, "folder", "a\\b\\c.txt", "a\\b\\"},
      {GetFolderPart, "folder", "a\\b/c.txt", "a\\b/"},
      {GetFolderPart, "folder", "\\c.txt", ""},
      {GetFolderPart, "folder", "c.txt", ""},
      {GetFirstPathComponent, "first", "Data\\Meshes\\a.EMD", "Data"},
      {GetFirstPathComponent, "first", "Data/Meshes", "Data"},
      {GetFirstPathComponent, "first", "Data", "Data"},
      {GetFirstPathComponent, "first", "\\Data", ""},
      {GetFileExtension, "extension", "mesh.EMD", "EMD"},
      {GetFileExtension, "extension", "a.b.tga", "tga"},
      {GetFileExtension, "extension", ".hidden", "hidden"},
      {GetFileExtension, "extension", "noext", "oext"},
      {GetFileExtension, "extension", "", ""},
  };
  for (const Case& c : cases) {
    // The old content makes a helper that writes nothing fail the rows that expect an empty
    // result.
    char out[64] = "stale";
    c.function(c.path, out);
    EXPECT_STREQ(out, c.expected) << c.name << "(" << c.path << ")";
  }
}

TEST(PathHelpers, StripPathPrefixCountsWithoutComparing) {
  // Just the length of the prefix matters: "/xxxx/" has six characters and so removes "/work/". A
  // prefix of ten characters on a path of six leaves an empty string.
  struct Case {
    const char* prefix;
    const char* path;
    const char* expected;
  } cases[] = {
      {"/work/", "/work/Data/a.xml", "Data/a.xml"},
      {"/xxxx/", "/work/Data/a.xml", "Data/a.xml"},
      {"/work/", "/work/", ""},
      {"/work/Data", "/work/", ""},
  };
  for (const Case& c : cases) {
    char out[64] = "stale";
    StripPathPrefix(c.prefix, c.path, out);
    EXPECT_STREQ(out, c.expected) << c.path;
  }
}

TEST(PathHelpers, InPlaceEdits) {
  struct Case {
    void (*function)(char*);
    const char* text;
    const char* expected;
  } cases[] = {
      {DropFirstChar, "\\Data", "Data"},
      {DropFirstChar, "x", ""},
      {DropFirstChar, "", ""},
      {StripFileExtension, "a.b.tga", "a.b"},
      {StripFileExtension, "mesh.EMD", "mesh"},
      {StripFileExtension, "noext", ""},
  };
  for (const Case& c : cases) {
    char text[64];
    // The helpers write into their argument, so each literal is copied to a writable array first.
    strcpy(text, c.text);
    c.function(text);
    EXPECT_STREQ(text, c.expected) << c.text;
  }
}

TEST(PathHelpers, StringLess) {
  // The order is strict, so equal strings give false, and a prefix sorts before the longer string.
  // Bytes compare as signed values: 0xe4 is -28 and sorts before 'a', which is 97. Case counts
  // too, as 'B' is 66.
  struct Case {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"ab", "abc", true}, {"abc", "ab", false}, {"ba", "ab", false}, {"ab", "ba", true},
      {"ab", "ab", false}, {"", "a", true},      {"\xe4", "a", true}, {"B", "a", true},
  };
  for (const Case& c : cases) EXPECT_EQ(StringLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(PathHelpers, ContainsSubstringMissesAnOccurrenceAtTheEnd) {
  // A match needs at least one more character behind it. "Data/GUI/" therefore contains "Data/GUI"
  // but "Data/GUI" does not, and an empty pattern is found in "abc" but not in "".
  struct Case {
    const char* text;
    const char* pattern;
    bool found;
  } cases[] = {
      {"Data/GUI/", "Data/GUI", true},
      {"Data/GUI", "Data/GUI", false},
      {"xData/GUI", "Data/GUI", false},
      {"xData/GUIx", "Data/GUI", true},
      {"abc", "", true},
      {"", "", false},
      {"ab", "abc", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ContainsSubstring(c.text, c.pattern), c.found) << c.text << " / " << c.pattern;
}

TEST(PathHelpers, InsertTextStaysInsideItsBuffers) {
  // Positions outside the text move to its nearest end, so 9 appends and -3 prepends. The size
  // includes the terminator: with 7, "heXYZld" is cut to the six characters "heXYZl".
  struct Case {
    const char* text;
    const char* insert;
    int position;
    size_t size;
    std::string expected;
  } cases[] = {
      {"held", "XY", 0, 64, "XYheld"}, {"held", "XY", 2, 64, "heXYld"},  {"held", "XY", 4, 64, "heldXY"},
      {"held", "XY", 9, 64, "heldXY"}, {"held", "XY", -3, 64, "XYheld"}, {"held", "XYZ", 2, 7, "heXYZl"},
      {"held", "XYZ", 2, 4, "heX"},
  };
  for (const Case& c : cases) {
    char text[64];
    strcpy(text, c.text);
    InsertText(text, c.insert, c.position, c.size);
    EXPECT_EQ(text, c.expected) << c.text << " + " << c.insert << " at " << c.position;
  }
  std::string longText(600, 'a');
  // The full result would have 999 + 600 characters, more than either buffer can hold, so the
  // scratch size sets the final length, less one for the terminator.
  std::string buffer(1000, 'a');
  buffer[999] = '\0';
  InsertText(&buffer[0], longText.c_str(), 10, buffer.size());
  EXPECT_EQ(strlen(buffer.c_str()), kInsertTextScratchSize - 1);
}

}  // namespace
