/*
 * Compiles effect sources held in strings and compares the resulting description, or the error
 * text, with what the source says. One group of tests reads the shared example and checks
 * parameters, samplers, shaders and passes by their position in the description. The other tests
 * build small sources, many of them around one valid pass, so that a fault falls on a line known
 * beforehand. Line numbers count from 1 within each string, which makes the line breaks in these
 * sources part of the expectations.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "platform/d3d9/D3DTypes.h"
#include "platform/d3dx9/EffectSource.h"
#include "tests/platform/d3dx9/effects/EffectExample.h"

namespace {

// Default and state values are kept as raw 32-bit words, so a float is compared through its bit
// pattern: 0.5f gives 0x3F000000. Copying the bytes avoids reading a float through a pointer of
// another type.
uint32_t Bits(float value) {
  uint32_t bits;
  memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Uses EXPECT because a fatal assertion can't stand in a function that returns a value. After a
// failed compile the caller still gets an effect, so the tests assert the sizes they rely on
// before indexing.
EffectDescription CompileExample() {
  EffectDescription effect;
  std::string errors;
  EXPECT_TRUE(EffectSource::Compile(test::ExampleEffect(), "Example.fx", &effect, &errors)) << errors;
  return effect;
}

// Entries are reached by their order in the source, from matWorldViewProj at 0 to tDiffuse at 7.
TEST(EffectSourceTest, ParametersKeepTypesSemanticsDefaultsAndAnnotations) {
  EffectDescription effect = CompileExample();
  ASSERT_EQ(effect.parameters.size(), 8u);
  const EffectParameter& bones = effect.parameters[1];
  EXPECT_EQ(bones.name, "Bones");
  EXPECT_EQ(bones.type, EffectParameterType::Float4x4);
  EXPECT_EQ(bones.elements, 18u);
  EXPECT_EQ(bones.semantic, "BONES");
  EXPECT_EQ(bones.line, 3);
  // A parameter without a default holds no words at all, which tells it apart from one whose
  // default is zero.
  EXPECT_TRUE(bones.defaultValue.empty());

  const EffectParameter& diffuse = effect.parameters[3];
  // The source writes the first and last values as the whole number 1, yet they are stored as the
  // float 1.0, because the declared type decides the encoding.
  EXPECT_EQ(diffuse.defaultValue, (std::vector<uint32_t>{Bits(1), Bits(0.5f), Bits(0.25f), Bits(1)}));
  ASSERT_EQ(diffuse.annotations.size(), 1u);
  EXPECT_EQ(diffuse.annotations[0].type, EffectAnnotationType::String);
  EXPECT_EQ(diffuse.annotations[0].text, "Diffuse");

  const EffectParameter& power = effect.parameters[4];
  // The source writes 16.0f, so the number reader has to accept the suffix.
  EXPECT_EQ(power.defaultValue, std::vector<uint32_t>{Bits(16)});
  ASSERT_EQ(power.annotations.size(), 4u);
  // UIMin is written as 1 but declared float, so the annotation takes its type from the
  // declaration and not from the look of the number.
  EXPECT_EQ(power.annotations[1].type, EffectAnnotationType::Float);
  EXPECT_EQ(power.annotations[2].number, -3);
  EXPECT_EQ(power.annotations[3].type, EffectAnnotationType::Bool);
  // A bool annotation carries its value in the same number field as an int, with true as 1.
  EXPECT_EQ(power.annotations[3].number, 1);

  EXPECT_EQ(effect.parameters[5].defaultValue, std::vector<uint32_t>{1});
  // A negative int is stored in two's complement: -7 becomes 0xFFFFFFF9.
  EXPECT_EQ(effect.parameters[6].defaultValue, std::vector<uint32_t>{static_cast<uint32_t>(-7)});
  EXPECT_EQ(effect.parameters[7].type, EffectParameterType::Texture);
}

// A sampler's stage is the number after its colon, so the second sampler sits on stage 7 and not
// 1. A shader's stage comes from the keyword that opens it.
TEST(EffectSourceTest, SamplersAndShadersKeepStagesAndBodies) {
  EffectDescription effect = CompileExample();
  ASSERT_EQ(effect.samplers.size(), 2u);
  EXPECT_EQ(effect.samplers[0].stage, 0u);
  EXPECT_EQ(effect.samplers[1].type, EffectSamplerType::Cube);
  EXPECT_EQ(effect.samplers[1].stage, 7u);
  ASSERT_EQ(effect.shaders.size(), 2u);
  EXPECT_EQ(effect.shaders[0].stage, EffectShaderStage::Vertex);
  EXPECT_EQ(effect.shaders[0].line, 13);
  // The body is kept character for character between the opening and closing marks, including the
  // line break right after the opener. Trimming it would also shift line numbers counted inside
  // the body.
  EXPECT_EQ(
      effect.shaders[0].source,
      "\n  in vec4 position;\n  void main() { gl_Position = position * Bones[0] * matWorldViewProj; }\n");
  EXPECT_EQ(effect.shaders[1].stage, EffectShaderStage::Pixel);
}

// The source mixes the spellings that have to be accepted: state names in other letter case
// (mipfilter, ADDRESSW), values with their Direct3D prefix (D3DTEXF_ANISOTROPIC) and without it
// (LINEAR), and values in lower or mixed case (none, MirrorOnce).
TEST(EffectSourceTest, SamplerStatesMapNamesToDeviceValues) {
  const char* source =
      "sampler S : 3 = sampler_state {\n"
      "  MinFilter = LINEAR; MagFilter = D3DTEXF_ANISOTROPIC; mipfilter = none;\n"
      "  AddressU = CLAMP; AddressV = D3DTADDRESS_BORDER; ADDRESSW = MirrorOnce;\n"
      "  BorderColor = 0xFF102030; MipMapLODBias = -0.5; MaxMipLevel = 2; MaxAnisotropy = 8;\n"
      "};\n"
      "vertexshader V %{ void main() {} %}\n"
      "pixelshader P %{ out vec4 c; void main() { c = texture(S, vec2(0.0)); } %}\n"
      "technique T { pass P0 { VertexShader = V; PixelShader = P; } }\n";
  EffectDescription effect;
  std::string errors;
  ASSERT_TRUE(EffectSource::Compile(source, "States.fx", &effect, &errors)) << errors;
  ASSERT_EQ(effect.samplers.size(), 1u);
  EXPECT_EQ(effect.samplers[0].stage, 3u);
  struct Case {
    uint32_t state;
    uint32_t value;
    // Line of the assignment within the source string. Several assignments share one line, so the
    // first three cases all expect 2.
    int line;
  };
  // Listed in source order, since the loop below pairs the two lists by index. MipMapLODBias is a
  // float state and is expected as the bits of -0.5f, 0xBF000000, while MaxMipLevel and
  // MaxAnisotropy stay plain integers.
  const Case cases[] = {
      {D3DSAMP_MINFILTER, D3DTEXF_LINEAR, 2},
      {D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC, 2},
      {D3DSAMP_MIPFILTER, D3DTEXF_NONE, 2},
      {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP, 3},
      {D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER, 3},
      {D3DSAMP_ADDRESSW, D3DTADDRESS_MIRRORONCE, 3},
      {D3DSAMP_BORDERCOLOR, 0xFF102030u, 4},
      {D3DSAMP_MIPMAPLODBIAS, Bits(-0.5f), 4},
      {D3DSAMP_MAXMIPLEVEL, 2, 4},
      {D3DSAMP_MAXANISOTROPY, 8, 4},
  };
  const std::vector<EffectStateAssignment>& states = effect.samplers[0].states;
  // Fatal, because the loop indexes the cases by the number of states found.
  ASSERT_EQ(states.size(), std::size(cases));
  for (size_t i = 0; i < states.size(); ++i) {
    EXPECT_EQ(states[i].state, cases[i].state) << i;
    EXPECT_EQ(states[i].value, cases[i].value) << i;
    EXPECT_EQ(states[i].line, cases[i].line) << i;
  }
}

// Checks that state names and values become Direct3D numbers, each pass keeping its assignments in
// source order.
TEST(EffectSourceTest, PassesMapStateNamesToDeviceValues) {
  EffectDescription effect = CompileExample();
  ASSERT_EQ(effect.techniques.size(), 2u);
  EXPECT_EQ(effect.techniques[0].name, "RenderEMD_Dir1_Anim");
  EXPECT_EQ(effect.techniques[1].name, "RenderEMD_Dir1_Add");
  ASSERT_EQ(effect.techniques[1].passes.size(), 2u);
  const EffectPass& lit = effect.techniques[0].passes[0];
  // Shaders are referred to by their index in the effect's shader list, where LitVS was declared
  // first and LitPS second.
  EXPECT_EQ(lit.vertexShader, 0u);
  EXPECT_EQ(lit.pixelShader, 1u);
  // Defines are kept apart from render states.
  ASSERT_EQ(lit.defines.size(), 1u);
  EXPECT_EQ(lit.defines[0].name, "DIR_LIGHTS");
  EXPECT_EQ(lit.defines[0].value, 1);
  struct Case {
    const EffectPass& pass;
    // Position among the pass's render states alone. ZENABLE is the fourth statement of its pass,
    // but shader assignments and the define aren't counted, so its index is 0.
    size_t index;
    uint32_t state;
    uint32_t value;
  };
  const EffectPass& added = effect.techniques[1].passes[0];
  // Covers each way to write a value: TRUE and false as 1 and 0, names with and without a prefix,
  // decimal and hexadecimal numbers, and a float stored as its bits for FOGSTART.
  const Case cases[] = {
      {lit, 0, D3DRS_ZENABLE, D3DZB_TRUE},
      {lit, 1, D3DRS_CULLMODE, D3DCULL_CCW},
      {lit, 2, D3DRS_ALPHAREF, 48},
      {lit, 3, D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL},
      {lit, 4, D3DRS_FOGSTART, Bits(2.5f)},
      {lit, 5, D3DRS_FOGCOLOR, 0xFF808080u},
      {added, 0, D3DRS_ZWRITEENABLE, 0},
      {added, 1, D3DRS_ALPHABLENDENABLE, 1},
      {added, 2, D3DRS_SRCBLEND, D3DBLEND_ONE},
      {added, 3, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
  };
  for (const Case& c : cases) {
    // Stops before an index past the end is read when a pass has lost a state.
    ASSERT_LT(c.index, c.pass.states.size());
    EXPECT_EQ(c.pass.states[c.index].state, c.state) << c.index;
    EXPECT_EQ(c.pass.states[c.index].value, c.value) << c.index;
  }
  EXPECT_EQ(lit.states[1].line, 30);
}

const char* kShaders = "vertexshader V %{ void main() {} %}\npixelshader P %{ void main() {} %}\n";

std::string WithPass(const std::string& body) {
  return std::string(kShaders) + "technique T {\n pass P0 {\n  VertexShader = V;\n  PixelShader = P;\n" +
         body + " }\n}\n";
}

// Each source is refused, and the first error has to carry the right file and line.
TEST(EffectSourceTest, EveryProblemNamesFileLineAndCause) {
  struct Case {
    std::string source;
    int line;
    const char* problem;
  };
  const Case cases[] = {
      {"float x\n", 2, "expected ';', found the end of the file"},
      {"\nfloat3 c = {1, 2};\n", 2, "the default of 'c' needs 3 values"},
      {"float c = {1, 2};\n", 1, "needs 1 value"},
      {"float2 c = {1, 2, 3, 4};\n", 1, "the default of 'c' needs 2 values"},
      {"float2 c = 1;\n", 1, "the default of 'c' needs 2 values"},
      {"float2 c = {1 2};\n", 1, "expected '}', found '2'"},
      {"float2 c = {1,\n};\n", 2, "expected a number, found '}'"},
      {"float4x4 m[0];", 1, "0 is outside 1..1024"},
      {"float4x4 m[2000];", 1, "outside 1..1024"},
      {"\n\ndouble d;", 3, "'double' is not a parameter type"},
      {"bool b = 1;", 1, "expected true or false, found '1'"},
      {"int i = 1.5;", 1, "expected a whole number, found '1.5'"},
      {"float f = 1e99;", 1, "expected a number, found '1e99'"},
      {"texture t = 1;", 1, "a texture takes no default"},
      {"float f < string Name = 3; >;", 1, "expected a string"},
      {"float f < colour Name = 3; >;", 1, "'colour' is not an annotation type"},
      {"\nfloat f < string Name = \"open\n; >;", 2, "string not closed"},
      {"sampler S : 8;", 1, "8 is outside 0..7"},
      {"sampler S;", 1, "expected ':'"},
      {"sampler S : 0 = sampler_texture { };", 1, "expected sampler_state, found 'sampler_texture'"},
      {"sampler S : 0 = sampler_state {\n ZENABLE = TRUE; };", 2, "'ZENABLE' is not a sampler state"},
      {"sampler S : 0 = sampler_state { MinFilter = CLAMP; };", 1, "'CLAMP' is not a value of MINFILTER"},
      {"sampler S : 0 = sampler_state { AddressU = 9; };", 1, "9 is not a value of ADDRESSU"},
      {"sampler S : 0 = sampler_state { MipMapLODBias = LINEAR; };", 1, "expected a number"},
      {"sampler S : 0 = sampler_state { MinFilter = LINEAR; }\nfloat f;", 2, "expected ';', found 'float'"},
      {"sampler S : 0 = sampler_state {\n AddressU = WRAP;\n addressu = CLAMP;\n};\n" + WithPass(""), 3,
       "ADDRESSU is set twice in sampler 'S' (first on line 2)"},
      {WithPass("  MINFILTER = LINEAR;\n"), 7, "'MINFILTER' is not a render state"},
      {"\n/* never closed", 2, "comment not closed"},
      {"\nvertexshader V %{ void main() {}\n", 2, "shader body not closed with %}"},
      {"vertexshader V ;", 1, "expected a shader body"},
      {"float f = 1; $", 1, "unexpected character '$'"},
      {"technique T {\n  draw P0 {} }", 2, "expected 'pass' or '}', found 'draw'"},
      {"technique T {\n pass P0 {\n  VertexShader = Missing;\n } }", 3, "no vertex shader named 'Missing'"},
      {std::string(kShaders) + "technique T { pass P0 {\n PixelShader = V; } }", 4,
       "no pixel shader named 'V'"},
      {WithPass("  SHININESS = 1;\n"), 7, "'SHININESS' is not a render state"},
      {WithPass("  CULLMODE = BACK;\n"), 7, "'BACK' is not a value of CULLMODE"},
      {WithPass("  SRCBLEND = 99;\n"), 7, "99 is not a value of SRCBLEND"},
      {WithPass("  SRCBLEND = D3DCMP_LESS;\n"), 7, "'D3DCMP_LESS' is not a value of SRCBLEND"},
      {WithPass("  FOGEND = LINEAR;\n"), 7, "expected a number"},
      {WithPass("  ALPHAREF = -1;\n"), 7, "-1 is outside 0..4294967295"},
      {WithPass("  Define N = x;\n"), 7, "expected a whole number"},
      {WithPass("  ZENABLE = TRUE;\n\n  ZENABLE = FALSE;\n"), 9,
       "ZENABLE is set twice in pass 'P0' (first on line 7)"},
      {WithPass("  Define N = 1;\n  Define N = 2;\n"), 4, "'N' is declared twice"},
      {std::string(kShaders) + "technique T {\n pass P0 {\n  VertexShader = V;\n }\n}\n", 4,
       "pass 'P0' sets no PixelShader"},
      {std::string(kShaders) + "technique T {\n}\n", 3, "technique 'T' has no pass"},
      {"float x;\n", 1, "the effect has no technique"},
      {WithPass("") + "\nfloat4 T;\nfloat T;\n", 11, "'T' is declared twice (first on line 10)"},
      {WithPass("") + "float V;\n", 9, "'V' is declared twice (first on line 1)"},
      {WithPass("") + "technique T { pass P { VertexShader = V; PixelShader = P; } }", 9,
       "'T' is declared twice"},
      {WithPass(" }\n pass P0 {\n  VertexShader = V;\n  PixelShader = P;\n"), 8, "'P0' is declared twice"},
      {WithPass("") + "sampler A : 3;\nsampler B : 3;\n", 10, "samplers 'A' and 'B' read the same stage"},
      {WithPass("") + "samplerCUBE A : 3;\nsamplerCUBE B : 3;\n", 10,
       "samplers 'A' and 'B' read the same stage"},
  };
  for (const Case& c : cases) {
    EffectDescription effect;
    std::string errors;
    EXPECT_FALSE(EffectSource::Compile(c.source, "Bad.fx", &effect, &errors)) << c.source;
    // The location is compared with the very start of the text, so an earlier error from another
    // line fails the case.
    std::string start = "Bad.fx(" + std::to_string(c.line) + "): error: ";
    EXPECT_EQ(errors.compare(0, start.size(), start), 0) << errors << " for " << c.source;
    // The cause is searched for anywhere in the text, which lets a case name just the telling part
    // of the message.
    EXPECT_NE(errors.find(c.problem), std::string::npos) << errors << " for " << c.source;
  }
}

// A flat and a cube sampler may share a stage for techniques that bind
// different textures there; one pass naming both is refused.
TEST(EffectSourceTest, AFlatAndACubeSamplerShareAStageAcrossPasses) {
  const std::string samplers = "sampler Flat : 1;\nsamplerCUBE Sky : 1;\n";
  const std::string shaders =
      "vertexshader V %{ void main() {} %}\n"
      "pixelshader F %{ out vec4 c; void main() { c = texture(Flat, vec2(0.0)); } %}\n"
      "pixelshader S %{ out vec4 c; void main() { c = texture(Sky, vec3(1.0)); } %}\n"
      "pixelshader B %{ out vec4 c; void main() { c = texture(Flat, vec2(0.0)) + texture(Sky, vec3(1.0)); } "
      "%}\n";
  // Builds a one-pass technique around the named pixel shader. The choice of shader decides which
  // samplers the pass reads: F reads Flat, S reads Sky, and B reads both.
  auto technique = [](const char* name, const char* pixel) {
    return std::string("technique ") + name + " { pass P0 { VertexShader = V; PixelShader = " + pixel +
           "; } }\n";
  };
  EffectDescription effect;
  std::string errors;
  // Both samplers claim stage 1, but no single pass reads more than one of them.
  EXPECT_TRUE(EffectSource::Compile(samplers + shaders + technique("A", "F") + technique("C", "S"),
                                    "Share.fx", &effect, &errors))
      << errors;
  // Cleared so that the search below sees text from the second compile alone.
  errors.clear();
  EXPECT_FALSE(EffectSource::Compile(samplers + shaders + technique("A", "B"), "Both.fx", &effect, &errors));
  // The conflict is reported on the pass, because each sampler is acceptable by itself.
  EXPECT_NE(errors.find("Both.fx(7): error: pass 'P0' reads stage 1 through both 'Flat' and 'Sky'"),
            std::string::npos)
      << errors;
}

TEST(EffectSourceTest, CheckerReportsEveryProblem) {
  std::string source = WithPass("") + "float V;\nfloat P;\n";
  EffectDescription effect;
  std::string errors;
  EXPECT_FALSE(EffectSource::Compile(source, "Two.fx", &effect, &errors));
  EXPECT_NE(errors.find("Two.fx(9): error: 'V' is declared twice"), std::string::npos) << errors;
  EXPECT_NE(errors.find("Two.fx(10): error: 'P' is declared twice"), std::string::npos) << errors;
}

}  // namespace
