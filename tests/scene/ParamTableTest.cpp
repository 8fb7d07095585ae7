/*
 * Checks how a ParamTable links declared rows to the fields of an owner and carries them to and
 * from XML. The order of calls matters: DeclareOnce makes the rows, SetOwner names the object,
 * BindAll points the rows at its fields, and after that Write and Read work through those
 * pointers. Rows are matched to fields by position, so declaration and binding must run in the
 * same order.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "engine/files/TextFileWriter.h"
#include "scene/ParamTable.h"
#include "tests/support/scene/TestTypes.h"
#include "tests/support/TestSupport.h"

namespace {

class LampTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFloat, "power", "Main");
    AddParam(ParamFile, "texture", "Main");
    AddParam(ParamColor, "color", "Main");
    AddParam(ParamInt, "count", "Main");
    AddParam(ParamBool, "flag", "Main");
    // This sixth row is bound to lamp->extra, but its kind has no text form, so it counts in
    // RowCount and is absent from the written text.
    AddParam(5, "reserved", "Main");
  }
  void Bind(int& counter) override {
    test::TestLamp* lamp = static_cast<test::TestLamp*>(GetOwner());
    BindNext(counter, &lamp->power);
    // One call binds four rows, texture, color, count and flag, and moves the counter past them,
    // so the next BindNext lands on the sixth row.
    BindTextureGroup(counter, &lamp->texture, lamp->color, &lamp->count, &lamp->flag);
    BindNext(counter, &lamp->extra);
  }
};

std::string WriteRows(ParamTable& table) {
  std::string path = test::TempFolder() + "/rows.txt";
  TextFileWriter writer;
  EXPECT_TRUE(writer.Open(path.c_str()));
  // The depth of 1 gives the two leading spaces on each expected line.
  table.Write(writer, 1);
  writer.Close();
  return test::ReadFile(path);
}

TEST(ParamTable, WritesEveryKindInDeclarationOrder) {
  LampTable table;
  table.DeclareOnce();
  // A second DeclareOnce must add nothing, or there would be twelve rows.
  table.DeclareOnce();
  ASSERT_EQ(table.RowCount(), 6);
  test::TestLamp lamp;
  lamp.power = 0.25f;
  snprintf(lamp.texture.fileName, sizeof lamp.texture.fileName, "sun.png");
  snprintf(lamp.texture.folder, sizeof lamp.texture.folder, "\\Data\\Images\\");
  lamp.count = 3;
  lamp.flag = true;
  table.SetOwner(&lamp);
  table.BindAll();
  EXPECT_EQ(WriteRows(table),
            "  <power val=\"0.250000\"></power>\r\n"
            "  <texture_filname val=\"sun.png\"></texture_filname>\r\n"
            "  <texture_path val=\"\\Data\\Images\\\"></texture_path>\r\n"
            "  <color_R val=\"1.000000\"></color_R>\r\n"
            "  <color_G val=\"1.000000\"></color_G>\r\n"
            "  <color_B val=\"1.000000\"></color_B>\r\n"
            "  <color_A val=\"1.000000\"></color_A>\r\n"
            "  <count val=\"3\"></count>\r\n"
            "  <flag val=\"1\"></flag>\r\n");
}

// Each element is read on its own: color_G alone changes one channel, and a texture name without a
// path keeps the old folder. The 600-character name is cut to 255 characters, and a flag of 2
// reads as true.
TEST(ParamTable, ReadKeepsMissingValuesAndCutsLongTexts) {
  LampTable table;
  table.DeclareOnce();
  test::TestLamp lamp;
  lamp.power = 9;
  lamp.count = 4;
  snprintf(lamp.texture.folder, sizeof lamp.texture.folder, "kept");
  table.SetOwner(&lamp);
  table.BindAll();
  std::string longName(600, 'f');
  TiXmlDocument document;
  document.Parse(("<Properties><texture_filname val=\"" + longName +
                  "\"/><color_G val=\"0.5\"/><flag val=\"2\"/></Properties>")
                     .c_str());
  table.Read(document.RootElement());
  EXPECT_FLOAT_EQ(lamp.power, 9);
  EXPECT_EQ(lamp.count, 4);
  EXPECT_EQ(std::string(lamp.texture.fileName), std::string(255, 'f'));
  EXPECT_STREQ(lamp.texture.folder, "kept");
  EXPECT_FLOAT_EQ(lamp.color[0], 1);
  EXPECT_FLOAT_EQ(lamp.color[1], 0.5f);
  EXPECT_TRUE(lamp.flag);
}

TEST(ParamTable, WithoutAnOwnerNothingIsReadOrWritten) {
  LampTable table;
  table.DeclareOnce();
  test::TestLamp lamp;
  table.SetOwner(&lamp);
  table.BindAll();
  table.SetOwner(nullptr);
  // Binding again without an owner has to drop the old field pointers; otherwise the read below
  // would still put 8 into the lamp.
  table.BindAll();
  EXPECT_EQ(WriteRows(table), "");
  TiXmlDocument document;
  document.Parse("<Properties><count val=\"8\"/></Properties>");
  table.Read(document.RootElement());
  EXPECT_EQ(lamp.count, 0);
}

}  // namespace
