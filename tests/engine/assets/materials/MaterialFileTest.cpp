/*
 * Feeds small text files to EffectManager::ReadMaterialFile and checks the templates that land in
 * the manager's list, then goes the other way by saving an instance to a file or back into the
 * list. Read writes the text to the temp folder, lets the manager parse it and hands back the new
 * template. Tests that save first read a template, create an instance of it by name and change a
 * value, then compare the written text or the stored templates. The manager belongs to the
 * fixture, which gtest builds anew for each test, so template indices start at zero every time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "tests/support/TestSupport.h"

namespace {

struct MaterialFileTest : ::testing::Test {
  // Reads the text as a material file named `name` into the manager.
  const MaterialTemplate* Read(const std::string& text, const char* name = "Test",
                               unsigned char userFlag = 0) {
    // Reads under one name share a path on disk, but the manager still gains a further template
    // for each of them: the first test reads "Lit" three times and gets three.
    std::string path = test::TempFolder() + "/" + name + ".emt";
    test::WriteFile(path, text);
    // A skipped file shows only as a list that did not grow, so the size is taken before the call.
    // Without it, back() would hand out an older template, or be undefined on an empty list.
    size_t before = manager.templates.size();
    manager.ReadMaterialFile(path.c_str(), "Data\\Shaders\\EMD\\", name, userFlag);
    return manager.templates.size() > before ? &manager.templates.back() : nullptr;
  }
  EffectManager manager;
};

}  // namespace

TEST_F(MaterialFileTest, ReadsTheHeaderAndTheLightCountsOnlyWithSupportDL) {
  struct Case {
    const char* text;
    bool supportDL;
    int counts[4];
  };
  // The first two texts differ only in supportDL: with 0 the counts 2, 3, 4, 5 must read as 0,
  // with 1 they are kept. The third shows that section and key names ignore letter case, that
  // leading blanks, spaces around the equals sign and CRLF are accepted, that 7 counts as true and
  // that absent counts are 0.
  const Case cases[] = {
      {"[material]\ntechnique=Fx\nsupportDL=0\nNumDrPerPass=2\nNumPtPerPass=3\nNumDrInBooth=4\nNumPtInBooth="
       "5\n",
       false,
       {0, 0, 0, 0}},
      {"[material]\ntechnique=Fx\nsupportDL=1\nNumDrPerPass=2\nNumPtPerPass=3\nNumDrInBooth=4\nNumPtInBooth="
       "5\n",
       true,
       {2, 3, 4, 5}},
      {"  [MATERIAL]\r\n  Technique = Fx\r\n  supportdl = 7\r\n  NumDrPerPass = 1\r\n", true, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The flag 1 differs from the helper's default of 0, so the check below proves it is passed
    // through.
    const MaterialTemplate* read = Read(c.text, "Lit", 1);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->technique, "Fx");
    EXPECT_STREQ(read->name, "Lit");
    EXPECT_STREQ(read->folder, "Data\\Shaders\\EMD\\");
    EXPECT_EQ(read->userFlag, 1);
    EXPECT_EQ(read->values.supportDL, c.supportDL);
    EXPECT_EQ(read->values.NumDrPerPass, c.counts[0]);
    EXPECT_EQ(read->values.NumPtPerPass, c.counts[1]);
    EXPECT_EQ(read->values.NumDrInBooth, c.counts[2]);
    EXPECT_EQ(read->values.NumPtInBooth, c.counts[3]);
    // Compares addresses: a template no instance has taken over must point at its own values.
    // Copying a template into the list without setting this pointer again would leave it aimed at
    // the source.
    EXPECT_EQ(read->currentValues, &read->values);
    EXPECT_EQ(read->instanceCount, 0);
  }
}

TEST_F(MaterialFileTest, AFileWithoutTechniqueIsSkipped) {
  // Three ways to have no technique: the key is absent, its value is empty, or it stands in
  // another section.
  EXPECT_EQ(Read("[material]\nsupportDL=1\nnumparams=1\n"), nullptr);
  EXPECT_EQ(Read("[material]\ntechnique=\n"), nullptr);
  EXPECT_EQ(Read("[other]\ntechnique=Fx\n"), nullptr);
  EXPECT_TRUE(manager.templates.empty());
}

TEST_F(MaterialFileTest, ReadsEachParameterByItsType) {
  struct Case {
    const char* keys;
    const char* name;
    int type;
    int intValue;
    float floatValue;
    float rgba[4];
  };
  // Fields that do not belong to the type keep 0, or 1 for the colour channels. A colour is split
  // at percent signs: 0.5%0.25 sets r and g and leaves b and a at 1, while a fifth number is
  // ignored. The last name has 36 characters and is cut to 31.
  const Case cases[] = {
      {"name0=Count\ntype0=int\nvalue0=42\n", "Count", MaterialParam::TypeInt, 42, 0.0f, {1, 1, 1, 1}},
      {"name0=Power\ntype0=float\nvalue0=0.25\n", "Power", MaterialParam::TypeFloat, 0, 0.25f, {1, 1, 1, 1}},
      {"name0=Tint\ntype0=color\nvalue0=0.5%0.25\n",
       "Tint",
       MaterialParam::TypeColor,
       0,
       0.0f,
       {0.5f, 0.25f, 1, 1}},
      {"name0=Tint\ntype0=color\nvalue0=0.1%0.2%0.3%0.4%0.9\n",
       "Tint",
       MaterialParam::TypeColor,
       0,
       0.0f,
       {0.1f, 0.2f, 0.3f, 0.4f}},
      {"name0=Tint\ntype0=color\n", "Tint", MaterialParam::TypeColor, 0, 0.0f, {1, 1, 1, 1}},
      // Missing keys: a float called "float" of 1.0.
      {"", "float", MaterialParam::TypeFloat, 0, 1.0f, {1, 1, 1, 1}},
      {"name0=Power\n", "Power", MaterialParam::TypeFloat, 0, 1.0f, {1, 1, 1, 1}},
      // The type words are case-sensitive; any other word is applied never.
      {"name0=Power\ntype0=Float\nvalue0=3\n", "Power", MaterialParam::TypeUnknown, 0, 0.0f, {1, 1, 1, 1}},
      {"name0=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
       MaterialParam::TypeFloat,
       0,
       1.0f,
       {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // The count alone decides that slot 0 is filled, so even the case without any keys yields one
    // parameter, made of defaults.
    const MaterialTemplate* read = Read(std::string("[material]\ntechnique=Fx\nnumparams=1\n") + c.keys);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->values.numparams, 1);
    const MaterialParam& param = read->values.params[0];
    EXPECT_STREQ(param.name, c.name);
    EXPECT_EQ(param.type, c.type);
    EXPECT_EQ(param.intValue, c.intValue);
    EXPECT_FLOAT_EQ(param.floatValue, c.floatValue);
    EXPECT_FLOAT_EQ(param.r, c.rgba[0]);
    EXPECT_FLOAT_EQ(param.g, c.rgba[1]);
    EXPECT_FLOAT_EQ(param.b, c.rgba[2]);
    EXPECT_FLOAT_EQ(param.a, c.rgba[3]);
  }
}

TEST_F(MaterialFileTest, TheParameterCountIsKeptToTwenty) {
  struct Case {
    const char* count;
    int expected;
  };
  // The count is clamped to 0..20: 25 and the largest int become 20, and -3 becomes 0.
  const Case cases[] = {{"25", 20}, {"20", 20}, {"-3", 0}, {"2147483647", 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::string text = std::string("[material]\ntechnique=Fx\nnumparams=") + c.count + "\n";
    // Names run up to P24, so the text has more entries than may be kept. Types and values are
    // left out and take their defaults.
    for (int i = 0; i < 25; ++i) text += "name" + std::to_string(i) + "=P" + std::to_string(i) + "\n";
    const MaterialTemplate* read = Read(text);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->values.numparams, c.expected);
    // The last kept slot is P19 for a count of 20. A count of 0 has no last slot, and the index
    // would be -1.
    if (c.expected > 0) {
      EXPECT_STREQ(read->values.params[c.expected - 1].name, ("P" + std::to_string(c.expected - 1)).c_str());
    }
  }
}

TEST_F(MaterialFileTest, AnInstanceWritesTheFileItWasReadFrom) {
  const MaterialTemplate* read = Read(
      "[material]\ntechnique=Shiny\nsupportDL=1\nNumDrPerPass=2\nNumPtPerPass=3\nNumDrInBooth="
      "4\nNumPtInBooth=5\n"
      "numparams=3\nname0=Count\ntype0=int\nvalue0=-7\nname1=Power\ntype1=float\nvalue1=0.5\n"
      "name2=Color\ntype2=color\nvalue2=0.25%0.5%0.75%1\n",
      "Shiny");
  ASSERT_NE(read, nullptr);
  MaterialInstance* instance = manager.CreateMaterialInstance("Shiny");
  ASSERT_NE(instance, nullptr);
  // Changes the instance only, so the 2.000000 expected below shows that the file is written from
  // the instance and not from the template's 0.5.
  instance->SetFloat("Power", 2.0f);
  std::string path = test::TempFolder() + "/Saved.mtl";
  instance->SaveToFile(path.c_str());
  // The written form is fixed to the byte: two blanks of indent, CRLF, floats with six decimals
  // and colour channels joined by percent signs. The reader must accept all of it for the second
  // half of the test.
  EXPECT_EQ(
      test::ReadFile(path),
      "  [material]\r\n  technique = Shiny\r\n  supportDL = 1\r\n  NumDrPerPass = 2\r\n  NumPtPerPass = 3\r\n"
      "  NumDrInBooth = 4\r\n  NumPtInBooth = 5\r\n  numparams = 3\r\n"
      "  name0 = Count\r\n  type0 = int\r\n  value0 = -7\r\n"
      "  name1 = Power\r\n  type1 = float\r\n  value1 = 2.000000\r\n"
      "  name2 = Color\r\n  type2 = color\r\n  value2 = 0.250000%0.500000%0.750000%1.000000\r\n");

  // Calls the manager directly, since the saved file itself has to be parsed; Read would write a
  // text of its own first.
  manager.ReadMaterialFile(path.c_str(), "Data\\Shaders\\EMD\\", "Saved", 1);
  const MaterialValues& back = manager.templates.back().values;
  EXPECT_STREQ(manager.templates.back().technique, "Shiny");
  EXPECT_TRUE(back.supportDL);
  EXPECT_EQ(back.NumPtInBooth, 5);
  ASSERT_EQ(back.numparams, 3);
  EXPECT_EQ(back.params[0].intValue, -7);
  EXPECT_FLOAT_EQ(back.params[1].floatValue, 2.0f);
  EXPECT_FLOAT_EQ(back.params[2].b, 0.75f);
  instance->Release();
}

TEST_F(MaterialFileTest, WithoutSupportDLAllFourCountsAreWrittenAsZero) {
  // The text asks for 3 but has no supportDL, which counts as off, so the 3 must not reach the
  // saved file.
  ASSERT_NE(Read("[material]\ntechnique=Flat\nNumDrPerPass=3\n", "Flat"), nullptr);
  MaterialInstance* instance = manager.CreateMaterialInstance("Flat");
  ASSERT_NE(instance, nullptr);
  std::string path = test::TempFolder() + "/Flat.mtl";
  instance->SaveToFile(path.c_str());
  std::string text = test::ReadFile(path);
  // Each text ends in the carriage return, so the zero has to be the whole value and not merely
  // its first digit.
  for (const char* line : {"supportDL = 0\r", "NumDrPerPass = 0\r", "NumPtPerPass = 0\r",
                           "NumDrInBooth = 0\r", "NumPtInBooth = 0\r", "numparams = 0\r"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  instance->Release();
}

TEST_F(MaterialFileTest, SavingATemplateRefusesBuiltInNamesAndReplacesUserOnes) {
  // Flag 0 makes Stone built-in and flag 1 makes Mine a user template, which decides below whether
  // a save under the same name is refused or replaces.
  ASSERT_NE(Read("[material]\ntechnique=Fx\nnumparams=1\nname0=Power\nvalue0=0.5\n", "Stone", 0), nullptr);
  ASSERT_NE(Read("[material]\ntechnique=Other\nnumparams=1\nname0=Power\nvalue0=0.1\n", "Mine", 1), nullptr);
  MaterialInstance* instance = manager.CreateMaterialInstance("Stone");
  ASSERT_NE(instance, nullptr);
  instance->SetFloat("Power", 0.75f);

  // Saving matches names without regard to letter case, so STONE meets the built-in Stone. The
  // results are 2 for refused, 1 for replaced, 0 for added and -1 for a null instance.
  EXPECT_EQ(manager.SaveMaterialTemplate(instance, "STONE"), 2);
  EXPECT_FLOAT_EQ(manager.templates[0].values.params[0].floatValue, 0.5f) << "a built-in template stays";

  // Replacement happens in place: the list stays at two, and slot 1 takes the new spelling, the
  // instance's technique Fx instead of Other, and its Power of 0.75.
  EXPECT_EQ(manager.SaveMaterialTemplate(instance, "mine"), 1);
  ASSERT_EQ(manager.templates.size(), 2u);
  EXPECT_STREQ(manager.templates[1].name, "mine");
  EXPECT_STREQ(manager.templates[1].technique, "Fx");
  EXPECT_FLOAT_EQ(manager.templates[1].values.params[0].floatValue, 0.75f);

  EXPECT_EQ(manager.SaveMaterialTemplate(instance, "Fresh"), 0);
  ASSERT_EQ(manager.templates.size(), 3u);
  const MaterialTemplate& fresh = manager.templates[2];
  EXPECT_STREQ(fresh.name, "Fresh");
  EXPECT_STREQ(fresh.technique, "Fx");
  EXPECT_STREQ(fresh.folder, "Data\\Shaders\\EMD\\");
  EXPECT_EQ(fresh.userFlag, 1);
  // The new template must use its own values, not those of the instance or template it was made
  // from.
  EXPECT_EQ(fresh.currentValues, &fresh.values);
  EXPECT_FLOAT_EQ(fresh.values.params[0].floatValue, 0.75f);

  EXPECT_EQ(manager.SaveMaterialTemplate(nullptr, "Other"), -1);
  EXPECT_EQ(manager.templates.size(), 3u);
  instance->Release();
}
