/*
 * Checks two readers of animated texture lists: one takes a frame from each line, the other takes
 * name and number pairs split by white space. Both get a pointer and a byte count and return a
 * vector of frames, which most tests hand to a shared helper that compares names and durations.
 * Running similar texts through both readers shows where they differ: a missing number, a blank
 * line, and the number of frames kept. A last test covers the check that recognises list names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/IflFrameParser.h"

namespace {

struct Expected {
  std::string name;
  float duration;
};

// The ASSERT leaves only this helper, so after a size mismatch the indexing loop is skipped while
// the caller goes on to its next case. An index of -1 is demanded because a parsed frame carries a
// name but no texture slot yet.
void ExpectFrames(const std::vector<IflFrame>& frames, const std::vector<Expected>& expected,
                  const std::string& label) {
  ASSERT_EQ(frames.size(), expected.size()) << label;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(frames[i].texture.name, expected[i].name) << label << " frame " << i;
    EXPECT_FLOAT_EQ(frames[i].duration, expected[i].duration) << label << " frame " << i;
    EXPECT_EQ(frames[i].texture.index, -1) << label;
  }
}

// Lines(2, "\n") gives "f0.bmp 0.5\nf1.bmp 0.5\n"; the last line is ended too.
std::string Lines(int count, const char* end) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "f" + std::to_string(i) + ".bmp 0.5" + end;
  return text;
}

TEST(IflFrameParser, ReadsArchiveListsLineByLine) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<Expected> frames;
  };
  // In the empty-line case the first line end closes a.bmp and the other two each close a blank
  // line, which makes three frames. The end of the text itself adds none.
  const Case cases[] = {
      {"CR LF", "a.bmp 0.25\r\nb.jpg 1.5\r\n", {{"a.bmp", 0.25f}, {"b.jpg", 1.5f}}},
      {"LF", "a.bmp 0.25\nb.jpg 1.5\n", {{"a.bmp", 0.25f}, {"b.jpg", 1.5f}}},
      {"no line end at the end", "a.bmp 0.25\r\nb.jpg 1.5", {{"a.bmp", 0.25f}, {"b.jpg", 1.5f}}},
      {"no seconds", "a.bmp\r\nb.jpg 2\r\n", {{"a.bmp", 0.0f}, {"b.jpg", 2.0f}}},
      {"rest of the line skipped",
       "a.bmp 0.5 extra words\r\nb.jpg 1\r\n",
       {{"a.bmp", 0.5f}, {"b.jpg", 1.0f}}},
      {"empty lines are frames that never show",
       "a.bmp 1\r\n\r\n\r\n",
       {{"a.bmp", 1.0f}, {"", 0.0f}, {"", 0.0f}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases)
    ExpectFrames(IflFrameParser::ParseLines(c.text.data(), c.text.size()), c.frames, c.label);
}

TEST(IflFrameParser, ArchiveListsStopAtThirtyTwoFramesLooseFilesDoNot) {
  for (const char* end : {"\r\n", "\n"}) {
    std::string text = Lines(40, end);
    std::vector<IflFrame> frames = IflFrameParser::ParseLines(text.data(), text.size());
    ASSERT_EQ(frames.size(), 32u);
    // Names count from zero, so the last of the 32 frames kept from 40 lines is f31.bmp.
    EXPECT_STREQ(frames[31].texture.name, "f31.bmp");
    EXPECT_EQ(IflFrameParser::ParsePairs(text.data(), text.size()).size(), 40u);
  }
}

TEST(IflFrameParser, SeventeenLinesAndTrailingEmptyLinesAddZeroDurations) {
  // The 17 lines already carry their own ends, so the three extra ends are three blank lines: 17 +
  // 3 = 20 frames.
  std::string text = Lines(17, "\r\n") + "\r\n\r\n\r\n";
  std::vector<IflFrame> frames = IflFrameParser::ParseLines(text.data(), text.size());
  ASSERT_EQ(frames.size(), 20u);
  for (size_t i = 17; i < frames.size(); ++i) {
    EXPECT_STREQ(frames[i].texture.name, "");
    EXPECT_EQ(frames[i].duration, 0.0f);
  }
}

TEST(IflFrameParser, LongNamesAreCutToTheHandleSize) {
  std::string name(300, 'n');
  std::string lines = name + " 1\r\n";
  std::string pairs = name + " 1\n";
  // The braced list owns both vectors until the loop ends, so the references stay valid.
  for (const std::vector<IflFrame>& frames : {IflFrameParser::ParseLines(lines.data(), lines.size()),
                                              IflFrameParser::ParsePairs(pairs.data(), pairs.size())}) {
    ASSERT_EQ(frames.size(), 1u);
    // One byte of the name buffer is kept for the terminating zero, hence NameLength - 1.
    EXPECT_EQ(std::string(frames[0].texture.name), name.substr(0, TextureHandle::NameLength - 1));
  }
}

TEST(IflFrameParser, NeverReadsPastTheGivenSize) {
  // The size ends in the middle of the second line's name.
  const char text[] = "a.bmp 0.5\r\nbcdef.bmp 2\r\n";
  // The first line takes 11 bytes with its CR LF, which leaves three for "bcd". With no number in
  // reach the duration is zero.
  std::vector<IflFrame> frames = IflFrameParser::ParseLines(text, 14);
  ExpectFrames(frames, {{"a.bmp", 0.5f}, {"bcd", 0.0f}}, "cut");
  // Nine bytes end right after "0.5", so the number has to be accepted with no separator behind
  // it.
  frames = IflFrameParser::ParsePairs(text, 9);
  ExpectFrames(frames, {{"a.bmp", 0.5f}}, "cut pairs");
}

TEST(IflFrameParser, ReadsLooseFilesAsPairs) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<Expected> frames;
  };
  // Here a missing number drops the name and stops the reading, so c.png is not reached; the line
  // reader would keep such a name with a duration of zero.
  const Case cases[] = {
      {"lines", "a.bmp 0.25\r\nb.jpg 1.5\r\n", {{"a.bmp", 0.25f}, {"b.jpg", 1.5f}}},
      {"any white space", "  a.bmp\t0.25 \n\n b.jpg\n1.5", {{"a.bmp", 0.25f}, {"b.jpg", 1.5f}}},
      {"a pair without a number ends the list", "a.bmp 1\nb.jpg x\nc.png 2\n", {{"a.bmp", 1.0f}}},
      {"a name without its number ends the list", "a.bmp 1\nb.jpg", {{"a.bmp", 1.0f}}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    ExpectFrames(IflFrameParser::ParsePairs(c.text.data(), c.text.size()), c.frames, c.label);
  }
}

TEST(IflFrameParser, KnowsListNamesInAnyCase) {
  struct Case {
    const char* name;
    bool list;
  };
  // Only the last three letters decide. A dot is not needed, and names shorter than three letters
  // must give false.
  const Case cases[] = {{"water.ifl", true},  {"WATER.IFL", true}, {"x.Ifl", true}, {"ifl", true},
                        {"water.bmp", false}, {"fl", false},       {"", false},     {"water.ifl.bmp", false}};
  for (const Case& c : cases) EXPECT_EQ(IflFrameParser::IsIflName(c.name), c.list) << c.name;
}

}  // namespace
