/*
 * Checks how TagTable loads tags from the "tags" section of a file and how Expand puts their texts
 * in place of $name$ markers. A tag line has the form tagN=$name$text, and numtags sets the
 * highest N that is used. LoadTags rewrites the same tags.ini on each call, while the table keeps
 * what earlier loads gave it. Expand returns a buffer that its next call overwrites, so each
 * result is checked at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/TagTable.h"
#include "tests/support/TestSupport.h"

namespace {

// Writes a tag file in the working folder and loads it into a fresh table.
void LoadTags(TagTable& table, const std::string& body) {
  test::WriteFile("tags.ini", body);
  table.Load("tags.ini");
}

}  // namespace

TEST(TagTable, ExpandsMarkersAndLeavesTheRest) {
  TagTable table;
  LoadTags(table, "[Tags]\r\nnumtags=3\r\ntag1=$COLOR$red\r\ntag2=$color$blue\r\ntag3=$Empty$\r\n");
  struct Case {
    const char* text;
    const char* expected;
  };
  // Names match without regard to case, and an unknown marker passes through with both dollars. An
  // unclosed name gains a closing dollar, so "a$b" becomes "a$b$", but a dollar at the very end of
  // the text is dropped.
  const Case cases[] = {
      {"a $color$ b", "a red b"},
      {"$COLOR$$Color$", "redred"},
      {"a $X$ b", "a $X$ b"},
      {"a$b", "a$b$"},
      {"cost 5$", "cost 5"},
      {"$", ""},
      {"$$", "$$"},
      {"[$empty$]", "[]"},
      {"no markers", "no markers"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(table.Expand(c.text), c.expected) << c.text;
}

TEST(TagTable, LoadsOnlyValuesStartingWithADollarUpToNumtags) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  };
  // A missing, zero or negative numtags loads nothing, while a gap in the numbers does not stop
  // the loading. A name without its closing dollar gets an empty text. "tag01" does not count as
  // tag1, and of a repeated key or section the first one is used.
  const Case cases[] = {
      {"[tags]\nnumtags=0\ntag1=$A$x\n", "$A$", "$A$"},
      {"[tags]\ntag1=$A$x\n", "$A$", "$A$"},
      {"[tags]\nnumtags=2\ntag1=A$x\ntag2=$B$y\n", "$A$ $B$", "$A$ y"},
      {"[tags]\nnumtags=1\ntag1=$A$x\ntag2=$B$y\n", "$A$ $B$", "x $B$"},
      {"[tags]\nnumtags=3\ntag2=$A$x\n", "$A$", "x"},
      {"[tags]\nnumtags=1\ntag1=$A$x $ y\n", "$A$", "x $ y"},
      {"[tags]\nnumtags=1\ntag1=$A\n", "$A$", ""},
      {"[tags]\nnumtags=-4\ntag1=$A$x\n", "$A$", "$A$"},
      {"[tags]\nnumtags=2147483647\ntag7=$A$x\n", "$A$", "x"},
      {"[tags]\nnumtags=900000\n  TAG12 = $B$y\n", "$B$", "y"},
      {"[tags]\nnumtags=1\ntag01=$A$x\n", "$A$", "$A$"},
      {"[tags]\nnumtags=2\ntag1=$A$x\ntag1=$B$y\n", "$A$ $B$", "x $B$"},
      {"[tags]\nnumtags=2\n[tags]\ntag1=$A$x\n", "$A$", "$A$"},
      {"[other]\nnumtags=1\ntag1=$A$x\n", "$A$", "$A$"},
  };
  for (const Case& c : cases) {
    TagTable table;
    LoadTags(table, c.file);
    EXPECT_STREQ(table.Expand(c.text), c.expected) << c.file;
  }
  // A file that cannot be found leaves the table empty, so markers pass through unchanged.
  TagTable missing;
  missing.Load("no-such-file.ini");
  EXPECT_STREQ(missing.Expand("$A$"), "$A$");
}

// Tags join in the order of their numbers, whatever the order of their
// lines; a "numtags" of 2e9 reads the file once, not 2e9 times.
TEST(TagTable, TagsJoinInNumberOrderAndAHugeCountReadsOnlyTheFile) {
  TagTable table;
  // 1999999999 is still below numtags, so all three tags load. In number order tag2 comes before
  // it and gives $A$ the text "second"; in line order the result would be "last".
  LoadTags(table, "[tags]\nnumtags=2000000000\ntag1999999999=$A$last\ntag2=$A$second\ntag1=$B$first\n");
  EXPECT_STREQ(table.Expand("$A$ $B$"), "second first");
}

TEST(TagTable, TheFirstOfTwoTagsWithOneNameWinsAcrossLoads) {
  TagTable table;
  // $a$ and $A$ are one name. The second load adds its tag behind the existing ones, so "third" is
  // not found either.
  LoadTags(table, "[tags]\nnumtags=2\ntag1=$A$first\ntag2=$a$second\n");
  LoadTags(table, "[tags]\nnumtags=1\ntag1=$A$third\n");
  EXPECT_STREQ(table.Expand("$A$"), "first");
}

TEST(TagTable, OverlongNamesTextsAndResultsAreCut) {
  TagTable table;
  std::string longName(40, 'n');
  std::string longText(300, 't');
  // Names keep 31 characters, tag texts 255 and results 1023. Ten markers would expand to 2550
  // characters and are cut to 1023; the unknown marker keeps its dollar and 1022 letters.
  LoadTags(table, "[tags]\nnumtags=2\ntag1=$" + longName + "$x\ntag2=$T$" + longText + "\n");
  EXPECT_STREQ(table.Expand(("$" + longName.substr(0, 31) + "$").c_str()), "x");
  EXPECT_EQ(std::string(table.Expand("$T$")), longText.substr(0, 255));
  std::string many;
  for (int i = 0; i < 10; ++i) many += "$T$";
  EXPECT_EQ(std::string(table.Expand(many.c_str())), std::string(1023, 't'));
  std::string unknown = "$" + std::string(2000, 'u') + "$";
  EXPECT_EQ(std::string(table.Expand(unknown.c_str())), "$" + std::string(1022, 'u'));
}

TEST(TagTable, TheResultBufferIsReusedByTheNextCall) {
  TagTable table;
  const char* first = table.Expand("one");
  const char* second = table.Expand("two");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "two");
  EXPECT_STREQ(g_TagTable.Expand("$none$ passes"), "$none$ passes");
}
