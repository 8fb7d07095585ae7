/*
 * Checks how material instances relate to their template: creation copies the template's values,
 * setters and getters work on that copy, and release drops the link again. The fixture reads the
 * three-parameter template Stone before each test, so it is manager.templates[0] throughout. Two
 * helpers carry an instance's values to XML and back through a file and TinyXML, so that a block
 * written by one instance can be read by another. The remaining tests cover copying between
 * instances, the template's pointer to the current values, stable template addresses, widget ids
 * and instances without a template.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/files/TextFileWriter.h"
#include "tests/support/TestSupport.h"

namespace {

const char kStone[] =
    "[material]\ntechnique=Fx\nnumparams=3\nname0=Count\ntype0=int\nvalue0=3\n"
    "name1=Power\ntype1=float\nvalue1=0.5\nname2=Color\ntype2=color\nvalue2=0.1%0.2%0.3%0.4\n";

struct MaterialInstanceTest : ::testing::Test {
  void SetUp() override { AddTemplate("Stone", kStone); }

  // One file name serves all templates, because each file is parsed before the next is written and
  // the template's name comes from the argument. The text must have a technique: a skipped file
  // adds nothing, and back() would then be an earlier template.
  MaterialTemplate& AddTemplate(const char* name, const char* text) {
    std::string path = test::TempFolder() + "/template.emt";
    test::WriteFile(path, text);
    manager.ReadMaterialFile(path.c_str(), "Data\\Shaders\\EMD\\", name, 0);
    return manager.templates.back();
  }

  // The instance's "Material" block inside a node material element, parsed.
  std::string WriteBlock(const MaterialInstance& instance) {
    std::string path = test::TempFolder() + "/block.xml";
    TextFileWriter writer;
    EXPECT_TRUE(writer.Open(path.c_str()));
    // WriteXml writes only the inner Material element. The lower-case element around it is
    // supplied here, and ReadBlock needs it, as TinyXML finds elements by exact case.
    writer.WriteIndented(4, "<material>\n");
    instance.WriteXml(writer);
    writer.WriteIndented(4, "</material>\n");
    // Closed before the file is read back, so that all of the text has reached it.
    writer.Close();
    return test::ReadFile(path);
  }

  // A failed ASSERT leaves only this helper. The calling test is marked as failed but goes on,
  // with the instance as it was.
  void ReadBlock(const std::string& xml, MaterialInstance* instance) {
    TiXmlDocument document;
    document.Parse(xml.c_str());
    ASSERT_FALSE(document.Error()) << document.ErrorDesc();
    instance->ReadXml(document.FirstChildElement("material"));
  }

  EffectManager manager;
};

}  // namespace

TEST_F(MaterialInstanceTest, InstancesCopyTheValuesOfTheTemplateNamedExactly) {
  // Creating an instance needs the exact letter case, unlike saving a template, where case is
  // ignored.
  EXPECT_EQ(manager.CreateMaterialInstance("stone"), nullptr);
  EXPECT_EQ(manager.CreateMaterialInstance("Missing"), nullptr);
  MaterialInstance* instance = manager.CreateMaterialInstance("Stone");
  ASSERT_NE(instance, nullptr);
  MaterialTemplate& stone = manager.templates[0];
  EXPECT_EQ(instance->materialTemplate, &stone);
  // Creation raises the template's count and the release at the end brings it back to 0.
  EXPECT_EQ(stone.instanceCount, 1);
  EXPECT_STREQ(instance->GetEffectName(), "Fx");
  EXPECT_STREQ(instance->GetTemplateName(), "Stone");
  instance->SetFloat("Power", 9.0f);
  EXPECT_FLOAT_EQ(stone.values.params[1].floatValue, 0.5f) << "the template keeps its defaults";
  instance->Release();
  EXPECT_EQ(stone.instanceCount, 0);
}

TEST_F(MaterialInstanceTest, ValuesByNameCountOnlyForTheirOwnType) {
  MaterialInstance* instance = manager.CreateMaterialInstance("Stone");
  ASSERT_NE(instance, nullptr);
  instance->SetInt("Count", 8);
  instance->SetInt("Power", 8);
  instance->SetFloat("Power", 0.75f);
  instance->SetColor("Color", Color4(0.5f, 0.6f, 0.7f, 0.8f));
  // Color is not a float, so this call must change nothing; the last check finds its floatValue
  // still at 0.
  instance->SetFloat("Color", 5.0f);
  int count = -1;
  float power = -1.0f;
  // Shared by two lookups that must fail: a float read of the int Count, and the name power in the
  // wrong case. The -1 survives only if neither of them writes.
  float wrong = -1.0f;
  Color4 color(0, 0, 0, 0);
  instance->GetInt("Count", &count);
  instance->GetFloat("Power", &power);
  instance->GetFloat("Count", &wrong);
  instance->GetFloat("power", &wrong);
  instance->GetColor("Color", &color);
  EXPECT_EQ(count, 8);
  EXPECT_FLOAT_EQ(power, 0.75f);
  EXPECT_FLOAT_EQ(wrong, -1.0f) << "another type or letter case leaves the output alone";
  EXPECT_FLOAT_EQ(color.r, 0.5f);
  EXPECT_FLOAT_EQ(color.a, 0.8f);
  EXPECT_FLOAT_EQ(instance->values.params[2].floatValue, 0.0f);
  instance->Release();
}

TEST_F(MaterialInstanceTest, TheMaterialBlockRoundTrips) {
  MaterialInstance* written = manager.CreateMaterialInstance("Stone");
  ASSERT_NE(written, nullptr);
  // Short decimals are used, and 0.125, 0.25 and 0.75 are exact as floats, so the trip through
  // text costs no precision.
  written->SetInt("Count", -4);
  written->SetFloat("Power", 0.125f);
  written->SetColor("Color", Color4(0.5f, 0.25f, 0.75f, 1.0f));
  std::string xml = WriteBlock(*written);
  // Pins the layout as well as the values: num_params closes on its own line, while Type has a
  // line break before its closing tag.
  EXPECT_NE(xml.find("          <Material>\r\n            <num_params val=\"3\"></num_params>\r\n"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("              <Type val=\"float\">\r\n</Type>\r\n"), std::string::npos) << xml;

  // Blank has no numparams and so starts without parameters. The count, names and types found
  // after the read can only come from the block.
  AddTemplate("Blank", "[material]\ntechnique=Fx\n");
  MaterialInstance* read = manager.CreateMaterialInstance("Blank");
  ASSERT_NE(read, nullptr);
  ReadBlock(xml, read);
  ASSERT_EQ(read->values.numparams, 3) << "the block's names and count replace the template's";
  int count = 0;
  float power = 0.0f;
  Color4 color;
  read->GetInt("Count", &count);
  read->GetFloat("Power", &power);
  read->GetColor("Color", &color);
  EXPECT_EQ(count, -4);
  EXPECT_FLOAT_EQ(power, 0.125f);
  EXPECT_FLOAT_EQ(color.g, 0.25f);
  EXPECT_FLOAT_EQ(color.b, 0.75f);
  written->Release();
  read->Release();
}

TEST_F(MaterialInstanceTest, BlockTypesIgnoreLetterCaseAndUnknownTypesKeepTheSlot) {
  MaterialInstance* instance = manager.CreateMaterialInstance("Stone");
  ASSERT_NE(instance, nullptr);
  // Params fill the slots by position, over what Stone had there. Slot 0 was the int Count and
  // becomes the float Gloss of 2.5. Slot 1 takes the name Odd, but as texture is no known type it
  // stays a float of 0.5 and the int 9 is ignored. Slot 2 gets only R, so its g keeps Stone's 0.2.
  ReadBlock(
      "<material><Material><num_params val=\"3\"></num_params>"
      "<param><Name val=\"Gloss\"></Name><Type val=\"FLOAT\"></Type><float val=\"2.5\"></float></param>"
      "<param><Name val=\"Odd\"></Name><Type val=\"texture\"></Type><int val=\"9\"></int></param>"
      "<param><Name val=\"Tint\"></Name><Type val=\"Color\"></Type><R val=\"0.5\"></R></param>"
      "</Material></material>",
      instance);
  const MaterialValues& values = instance->values;
  EXPECT_STREQ(values.params[0].name, "Gloss");
  EXPECT_EQ(values.params[0].type, MaterialParam::TypeFloat);
  EXPECT_FLOAT_EQ(values.params[0].floatValue, 2.5f);
  EXPECT_STREQ(values.params[1].name, "Odd");
  EXPECT_EQ(values.params[1].type, MaterialParam::TypeFloat) << "type and value of the slot stay";
  EXPECT_FLOAT_EQ(values.params[1].floatValue, 0.5f);
  EXPECT_EQ(values.params[2].type, MaterialParam::TypeColor);
  EXPECT_FLOAT_EQ(values.params[2].r, 0.5f);
  EXPECT_FLOAT_EQ(values.params[2].g, 0.2f);
  instance->Release();
}

TEST_F(MaterialInstanceTest, ABlockWithMoreThanTwentyParamsFillsTwentySlots) {
  MaterialInstance* instance = manager.CreateMaterialInstance("Stone");
  ASSERT_NE(instance, nullptr);
  // The stated count and the number of elements are both 30, so the reader has to limit the count
  // it stores as well as the slots it fills.
  std::string xml = "<material><Material><num_params val=\"30\"></num_params>";
  for (int i = 0; i < 30; ++i) {
    xml += "<param><Name val=\"P" + std::to_string(i) + "\"></Name><Type val=\"int\"></Type><int val=\"" +
           std::to_string(i) + "\"></int></param>";
  }
  ReadBlock(xml + "</Material></material>", instance);
  EXPECT_EQ(instance->values.numparams, 20);
  EXPECT_STREQ(instance->values.params[19].name, "P19");
  EXPECT_EQ(instance->values.params[19].intValue, 19);
  EXPECT_NE(WriteBlock(*instance).find("P19"), std::string::npos);
  // Writing follows the stored count of 20, so the block ends with P19.
  EXPECT_EQ(WriteBlock(*instance).find("P20"), std::string::npos);
  ReadBlock("<material></material>", instance);
  EXPECT_EQ(instance->values.numparams, 20) << "no block changes nothing";
  instance->Release();
}

TEST_F(MaterialInstanceTest, CopyingValuesNeedsTheSameTemplateNameAndGoesIndexByIndex) {
  // All three templates hold the same parameters, so only the names decide: STONE equals Stone
  // apart from letter case and takes the values, Wood does not and keeps its Count of 3.
  AddTemplate("STONE", kStone);
  AddTemplate("Wood", kStone);
  MaterialInstance* source = manager.CreateMaterialInstance("Stone");
  MaterialInstance* sameName = manager.CreateMaterialInstance("STONE");
  MaterialInstance* otherName = manager.CreateMaterialInstance("Wood");
  ASSERT_TRUE(source && sameName && otherName);
  source->SetInt("Count", 11);
  source->SetColor("Color", Color4(0.9f, 0.8f, 0.7f, 0.6f));
  // Separates the two possible rules: a copy by name would miss the renamed slot and leave 3, a
  // copy by index brings 11.
  snprintf(sameName->values.params[0].name, MaterialParam::NameSize, "Renamed");
  sameName->CopyValuesFrom(*source);
  otherName->CopyValuesFrom(*source);
  EXPECT_EQ(sameName->values.params[0].intValue, 11) << "by index, not by name";
  EXPECT_FLOAT_EQ(sameName->values.params[2].r, 0.9f);
  EXPECT_EQ(otherName->values.params[0].intValue, 3);
  source->Release();
  sameName->Release();
  otherName->Release();
}

TEST_F(MaterialInstanceTest, AReleasedInstanceIsNoLongerTheTemplatesCurrentValues) {
  MaterialTemplate& stone = manager.templates[0];
  MaterialInstance* first = manager.CreateMaterialInstance("Stone");
  MaterialInstance* second = manager.CreateMaterialInstance("Stone");
  ASSERT_TRUE(first && second);
  // Points the template's currentValues into the instance itself. Releasing that instance must
  // therefore point it back at the template's own values, or it would go on aiming at an instance
  // that is gone.
  first->MakeCurrent();
  EXPECT_EQ(stone.currentValues, &first->values);
  second->Release();
  EXPECT_EQ(stone.currentValues, &first->values) << "another instance's release leaves it";
  first->Release();
  EXPECT_EQ(stone.currentValues, &stone.values);
  stone.NameRollout();
  EXPECT_EQ(stone.instanceCount, 0);
}

TEST_F(MaterialInstanceTest, TemplatesKeepTheirAddressesWhileMoreAreAdded) {
  MaterialInstance* instance = manager.CreateMaterialInstance("Stone");
  ASSERT_NE(instance, nullptr);
  const MaterialTemplate* stone = &manager.templates[0];
  // Instances hold a plain pointer to their template, so the list must not move its elements as it
  // grows; a std::vector would on reallocation. The 500 saves use new names, so each returns 0,
  // and with Stone there are 501 templates.
  for (int i = 0; i < 500; ++i) {
    ASSERT_EQ(manager.SaveMaterialTemplate(instance, ("User" + std::to_string(i)).c_str()), 0);
  }
  EXPECT_EQ(manager.templates.size(), 501u);
  EXPECT_EQ(&manager.templates[0], stone);
  EXPECT_EQ(instance->materialTemplate, stone);
  EXPECT_STREQ(instance->GetTemplateName(), "Stone");
  // Goes through the pointer the instance has held since before the growth and must still reach
  // the template in the list.
  instance->MakeCurrent();
  EXPECT_EQ(stone->currentValues, &instance->values);
  instance->Release();
}

TEST_F(MaterialInstanceTest, RolloutIdsHoldTheLongestTemplateName) {
  // NameSize includes the terminating zero, so this is the longest name that is kept whole.
  std::string longName(MaterialTemplate::NameSize - 1, 'n');
  MaterialTemplate& wide = AddTemplate(longName.c_str(), kStone);
  ASSERT_STREQ(wide.name, longName.c_str());
  wide.NameRollout();
  EXPECT_EQ(std::string(wide.rolloutId), "rolloutmtl_" + longName);
  // A widget id is a prefix, the rollout id and a number, which is 1 for params[0] and 5 for
  // params[2], matching 2 x index + 1. The fixed text adds 29 characters to the template name, and
  // the buffer must hold these, the number and the terminator.
  EXPECT_EQ(std::string(wide.values.params[2].widgetId), "rolloutmtl_widget_rolloutmtl_" + longName + "5");
  manager.templates[0].NameRollout();
  EXPECT_STREQ(manager.templates[0].values.params[0].widgetId, "rolloutmtl_widget_rolloutmtl_Stone1");
}

TEST_F(MaterialInstanceTest, AnInstanceWithoutTemplateDoesNothing) {
  // A null template is allowed: names come back as empty strings rather than null, Apply simply
  // returns and MakeCurrent reports false.
  MaterialInstance* orphan = new MaterialInstance(nullptr);
  EXPECT_STREQ(orphan->GetEffectName(), "");
  EXPECT_STREQ(orphan->GetTemplateName(), "");
  orphan->Apply();
  EXPECT_FALSE(orphan->MakeCurrent());
  MaterialInstance* other = manager.CreateMaterialInstance("Stone");
  // Copying is tried with the missing template on either side. Neither call may follow the null
  // pointer, and the other instance keeps its Count of 3.
  orphan->CopyValuesFrom(*other);
  other->CopyValuesFrom(*orphan);
  EXPECT_EQ(other->values.params[0].intValue, 3);
  other->Release();
  orphan->Release();
}
