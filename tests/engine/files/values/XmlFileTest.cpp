/*
 * Checks that XML is loaded up to a fixed nesting depth and refused beyond it. IsXmlNestingWithin
 * judges the raw text, and ParsedDepth measures the tree that TinyXML builds from the same text,
 * which serves as the reference. ParseXmlText and LoadXmlFile are then tested at the bound, past
 * it and with ordinary, broken or missing files. A document refused for its depth must stay empty.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "engine/files/LogFile.h"
#include "engine/files/XmlFile.h"
#include "tests/support/TestSupport.h"

namespace {

std::string LogPath() { return test::TempFolder() + "/xml-log.txt"; }

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The deepest level TinyXML itself reaches in the document.
int ParsedDepth(const TiXmlNode* node) {
  int deepest = 0;
  for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
    // Each child adds one level to what lies below it, so a node without child elements gives 0
    // and a document holding <a><b/></a> gives 2.
    const int depth = 1 + ParsedDepth(child);
    if (depth > deepest) deepest = depth;
  }
  return deepest;
}

}  // namespace

// The scan must never count fewer levels than TinyXML parses: markup that
// hides "</" or "/>" where TinyXML does not see them, or that hides
// elements TinyXML parses, would let a deep document through.
TEST(XmlFile, NestingCountsTheLevelsTinyXmlParses) {
  struct Case {
    const char* what;
    std::string text;
    int depth;
  };
  // In the row with other="x>, TinyXML reads no value for the unknown name, so its quote opens
  // nothing and the declaration ends at the first ">". The elements b and c are then real and the
  // depth is 3. In the last row "<1>" and "< b>" start no element, because a name cannot begin
  // with a digit or a space.
  const Case cases[] = {
      {"nested", "<a><b><c></c></b></a>", 3},
      {"an empty element still is a level", "<a><b><c/></b></a>", 3},
      {"siblings", "<a><b/><b></b><b x='1'/></a>", 2},
      {"a quoted \"/>\" does not end the tag", "<a v=\"/>\"><b v='/>'><c/></b></a>", 3},
      {"a quoted \">\" does not end the tag", "<a v=\">\"><b v='>'></b></a>", 2},
      {"an unquoted value before \"/>\"", "<a><b v=x/><c v=y></c></a>", 2},
      {"tags in a comment", "<a><!-- <b><c><d> --></a>", 1},
      {"tags in CDATA", "<a><![CDATA[<b><c><d>]]></a>", 1},
      {"\"</\" in a quoted declaration value", "<a><?xml version=\"></a>\"?><b></b></a>", 2},
      {"a quote an unread declaration value does not open",
       "<a><?xml other=\"x><b><c></c></b>\" version='1'?></a>", 3},
      {"other markup ends at its \">\"", "<a><!DOCTYPE a><?pi x?><b></b></a>", 2},
      {"a byte above 0x7f starts a name", "<\xC3\xA4><\xC3\xB6></\xC3\xB6></\xC3\xA4>", 2},
      {"text that only looks like tags", "<a>1 &lt; 2 <1> < b></a>", 1},
  };
  for (const Case& c : cases) {
    TiXmlDocument document;
    document.Parse(c.text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    EXPECT_EQ(ParsedDepth(&document), c.depth) << c.what << " (TinyXML)";
    // Accepting the depth and refusing one less pins the count exactly; a scan that counted too
    // many or too few levels would fail one of the two checks.
    EXPECT_TRUE(IsXmlNestingWithin(c.text.c_str(), c.depth)) << c.what;
    EXPECT_FALSE(IsXmlNestingWithin(c.text.c_str(), c.depth - 1)) << c.what;
  }
}

TEST(XmlFile, ManySiblingsAtOneLevelAreWithinTheBound) {
  // The text has 30,001 elements but just three levels, so a scan that forgot to step back at an
  // end tag or "/>" would refuse it.
  const std::string text = "<Scene>" + Repeated("<Node><x val=\"1\"></x><y/></Node>", 10000) + "</Scene>";
  EXPECT_TRUE(IsXmlNestingWithin(text.c_str(), 3));
}

TEST(XmlFile, ADocumentAtTheBoundParsesAndOneDeeperIsRefusedWithOneLogLine) {
  g_Log.Open(LogPath().c_str());
  TiXmlDocument within;
  // The number passed counts the levels below the root, so kMaxXmlNesting - 1 gives a document
  // exactly at the bound and kMaxXmlNesting one that is a level too deep.
  EXPECT_TRUE(ParseXmlText(within, test::DeeplyNestedXml("Scene", kMaxXmlNesting - 1).c_str(), "within.xml"));
  ASSERT_NE(within.FirstChildElement("Scene"), nullptr);
  EXPECT_EQ(ParsedDepth(&within), kMaxXmlNesting);

  TiXmlDocument deeper;
  EXPECT_FALSE(ParseXmlText(deeper, test::DeeplyNestedXml("Scene", kMaxXmlNesting).c_str(), "deeper.xml"));
  EXPECT_EQ(deeper.FirstChild(), nullptr);
  // The log is closed first so that its text is on disk when it is read.
  g_Log.Close();
  const std::string log = test::ReadFile(LogPath());
  EXPECT_EQ(log.find("within.xml"), std::string::npos) << log;
  const size_t line = log.find("deeper.xml");
  EXPECT_NE(line, std::string::npos) << log;
  // Searching again just behind the first hit finds any second mention of the file.
  EXPECT_EQ(log.find("deeper.xml", line + 1), std::string::npos) << "one line: " << log;
}

// A file 100,000 levels deep overflowed the stack inside TinyXML.
TEST(XmlFile, AFileAHundredThousandLevelsDeepIsRefused) {
  const std::string path = test::TempFolder() + "/deep.xml";
  test::WriteFile(path, test::DeeplyNestedXml("Scene", 100000));
  TiXmlDocument document;
  // The refusal has to come before TinyXML sees the text, because its parser recurses once per
  // level.
  EXPECT_FALSE(LoadXmlFile(document, path.c_str()));
  EXPECT_EQ(document.FirstChild(), nullptr);
}

TEST(XmlFile, LoadingDropsTheByteOrderMarkAndReadsCrLfAsLf) {
  const std::string path = test::TempFolder() + "/marked.xml";
  // The value holds a CR LF pair and a lone CR. Each becomes a single line feed, which gives
  // "a\nb\nc", and the three mark bytes before <Skin> must not disturb the parse.
  test::WriteFile(path, "\xEF\xBB\xBF<Skin>\r\n  <t val=\"a\r\nb\rc\"></t>\r\n</Skin>\r\n");
  TiXmlDocument document;
  ASSERT_TRUE(LoadXmlFile(document, path.c_str()));
  const TiXmlElement* skin = document.FirstChildElement("Skin");
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(skin->FirstChildElement("t"), nullptr);
  EXPECT_STREQ(skin->FirstChildElement("t")->Attribute("val"), "a\nb\nc");
}

TEST(XmlFile, AMissingOrMalformedFileIsNotLoaded) {
  const std::string path = test::TempFolder() + "/broken.xml";
  // The end tag </b> does not match the open <a>, so parsing fails although the nesting is
  // shallow.
  test::WriteFile(path, "<Skin><a></b></Skin>");
  TiXmlDocument broken;
  EXPECT_FALSE(LoadXmlFile(broken, path.c_str()));
  TiXmlDocument missing;
  EXPECT_FALSE(LoadXmlFile(missing, (test::TempFolder() + "/none.xml").c_str()));
}
