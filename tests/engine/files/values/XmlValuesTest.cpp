/*
 * Checks the functions that store single values and matrices as XML elements with a "val"
 * attribute and read them back. The writing tests send a callback through WriteFile and compare
 * the file's text, the reading tests parse short snippets through Parent, and the round-trip tests
 * join both ways through one file on disk. Readers return false for a missing value and keep the
 * caller's default, except that the matrix readers first reset their target to the identity.
 * Numbers must keep their decimal point in any process locale.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/files/LogFile.h"
#include "engine/files/XmlValues.h"
#include "tests/support/TestSupport.h"

namespace {

std::string TempPath() { return test::TempFolder() + "/values.xml"; }

// What the writer routine leaves on disk.
std::string WriteFile(const std::function<void(TextFileWriter&)>& write) {
  {
    // The writer lives in its own scope so that its destructor closes the file before the text is
    // read back.
    TextFileWriter writer;
    EXPECT_TRUE(writer.Open(TempPath().c_str()));
    write(writer);
  }
  return test::ReadFile(TempPath());
}

// A document whose root element "p" holds the given children.
struct Parent {
  explicit Parent(const std::string& children) {
    document.Parse(("<p>" + children + "</p>").c_str());
    // A constructor returns no value, so the fatal ASSERT macros cannot be used here; a parse
    // error is reported and the test goes on.
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    element = document.FirstChildElement("p");
  }
  TiXmlDocument document;
  // Points into document, so it is valid just as long as this object lives.
  const TiXmlElement* element = nullptr;
};

D3DXMATRIX Numbered() {
  D3DXMATRIX matrix;
  for (int row = 0; row < 4; ++row) {
    // Each entry spells its own one-based name: row 0, column 0 holds 11 and row 3, column 2 holds
    // 43. A swapped or transposed entry shows at once in the text or in a comparison.
    for (int column = 0; column < 4; ++column) matrix.m[row][column] = (row + 1) * 10.0f + column + 1;
  }
  return matrix;
}

}  // namespace

TEST(XmlValues, WritesOneElementPerValueWithItsEndTagOnTheSameLine) {
  struct Case {
    std::function<void(TextFileWriter&)> write;
    const char* expected;
  };
  // Six decimals are written, so 1e-7 becomes 0.000000 and would read back as zero.
  const float half = 1.5f, tiny = 1e-7f, negative = -2.25f;
  const bool on = true, off = false;
  const int number = -42;
  // The indent level counts two spaces each, so level 5 gives ten. In the last row the characters
  // &, <, > and the quote are stored as entities, because a raw quote would end the attribute.
  const Case cases[] = {
      {[&](TextFileWriter& w) { WriteFloatProperty(w, 0, "x", &half); }, "<x val=\"1.500000\"></x>\r\n"},
      {[&](TextFileWriter& w) { WriteFloatProperty(w, 0, "x", &tiny); }, "<x val=\"0.000000\"></x>\r\n"},
      {[&](TextFileWriter& w) { WriteFloatProperty(w, 5, "Ypos", &negative); },
       "          <Ypos val=\"-2.250000\"></Ypos>\r\n"},
      {[&](TextFileWriter& w) { WriteBoolProperty(w, 1, "On", &on); }, "  <On val=\"1\"></On>\r\n"},
      {[&](TextFileWriter& w) { WriteBoolProperty(w, 1, "On", &off); }, "  <On val=\"0\"></On>\r\n"},
      {[&](TextFileWriter& w) { WriteIntProperty(w, 2, "Count", &number); },
       "    <Count val=\"-42\"></Count>\r\n"},
      {[&](TextFileWriter& w) { WriteStringProperty(w, 0, "Name", "Camera 1"); },
       "<Name val=\"Camera 1\"></Name>\r\n"},
      {[&](TextFileWriter& w) { WriteStringProperty(w, 0, "Name", "a&b <c> \"d\""); },
       "<Name val=\"a&amp;b &lt;c&gt; &quot;d&quot;\"></Name>\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteFile(c.write), c.expected);
}

TEST(XmlValues, WritesMatricesEntryByEntryOneLevelDeeper) {
  D3DXMATRIX matrix = Numbered();
  // The nine entries m11 to m33 are written row by row; the fourth row and column are left out.
  std::string rotation = WriteFile([&](TextFileWriter& w) { WriteMatrix3x3Property(w, 0, "R", &matrix); });
  EXPECT_EQ(rotation,
            "<R>\r\n"
            "  <m11 val=\"11.000000\"></m11>\r\n  <m12 val=\"12.000000\"></m12>\r\n"
            "  <m13 val=\"13.000000\"></m13>\r\n  <m21 val=\"21.000000\"></m21>\r\n"
            "  <m22 val=\"22.000000\"></m22>\r\n  <m23 val=\"23.000000\"></m23>\r\n"
            "  <m31 val=\"31.000000\"></m31>\r\n  <m32 val=\"32.000000\"></m32>\r\n"
            "  <m33 val=\"33.000000\"></m33>\r\n"
            "</R>\r\n");
  std::string full =
      WriteFile([&](TextFileWriter& w) { WriteMatrix4x3Property(w, 5, "Mat_Rotate", &matrix); });
  std::string indent(10, ' ');
  // The first line has 10 spaces, 12 characters of tag and 2 of line end, which makes 24.
  EXPECT_EQ(full.substr(0, 24), indent + "<Mat_Rotate>\r\n");
  // Having m43 directly before the end tag shows that the fourth row is written and that nothing
  // follows its third entry.
  EXPECT_NE(full.find(indent + "  <m43 val=\"43.000000\"></m43>\r\n" + indent + "</Mat_Rotate>\r\n"),
            std::string::npos);
  EXPECT_EQ(full.find("m14"), std::string::npos);
  EXPECT_EQ(full.find("m44"), std::string::npos);
}

TEST(XmlValues, ReadsTheValueTextAsTheCRuntimeConvertsIt) {
  struct Case {
    const char* val;
    float asFloat;
    int asInt;
    bool asBool;
  };
  // Conversion stops at the first character that does not fit, so "1.0f" gives 1 and "abc" gives
  // 0, both counted as found. Integers drop the fraction, -3.25 becoming -3, and clamp at INT_MAX
  // and INT_MIN. The flag is true in just those rows whose integer is not zero.
  const Case cases[] = {
      {"1.500000", 1.5f, 1, true},
      {"0.000000", 0.0f, 0, false},
      {"1.0f", 1.0f, 1, true},
      {"  -3.25", -3.25f, -3, true},
      {"2", 2.0f, 2, true},
      {"-1", -1.0f, -1, true},
      {"abc", 0.0f, 0, false},
      {"", 0.0f, 0, false},
      {"12xyz", 12.0f, 12, true},
      {"99999999999", 99999999999.0f, INT_MAX, true},
      {"-99999999999", -99999999999.0f, INT_MIN, true},
  };
  for (const Case& c : cases) {
    Parent parent(std::string("<v val=\"") + c.val + "\"></v>");
    // No row expects 7, and the flag starts as the opposite of its expected value, so a reader
    // that returns true without storing anything is caught.
    float f = 7.0f;
    int i = 7;
    bool b = !c.asBool;
    ASSERT_TRUE(ReadFloatProperty(parent.element, "v", &f)) << c.val;
    ASSERT_TRUE(ReadIntProperty(parent.element, "v", &i)) << c.val;
    ASSERT_TRUE(ReadBoolProperty(parent.element, "v", &b)) << c.val;
    EXPECT_FLOAT_EQ(f, c.asFloat) << c.val;
    EXPECT_EQ(i, c.asInt) << c.val;
    EXPECT_EQ(b, c.asBool) << c.val;
  }
}

// A value the file lacks keeps the caller's default, whatever else is there.
TEST(XmlValues, MissingValuesReturnFalseAndKeepTheDefault) {
  struct Case {
    const char* children;
    const char* why;
  };
  const Case cases[] = {
      {"", "no element"},
      {"<v></v>", "element without val"},
      {"<v other=\"3\"/>", "another attribute only"},
      {"<V val=\"3\"></V>", "names compare case-sensitively"},
      {"<g><v val=\"3\"></v></g>", "only direct children count"},
  };
  for (const Case& c : cases) {
    Parent parent(c.children);
    // One set of defaults per row, all different from zero, so a reader that clears its output
    // before it fails is noticed.
    float f = 7.0f;
    int i = 7;
    bool b = true;
    char s[8] = "keep";
    EXPECT_FALSE(ReadFloatProperty(parent.element, "v", &f)) << c.why;
    EXPECT_FALSE(ReadIntProperty(parent.element, "v", &i)) << c.why;
    EXPECT_FALSE(ReadBoolProperty(parent.element, "v", &b)) << c.why;
    EXPECT_FALSE(ReadStringProperty(parent.element, "v", s)) << c.why;
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    EXPECT_STREQ(s, "keep");
  }
  float f = 7.0f;
  // A null parent counts as a missing value, so a caller can pass on the result of a failed
  // element lookup without testing it.
  EXPECT_FALSE(ReadFloatProperty(nullptr, "v", &f));
}

// The C library reads these; a fade of infinite length or a glow of infinite
// power would blank the whole show, so they count as missing, said once.
TEST(XmlValues, FloatsThatAreNotFiniteKeepTheDefaultAndAreLogged) {
  // The last three are ordinary numbers in a double but exceed the largest float, about 3.4028e38,
  // and would become infinite when narrowed.
  const char* texts[] = {"inf", "-inf", "INF", "infinity", "nan", "NaN", "-nan", "1e40", "-1e40", "3.5e38"};
  std::string logPath = test::TempFolder() + "/values-log.txt";
  for (const char* text : texts) {
    // The log is opened anew for each text, because the check below counts the mentions of
    // FadeTime in the whole file.
    g_Log.Open(logPath.c_str());
    Parent parent(std::string("<FadeTime val=\"") + text + "\"></FadeTime>");
    float value = 2.0f;
    EXPECT_FALSE(ReadFloatProperty(parent.element, "FadeTime", &value)) << text;
    EXPECT_EQ(value, 2.0f) << text;
    g_Log.Close();
    std::string log = test::ReadFile(logPath);
    EXPECT_NE(log.find(std::string("FadeTime=\"") + text + "\""), std::string::npos) << log;
    // The inner search finds the first mention and the outer one starts just behind it, so any
    // second mention fails the test.
    EXPECT_EQ(log.find("FadeTime", log.find("FadeTime") + 1), std::string::npos) << "one line: " << log;
  }
  struct Case {
    const char* text;
    float expected;
  };
  // These lie at the edges of what is accepted: 3.4e38 still fits a float, while 1e-50 is too
  // small for one and becomes 0 without counting as missing.
  const Case finite[] = {{"3.4e38", 3.4e38f}, {"1e-50", 0.0f}, {"-0", 0.0f}};
  for (const Case& c : finite) {
    Parent parent(std::string("<v val=\"") + c.text + "\"></v>");
    float value = 2.0f;
    EXPECT_TRUE(ReadFloatProperty(parent.element, "v", &value)) << c.text;
    EXPECT_FLOAT_EQ(value, c.expected) << c.text;
  }
}

TEST(XmlValues, TheFirstElementOfTheNameWins) {
  Parent parent("<v val=\"1\"></v><v val=\"2\"></v>");
  int value = 0;
  ASSERT_TRUE(ReadIntProperty(parent.element, "v", &value));
  EXPECT_EQ(value, 1);
}

TEST(XmlValues, StringsAreCutToTheBufferSize) {
  Parent parent("<Name val=\"abcdef\"></Name>");
  // No length is passed, so the limit comes from the array type: four bytes hold "abc" and the
  // terminator. The seven bytes of the next array are exactly enough for "abcdef".
  char small[4] = "xyz";
  ASSERT_TRUE(ReadStringProperty(parent.element, "Name", small));
  EXPECT_STREQ(small, "abc");
  char exact[7];
  ASSERT_TRUE(ReadStringProperty(parent.element, "Name", exact));
  EXPECT_STREQ(exact, "abcdef");
}

// A name typed with markup characters must not make the saved file unreadable.
TEST(XmlValues, MarkupCharactersInStringsRoundTrip) {
  // "&amp; stays literal" needs its own ampersand escaped, or it would come back as "& stays
  // literal". The empty string must read as a value that is present.
  const char* texts[] = {"Tom & Jerry", "<b>", "say \"hi\"", "&amp; stays literal", "a > b", ""};
  for (const char* text : texts) {
    WriteFile([&](TextFileWriter& w) {
      // The property writer produces just its own element, and the reader searches the children of
      // an element, so the test writes the enclosing <p> itself.
      w.WriteIndented(0, "<p>\n");
      WriteStringProperty(w, 1, "Name", text);
      w.WriteIndented(0, "</p>\n");
    });
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(TempPath().c_str())) << text << ": " << document.ErrorDesc();
    // The old content lets the row with the empty string fail if nothing is stored.
    char read[64] = "unset";
    ASSERT_TRUE(ReadStringProperty(document.FirstChildElement("p"), "Name", read)) << text;
    EXPECT_STREQ(read, text);
  }
}

TEST(XmlValues, UnescapedFilesThatTinyXmlAcceptsStillRead) {
  // An apostrophe and a ">" may stand unescaped inside a double-quoted value, and the backslashes
  // of a path pass through unchanged.
  Parent parent("<Name val=\"Tom's > all\"></Name><Path val=\"Data\\Scenes\\a.xml\"></Path>");
  char name[64], path[64];
  ASSERT_TRUE(ReadStringProperty(parent.element, "Name", name));
  ASSERT_TRUE(ReadStringProperty(parent.element, "Path", path));
  EXPECT_STREQ(name, "Tom's > all");
  EXPECT_STREQ(path, "Data\\Scenes\\a.xml");
}

TEST(XmlValues, MatricesRoundTripWithTheFourthColumnFromTheIdentity) {
  D3DXMATRIX written = Numbered();
  WriteFile([&](TextFileWriter& w) {
    w.WriteIndented(0, "<p>\n");
    WriteMatrix4x3Property(w, 1, "Full", &written);
    WriteMatrix3x3Property(w, 1, "Rotation", &written);
    w.WriteIndented(0, "</p>\n");
  });
  TiXmlDocument document;
  ASSERT_TRUE(document.LoadFile(TempPath().c_str()));
  const TiXmlElement* parent = document.FirstChildElement("p");
  // The targets start with numbers in all 16 entries. Those the file does not hold, such as m14
  // with its 14, must therefore be reset by the reader and cannot be right by chance.
  D3DXMATRIX full = Numbered(), rotation = Numbered();
  ASSERT_TRUE(ReadMatrix4x3Property(parent, "Full", &full));
  ASSERT_TRUE(ReadMatrix3x3Property(parent, "Rotation", &rotation));
  // The expected matrices are the written one with its fourth column set to 0, 0, 0, 1. For the
  // rotation the entries 41, 42 and 43 become 0 as well, since the 3x3 form does not store them.
  D3DXMATRIX expectedFull = written, expectedRotation = written;
  for (int row = 0; row < 4; ++row)
    expectedFull.m[row][3] = expectedRotation.m[row][3] = row == 3 ? 1.0f : 0.0f;
  for (int column = 0; column < 3; ++column) expectedRotation.m[3][column] = 0.0f;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // Exact comparison works because small whole numbers survive six printed decimals without
      // rounding.
      EXPECT_EQ(full.m[row][column], expectedFull.m[row][column]) << row << column;
      EXPECT_EQ(rotation.m[row][column], expectedRotation.m[row][column]) << row << column;
    }
  }
}

TEST(XmlValues, AMatrixLackingAnEntryKeepsWhatWasReadAndTheIdentityAfter) {
  struct Case {
    const char* children;
    bool found;
    int readEntries;
  };
  // These are the first seven entries in reading order. Each variant below breaks the eighth, m32,
  // in its own way: by leaving out the element, its val attribute or a finite value.
  std::string beforeM32 =
      "<m11 val=\"11\"/><m12 val=\"12\"/><m13 val=\"13\"/><m21 val=\"21\"/><m22 val=\"22\"/>"
      "<m23 val=\"23\"/><m31 val=\"31\"/>";
  // m33 is present but must not be read, because reading stops at the first entry that fails.
  std::string withoutM32 = "<R>" + beforeM32 + "<m33 val=\"33\"/></R>";
  std::string m32WithoutVal = "<R>" + beforeM32 + "<m32/><m33 val=\"33\"/></R>";
  std::string m32Infinite = "<R>" + beforeM32 + "<m32 val=\"inf\"/><m33 val=\"33\"/></R>";
  const Case cases[] = {{"", false, 0},
                        {withoutM32.c_str(), true, 7},
                        {m32WithoutVal.c_str(), true, 7},
                        {m32Infinite.c_str(), true, 7}};
  for (const Case& c : cases) {
    Parent parent(c.children);
    D3DXMATRIX matrix = Numbered();
    // The call fails in each row, yet the matrix has changed: even a missing element leaves the
    // identity in place of the caller's numbers.
    EXPECT_FALSE(ReadMatrix3x3Property(parent.element, "R", &matrix));
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 4; ++column) {
        // Row and column give the position in reading order. m31 is at 6, below 7, and holds 31;
        // m32 is at 7 and holds the identity's 0; m33 is at 8 and holds 1, not 33.
        bool read = column < 3 && row * 3 + column < c.readEntries;
        float expected = read ? (row + 1) * 10.0f + column + 1 : (row == column ? 1.0f : 0.0f);
        EXPECT_EQ(matrix.m[row][column], expected) << c.children << " m" << row + 1 << column + 1;
      }
    }
  }
}

// A toolkit may set a decimal-comma locale; the files must not change.
TEST(XmlValues, NumbersUseThePointInAnyProcessLocale) {
  std::string locales = test::TempFolder() + "/locales";
  std::string make =
      "mkdir -p " + locales + " && localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
  // The test needs a locale with a decimal comma and builds its own, so it does not depend on
  // those installed; without a working localedef it is skipped.
  if (system(make.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE here";
  // LOCPATH tells the C library where to look for locales, so it has to be set before setlocale is
  // called.
  setenv("LOCPATH", locales.c_str(), 1);
  ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
  const float value = 1.5f;
  std::string text = WriteFile([&](TextFileWriter& w) {
    WriteFloatProperty(w, 0, "x", &value);
    // Formats a number directly through WriteIndented, to show that the point does not depend on
    // the float property writer.
    w.WriteIndented(0, "%.2f\n", 0.25);
  });
  Parent parent("<x val=\"2.25\"></x>");
  float read = 0.0f;
  ASSERT_TRUE(ReadFloatProperty(parent.element, "x", &read));
  char check[16];
  // Formatted with plain snprintf after the write and the read, this proves that the comma was in
  // force and that neither call left the process locale changed.
  snprintf(check, sizeof check, "%.1f", 0.5);
  // The locale belongs to the whole process, so it is put back before the results are checked and
  // later tests run.
  setlocale(LC_ALL, "C");
  EXPECT_STREQ(check, "0,5") << "the process locale should still use a comma";
  EXPECT_EQ(text, "<x val=\"1.500000\"></x>\r\n0.25\r\n");
  EXPECT_EQ(read, 2.25f);
}
