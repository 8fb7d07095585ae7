/*
 * Checks the compiled form of an effect by writing a description to bytes, harming either the
 * bytes or the description, and reading it back. Tests start from the example source compiled by
 * EffectSource. Reading has to refuse harm on two levels, a broken byte layout and well-formed
 * bytes whose content breaks the effect rules, and give the matching reason.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/d3d9/D3DTypes.h"
#include "platform/d3dx9/EffectBinary.h"
#include "platform/d3dx9/EffectSource.h"
#include "tests/platform/d3dx9/effects/EffectExample.h"

namespace {

// Uses EXPECT rather than ASSERT, because ASSERT cannot stand in a function that returns a value.
EffectDescription Example() {
  EffectDescription effect;
  std::string errors;
  EXPECT_TRUE(EffectSource::Compile(test::ExampleEffect(), "Example.fx", &effect, &errors)) << errors;
  return effect;
}

bool Read(const std::string& bytes, EffectDescription* effect, std::string* errors) {
  return EffectBinary::Read(bytes.data(), bytes.size(), effect, errors);
}

TEST(EffectBinaryTest, RoundTripGivesTheSameDescription) {
  EffectDescription effect = Example();
  std::string bytes = EffectBinary::Write(effect);
  EXPECT_EQ(bytes.compare(0, 4, "TFXO"), 0);
  EffectDescription read;
  std::string errors;
  ASSERT_TRUE(Read(bytes, &read, &errors)) << errors;
  EXPECT_TRUE(read == effect);
  // Writing the result again must give identical bytes, a check that does not depend on the
  // description's own operator==.
  EXPECT_EQ(EffectBinary::Write(read), bytes);
}

TEST(EffectBinaryTest, EveryShortenedFileIsRefused) {
  std::string bytes = EffectBinary::Write(Example());
  // Tries each length from 0 up to one byte short of the whole file. A refusal must come with a
  // message and must leave no techniques behind in the output.
  for (size_t size = 0; size < bytes.size(); size++) {
    EffectDescription read;
    std::string errors;
    EXPECT_FALSE(Read(bytes.substr(0, size), &read, &errors)) << size;
    EXPECT_FALSE(errors.empty()) << size;
    EXPECT_TRUE(read.techniques.empty()) << size;
  }
}

TEST(EffectBinaryTest, DamagedFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<void(std::string*)> damage;
    const char* problem;
  };
  // Numbers are stored low byte first: magic at 0, version at 4, name length at 8, the 10 bytes of
  // "Example.fx" at 12, parameter count at 22. Offsets 11 and 25 are thus the high bytes of the
  // two counts, and 0x7F there claims over two billion entries, which must end as "cut short".
  const Case cases[] = {
      {"magic", [](std::string* b) { (*b)[0] = 'X'; }, "not a compiled effect"},
      {"version", [](std::string* b) { (*b)[4] = 3; }, "compiled effect of version 3"},
      {"trailing byte", [](std::string* b) { b->push_back('\0'); }, "bytes after its end"},
      {"huge name length", [](std::string* b) { (*b)[11] = '\x7F'; }, "cut short"},
      {"huge parameter count", [](std::string* b) { (*b)[8 + 4 + 10 + 3] = '\x7F'; }, "cut short"},
  };
  for (const Case& c : cases) {
    std::string bytes = EffectBinary::Write(Example());
    c.damage(&bytes);
    EffectDescription read;
    std::string errors;
    EXPECT_FALSE(Read(bytes, &read, &errors)) << c.what;
    EXPECT_NE(errors.find(c.problem), std::string::npos) << c.what << ": " << errors;
  }
}

TEST(EffectBinaryTest, DescriptionsThatFailTheCheckerAreRefused) {
  struct Case {
    const char* what;
    std::function<void(EffectDescription*)> damage;
    const char* problem;
  };
  const Case cases[] = {
      {"shader index", [](EffectDescription* e) { e->techniques[0].passes[0].vertexShader = 9; },
       "sets no VertexShader"},
      {"shader stage", [](EffectDescription* e) { e->techniques[0].passes[0].pixelShader = 0; },
       "uses 'LitVS' as its PixelShader"},
      {"state", [](EffectDescription* e) { e->techniques[0].passes[0].states[0].state = 3; },
       "render state 3 cannot be set"},
      {"state value", [](EffectDescription* e) { e->techniques[0].passes[0].states[1].value = 7; },
       "bad value for CULLMODE"},
      {"stage", [](EffectDescription* e) { e->samplers[0].stage = 8; }, "stages are 0 to 7"},
      {"sampler state", [](EffectDescription* e) { e->samplers[0].states[0].state = 99; },
       "sampler state 99 cannot be set"},
      {"sampler state value", [](EffectDescription* e) { e->samplers[0].states[1].value = 9; },
       "bad value for ADDRESSU"},
      {"sampler state twice",
       [](EffectDescription* e) { e->samplers[0].states[1].state = D3DSAMP_MINFILTER; },
       "MINFILTER is set twice in sampler 'DiffuseMap'"},
      {"type", [](EffectDescription* e) { e->parameters[0].type = static_cast<EffectParameterType>(99); },
       "unknown type"},
      {"default size", [](EffectDescription* e) { e->parameters[3].defaultValue.pop_back(); },
       "does not fit its type"},
      {"name", [](EffectDescription* e) { e->parameters[0].name = "a b"; }, "'a b' is not a valid"},
      {"no technique", [](EffectDescription* e) { e->techniques.clear(); }, "no technique"},
  };
  // The harm is done before Write, which stores the description as it is, so the byte layout stays
  // intact and the refusal comes from the checks on content. Each message must also name the
  // source file, which shows that the name travels inside the compiled bytes.
  for (const Case& c : cases) {
    EffectDescription effect = Example();
    c.damage(&effect);
    EffectDescription read;
    std::string errors;
    EXPECT_FALSE(Read(EffectBinary::Write(effect), &read, &errors)) << c.what;
    EXPECT_NE(errors.find(c.problem), std::string::npos) << c.what << ": " << errors;
    EXPECT_NE(errors.find("Example.fx("), std::string::npos) << c.what << ": " << errors;
  }
}

}  // namespace
