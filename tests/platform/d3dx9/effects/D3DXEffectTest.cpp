/*
 * Draws small scenes through D3DX effects and checks the pixels, device states and error codes
 * that come back. The fixture builds the source text kEffect afresh for each test; a test sets
 * parameters by name, picks a technique, goes through Begin, BeginPass, draw, EndPass and End,
 * then reads the presented image. Expected pixels rely on the opaque black clear in SetUp and on a
 * target 64 pixels wide, so clip-space x = 0 falls on pixel 32. The last tests cover creation
 * itself: programs from a disk cache, compiled effects, refused input and a device without
 * shaders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/EffectBinary.h"
#include "platform/d3dx9/EffectSource.h"
#include "tests/platform/d3d9/DeviceTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Line numbers matter: the malformed-effect test names one.
const char* kEffect = R"FX(float4x4 matWorldViewProj;
float4x4 Bones[18] : BONES;
float4 tint < string UIName = "Tint"; float UIMin = 0.25; > = {0, 0, 0, 1};
float4 lights[2];
float fScale = 1.0;
int iPick = 0;
bool bBright = false;
sampler Base : 1;

vertexshader MeshVS %{
  in vec4 position;
  void main() { gl_Position = position * Bones[17] * matWorldViewProj; }
%}
pixelshader TintPS %{
  out vec4 color;
  void main() {
    vec4 c = iPick == 1 ? lights[1] : tint * fScale;
    color = bBright ? vec4(1.0) : c;
  }
%}
vertexshader ScreenVS %{
  in vec4 position;
  in vec4 texcoord0;
  in vec4 color0;
  layout(location = 0) out vec4 uv;
  layout(location = 8) out vec4 diffuse;
  out vec2 unfed;
  void main() { gl_Position = position; uv = texcoord0; diffuse = color0; unfed = vec2(1.0); }
%}
pixelshader ScreenPS %{
  layout(location = 0) in vec4 uv;
  layout(location = 8) in vec4 diffuse;
  in vec2 unfed;
  out vec4 color;
  void main() { color = texture(Base, uv.xy) * diffuse + vec4(unfed, 0.0, 0.0); }
%}

technique Tint { pass P0 { VertexShader = MeshVS; PixelShader = TintPS; CULLMODE = NONE; ZENABLE = FALSE; } }
technique Layers {
  pass P0 { VertexShader = MeshVS; PixelShader = TintPS; ZENABLE = FALSE; ALPHABLENDENABLE = TRUE; }
  pass P1 { VertexShader = MeshVS; PixelShader = TintPS; SRCBLEND = ONE; DESTBLEND = ONE; FOGENABLE = FALSE; }
}
technique Cutout {
  pass P0 { VertexShader = MeshVS; PixelShader = TintPS; ALPHATESTENABLE = TRUE; ALPHAREF = 128; ALPHAFUNC = GREATEREQUAL; }
}
technique Screen { pass P0 { VertexShader = ScreenVS; PixelShader = ScreenPS; ZENABLE = FALSE; } }
sampler Edges : 2 = sampler_state {
  MagFilter = LINEAR;
  MinFilter = LINEAR;
  AddressU = CLAMP;
  AddressV = D3DTADDRESS_CLAMP;
};
pixelshader EdgesPS %{
  layout(location = 0) in vec4 uv;
  out vec4 color;
  void main() { color = texture(Edges, uv.xy); }
%}
technique Clamped { pass P0 { VertexShader = ScreenVS; PixelShader = EdgesPS; ZENABLE = FALSE; } }
)FX";

// Tests add a translation through _41, the x offset for row vectors, which is how kEffect
// multiplies (position on the left of the matrix).
D3DXMATRIX Identity() {
  D3DXMATRIX m;
  memset(&m, 0, sizeof(m));
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

// A null buffer gives an empty string, so this can stand in a failure message whether or not the
// call made an error buffer. The text is read up to its first zero byte, and the buffer stays the
// caller's to release.
std::string Text(ID3DXBuffer* buffer) {
  return buffer ? std::string(static_cast<const char*>(buffer->GetBufferPointer())) : std::string();
}

// Owns one effect made from kEffect on the base fixture's device. The helpers that use ASSERT
// return void because those macros return from the function they stand in: a failed one ends the
// helper, not the test that called it.
class D3DXEffectTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ASSERT_NE(device_, nullptr);
    CreateEffect();
    // Opaque black marks pixels that nothing has drawn; several tests look for 0xFF000000 outside
    // a quad or where a draw was cut. Depth starts at 1.0, behind the 0.5 of the quads.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  }
  void TearDown() override {
    // The effect goes before the base fixture tears down its own part. The null check covers a
    // creation that failed, in SetUp or in the cache test.
    if (effect_) effect_->Release();
    DeviceTest::TearDown();
  }

  // kEffect with identity matrices.
  void CreateEffect() {
    ID3DXBuffer* errors = nullptr;
    ASSERT_EQ(D3DXCreateEffect(device_, kEffect, UINT(strlen(kEffect)), nullptr, nullptr, 0, nullptr,
                               &effect_, &errors),
              D3D_OK)
        << Text(errors);
    // kEffect gives its matrices no initial values and MeshVS multiplies by both, so identities
    // are needed for a quad to land where its clip-space corners say.
    D3DXMATRIX identity = Identity();
    D3DXMATRIX bones[18];
    for (D3DXMATRIX& bone : bones) bone = identity;
    effect_->SetMatrix("matWorldViewProj", &identity);
    effect_->SetMatrixArray("Bones", bones, 18);
  }

  // A quad in clip space from (x0, y0) to (x1, y1), through the effect's vertex shader.
  void DrawClipQuad(float x0, float y0, float x1, float y1) {
    // Strip order is top left, top right, bottom left, bottom right. Clip-space y points up, so y1
    // is the top edge and takes v = 0. The vertices are white and MeshVS reads only their
    // position, so a colour in the result comes from the effect's parameters.
    test::MeshVertex quad[4] = {{x0, y1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 0},
                                {x1, y1, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 0},
                                {x0, y0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 0, 1},
                                {x1, y0, 0.5f, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
    device_->SetFVF(test::kMeshFvf);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(test::MeshVertex)), D3D_OK);
  }

  // Every pass of a technique over the whole target.
  void DrawTechnique(const char* technique) {
    // Parameters set before the call reach the shaders when the pass begins. Nothing is cleared or
    // presented here: the caller reads the image afterwards, and clears first when the remains of
    // an earlier draw could pass for the result.
    ASSERT_EQ(effect_->SetTechnique(technique), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    for (UINT p = 0; p < passes; ++p) {
      ASSERT_EQ(effect_->BeginPass(p), D3D_OK);
      DrawClipQuad(-1, -1, 1, 1);
      effect_->EndPass();
    }
    ASSERT_EQ(effect_->End(), D3D_OK);
  }

  // The Screen technique over a pre-transformed quad textured red | blue.
  void DrawPretransformedQuad() {
    // Sampler Base is declared on stage 1. Point filtering gives a hard edge: the quad spans x 8
    // to 24, so u reaches 0.5 at pixel 16, leaving pixels 8 to 15 red and 16 to 23 blue.
    const uint32_t texels[2] = {0xFFFF0000u, 0xFF0000FFu};
    IDirect3DTexture9* texture = test::MakeTexture(device_, 2, 1, texels);
    device_->SetTexture(1, texture);
    device_->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    ASSERT_EQ(effect_->SetTechnique("Screen"), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
    // ScreenVS would write 1.0 to unfed, and ScreenPS adds unfed to red and green. Pure blue in
    // the right half therefore shows that the vertex shader did not run and that unfed read as
    // zero.
    DrawScreenQuad(8, 8, 24, 40, 0xFFFFFFFFu);
    effect_->EndPass();
    effect_->End();
    std::vector<uint32_t> image = PresentAndRead();
    EXPECT_EQ(At(image, 8, 8), 0xFFFF0000u);
    EXPECT_EQ(At(image, 15, 39), 0xFFFF0000u);
    EXPECT_EQ(At(image, 16, 8), 0xFF0000FFu);
    EXPECT_EQ(At(image, 23, 39), 0xFF0000FFu);
    // The pixels just outside each edge must still be black, so a quad misplaced by one pixel
    // fails. For the same reason the target has to be black around the quad before this helper is
    // called.
    EXPECT_EQ(At(image, 7, 20), 0xFF000000u);
    EXPECT_EQ(At(image, 24, 20), 0xFF000000u);
    EXPECT_EQ(At(image, 12, 7), 0xFF000000u);
    EXPECT_EQ(At(image, 12, 40), 0xFF000000u);
    // The device holds its own reference to a bound texture, so it is unbound before the test's
    // reference is released.
    device_->SetTexture(1, nullptr);
    texture->Release();
  }

  // Holds one reference, released in TearDown. A test that releases it early must set it to null
  // or replace it.
  ID3DXEffect* effect_ = nullptr;
};

TEST_F(D3DXEffectTest, ParametersSetByNameReachTheShader) {
  struct Case {
    const char* what;
    void (*set)(ID3DXEffect*);
    uint32_t expected;
  };
  // The cases share one effect and build on each other, so their order matters. iPick is 0 in the
  // first three, which lets tint through. From the fourth on it is 1 and picks lights[1], which is
  // not multiplied by fScale, so the 0.5 left by the third case has no effect. bBright comes last
  // because it overrides both branches.
  const Case cases[] = {
      {"vector",
       [](ID3DXEffect* e) {
         D3DXVECTOR4 v(1, 0, 0, 1);
         e->SetVector("tint", &v);
       },
       0xFFFF0000u},
      {"float array",
       [](ID3DXEffect* e) {
         float f[4] = {0, 1, 0, 1};
         e->SetFloatArray("tint", f, 4);
       },
       0xFF00FF00u},
      {"float",
       [](ID3DXEffect* e) {
         float f[4] = {0, 0, 1, 1};
         e->SetFloatArray("tint", f, 4);
         e->SetFloat("fScale", 0.5f);
       },
       0xFF000080u},
      {"int and vector array",
       [](ID3DXEffect* e) {
         D3DXVECTOR4 v[2] = {{0, 0, 0, 1}, {1, 1, 0, 1}};
         e->SetVectorArray("lights", v, 2);
         e->SetInt("iPick", 1);
       },
       0xFFFFFF00u},
      {"bool", [](ID3DXEffect* e) { e->SetBool("bBright", TRUE); }, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    c.set(effect_);
    DrawTechnique("Tint");
    // In the "float" case blue is 0.5 * 255 = 127.5, which may round either way; the tolerance
    // takes that up.
    EXPECT_TRUE(test::Near(At(PresentAndRead(), 32, 24), c.expected, 2)) << c.what;
  }
}

// Draws strips 16 pixels wide: 0 to 15 before the change, 16 to 31 after SetVector alone, 32 to 47
// after CommitChanges. The sequence runs twice; the blue draw in between covers the whole first
// run, so the strips checked at the end are those of the second.
TEST_F(D3DXEffectTest, ChangesInsideAPassNeedCommitChanges) {
  D3DXVECTOR4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
  effect_->SetVector("tint", &red);
  UINT passes = 0;
  effect_->SetTechnique("Tint");
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  DrawClipQuad(-1, -1, -0.5f, 1);
  effect_->SetVector("tint", &green);
  DrawClipQuad(-0.5f, -1, 0, 1);
  ASSERT_EQ(effect_->CommitChanges(), D3D_OK);
  DrawClipQuad(0, -1, 0.5f, 1);
  effect_->EndPass();
  effect_->End();
  effect_->SetVector("tint", &blue);
  DrawTechnique("Tint");  // a new pass takes the values set since
  std::vector<uint32_t> image = PresentAndRead();
  EXPECT_TRUE(test::Near(At(image, 32, 24), 0xFF0000FFu, 2));
  // Set before BeginPass, because tint is still blue from the draw above and the pass takes its
  // values when it begins.
  effect_->SetVector("tint", &red);
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  DrawClipQuad(-1, -1, -0.5f, 1);
  effect_->SetVector("tint", &green);
  DrawClipQuad(-0.5f, -1, 0, 1);
  ASSERT_EQ(effect_->CommitChanges(), D3D_OK);
  DrawClipQuad(0, -1, 0.5f, 1);
  effect_->EndPass();
  effect_->End();
  image = PresentAndRead();
  EXPECT_TRUE(test::Near(At(image, 4, 24), 0xFFFF0000u, 2));
  EXPECT_TRUE(test::Near(At(image, 20, 24), 0xFFFF0000u, 2)) << "uncommitted change drawn";
  EXPECT_TRUE(test::Near(At(image, 36, 24), 0xFF00FF00u, 2));
}

TEST_F(D3DXEffectTest, MatrixArrayReachesTheShader) {
  D3DXVECTOR4 white(1, 1, 1, 1);
  effect_->SetVector("tint", &white);
  // MeshVS reads only Bones[17], so moving that one element shows that the upload reaches the end
  // of the array.
  D3DXMATRIX bones[18];
  for (D3DXMATRIX& bone : bones) bone = Identity();
  bones[17]._41 = 1.0f;  // the last bone moves the quad right by half the view
  ASSERT_EQ(effect_->SetMatrixArray("Bones", bones, 18), D3D_OK);
  // One matrix more than the declared 18 is refused. The values set just before must survive the
  // refusal, since the draw and the read-back below depend on them.
  EXPECT_EQ(effect_->SetMatrixArray("Bones", bones, 19), D3DERR_INVALIDCALL);
  ASSERT_EQ(effect_->SetTechnique("Tint"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  // The quad alone would cover pixels 0 to 31; the offset of 1.0 carries it to 32 to 63. Pixel 10
  // must therefore stay black and pixel 50 turn white.
  DrawClipQuad(-1, -1, 0, 1);
  effect_->EndPass();
  effect_->End();
  std::vector<uint32_t> image = PresentAndRead();
  EXPECT_TRUE(test::Near(At(image, 10, 24), 0xFF000000u, 2));
  EXPECT_TRUE(test::Near(At(image, 50, 24), 0xFFFFFFFFu, 2));
  D3DXMATRIX back[18];
  ASSERT_EQ(effect_->GetMatrixArray("Bones", back, 18), D3D_OK);
  EXPECT_EQ(back[17]._41, 1.0f);
}

TEST_F(D3DXEffectTest, TechniquesParametersAndAnnotationsByName) {
  EXPECT_NE(effect_->GetTechniqueByName("Layers"), nullptr);
  // Names must match in full, so "Layers" does not answer for "Layers_Add", and the refused
  // SetTechnique leaves the current technique in place.
  EXPECT_EQ(effect_->GetTechniqueByName("Layers_Add"), nullptr);
  ASSERT_EQ(effect_->SetTechnique("Layers"), D3D_OK);
  EXPECT_EQ(effect_->SetTechnique("Layers_Add"), D3DERR_INVALIDCALL);
  EXPECT_STREQ(effect_->GetCurrentTechnique(), "Layers");
  UINT passes = 0;
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  EXPECT_EQ(passes, 2u);
  // The two passes are 0 and 1, so 2 is one past the end. The refused call opens no pass, which is
  // why End follows without EndPass.
  EXPECT_EQ(effect_->BeginPass(2), D3DERR_INVALIDCALL);
  effect_->End();

  D3DXHANDLE bones = effect_->GetParameterByName(nullptr, "Bones");
  ASSERT_NE(bones, nullptr);
  D3DXPARAMETER_DESC desc;
  ASSERT_EQ(effect_->GetParameterDesc(bones, &desc), D3D_OK);
  EXPECT_STREQ(desc.Semantic, "BONES");
  EXPECT_EQ(desc.Class, D3DXPC_MATRIX_ROWS);
  EXPECT_EQ(desc.Elements, 18u);
  // A float4x4 is 16 floats of 4 bytes, 64 in all, and 18 of them make 1152 bytes.
  EXPECT_EQ(desc.Bytes, 18u * 64u);
  EXPECT_EQ(effect_->GetParameterByName(nullptr, "missing"), nullptr);
  EXPECT_EQ(effect_->SetFloat("missing", 1.0f), D3DERR_INVALIDCALL);

  // Annotations are reached by name or by position in their list, where UIName is 0 and UIMin is
  // 1. The parameter's name itself serves as its handle.
  D3DXHANDLE name = effect_->GetAnnotationByName("tint", "UIName");
  LPCSTR text = nullptr;
  ASSERT_EQ(effect_->GetString(name, &text), D3D_OK);
  EXPECT_STREQ(text, "Tint");
  float minimum = 0;
  ASSERT_EQ(effect_->GetFloat(effect_->GetAnnotation("tint", 1), &minimum), D3D_OK);
  EXPECT_EQ(minimum, 0.25f);
  // Nothing in this test sets tint, so w = 1 comes from the initialiser in kEffect.
  D3DXVECTOR4 tint;
  ASSERT_EQ(effect_->GetVector("tint", &tint), D3D_OK);
  EXPECT_EQ(tint.w, 1.0f);
}

TEST_F(D3DXEffectTest, EndRestoresTheStatesItsPassesChanged) {
  struct Case {
    D3DRENDERSTATETYPE state;
    DWORD before, inPass1;
  };
  // Only pass 0 sets ZENABLE and ALPHABLENDENABLE, yet both must still hold in pass 1: states
  // carry over between passes, and EndPass does not put them back. Pass 1 adds the blend factors
  // and fog. Layers does not set CULLMODE, so its row checks that a state the technique leaves out
  // stays as it was.
  const Case cases[] = {
      {D3DRS_ZENABLE, D3DZB_TRUE, D3DZB_FALSE},
      {D3DRS_ALPHABLENDENABLE, FALSE, TRUE},
      {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
      {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, D3DBLEND_ONE},
      {D3DRS_FOGENABLE, TRUE, FALSE},
      {D3DRS_CULLMODE, D3DCULL_CW, D3DCULL_CW},
  };
  for (const Case& c : cases) device_->SetRenderState(c.state, c.before);
  ASSERT_EQ(effect_->SetTechnique("Layers"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  ASSERT_EQ(effect_->EndPass(), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(1), D3D_OK);
  for (const Case& c : cases) {
    DWORD value = 0;
    device_->GetRenderState(c.state, &value);
    EXPECT_EQ(value, c.inPass1) << c.state;
  }
  ASSERT_EQ(effect_->EndPass(), D3D_OK);
  ASSERT_EQ(effect_->End(), D3D_OK);
  for (const Case& c : cases) {
    DWORD value = 0;
    device_->GetRenderState(c.state, &value);
    EXPECT_EQ(value, c.before) << c.state;
  }
  // End has already closed the effect, so neither call has an open Begin to belong to.
  EXPECT_EQ(effect_->End(), D3DERR_INVALIDCALL);
  EXPECT_EQ(effect_->BeginPass(0), D3DERR_INVALIDCALL);
}

// Stage 2 filters by point and wraps; the pass reading "Edges" filters
// linearly and clamps, and End puts the stage back as it was.
TEST_F(D3DXEffectTest, APassSetsTheSamplerStatesOfWhatItReadsAndEndRestoresThem) {
  const uint32_t texels[2] = {0xFFFF0000u, 0xFF0000FFu};
  IDirect3DTexture9* texture = test::MakeTexture(device_, 2, 1, texels);
  device_->SetTexture(2, texture);
  const D3DSAMPLERSTATETYPE types[] = {D3DSAMP_MAGFILTER, D3DSAMP_MINFILTER, D3DSAMP_ADDRESSU,
                                       D3DSAMP_ADDRESSV};
  const DWORD before[] = {D3DTEXF_POINT, D3DTEXF_POINT, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP};
  const DWORD inPass[] = {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP};
  for (int i = 0; i < 4; ++i) device_->SetSamplerState(2, types[i], before[i]);
  // Compares stage 2 with a list given in the order of types, which before and inPass also follow.
  auto expectStates = [&](const DWORD* expected, const char* when) {
    for (int i = 0; i < 4; ++i) {
      DWORD value = 0;
      device_->GetSamplerState(2, types[i], &value);
      EXPECT_EQ(value, expected[i]) << when << ", state " << types[i];
    }
  };
  UINT passes = 0;
  ASSERT_EQ(effect_->SetTechnique("Tint"), D3D_OK);
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  expectStates(before, "a pass that does not read Edges");
  effect_->EndPass();
  effect_->End();

  ASSERT_EQ(effect_->SetTechnique("Clamped"), D3D_OK);
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  expectStates(inPass, "in the pass");
  // u runs from -1 to 2 across the target.
  test::ScreenVertex quad[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFFu, -1, 0},
                                {float(kWidth), 0, 0.5f, 1, 0xFFFFFFFFu, 2, 0},
                                {0, float(kHeight), 0.5f, 1, 0xFFFFFFFFu, -1, 1},
                                {float(kWidth), float(kHeight), 0.5f, 1, 0xFFFFFFFFu, 2, 1}};
  device_->SetFVF(test::kScreenFvf);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(test::ScreenVertex)), D3D_OK);
  effect_->EndPass();
  effect_->End();
  expectStates(before, "after End");
  // At pixel x, u = -1 + 3 * x / 64. Pixel 32 gives 0.5, midway between the texel centres at 0.25
  // and 0.75, so linear filtering mixes half red with half blue, 0x80 each; point filtering would
  // give one pure colour.
  std::vector<uint32_t> image = PresentAndRead();
  EXPECT_EQ(At(image, 16, 24), 0xFFFF0000u);  // u -0.25: wrapped it would read blue
  EXPECT_EQ(At(image, 48, 24), 0xFF0000FFu);  // u 1.25: wrapped it would read red
  EXPECT_TRUE(test::Near(At(image, 32, 24), 0xFF800080u, 2)) << std::hex << At(image, 32, 24);
  device_->SetTexture(2, nullptr);
  texture->Release();
}

TEST_F(D3DXEffectTest, FixedFunctionDrawsAgainAfterThePass) {
  D3DXVECTOR4 red(1, 0, 0, 1);
  effect_->SetVector("tint", &red);
  DrawTechnique("Tint");
  // Covers the left half only. If the pass had left its shaders in place, this quad would come out
  // in the tint's red; blue shows that its own vertex colour counts again, while the right half
  // keeps what the effect drew.
  DrawScreenQuad(0, 0, 32, 48, 0xFF0000FFu);
  std::vector<uint32_t> image = PresentAndRead();
  EXPECT_TRUE(test::Near(At(image, 10, 24), 0xFF0000FFu, 2));
  EXPECT_TRUE(test::Near(At(image, 50, 24), 0xFFFF0000u, 2));
}

TEST_F(D3DXEffectTest, APassKeepsItsProgramAcrossAPresent) {
  D3DXVECTOR4 green(0, 1, 0, 1);
  effect_->SetVector("tint", &green);
  effect_->SetTechnique("Tint");
  UINT passes = 0;
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  DrawClipQuad(-1, -1, 1, 1);
  // The pass stays open across the present and no BeginPass follows, so the second draw depends on
  // the program and its values still being in place. The vertices are white, so green comes from
  // the shader.
  ASSERT_EQ(test::Present(device_), D3D_OK);
  DrawClipQuad(-1, -1, 1, 1);
  effect_->EndPass();
  effect_->End();
  EXPECT_TRUE(test::Near(At(PresentAndRead(), 32, 24), 0xFF00FF00u, 2));
}

TEST_F(D3DXEffectTest, AlphaTestAppliesToThePixelShaderOutput) {
  // Cutout keeps alpha of 128 and above. 0.25 * 255 is about 64 and is dropped, leaving the black
  // clear; 0.75 * 255 is about 191 and passes. The vertex colours are opaque, so testing their
  // alpha instead would let both draws through.
  D3DXVECTOR4 faint(1, 1, 1, 0.25f), solid(1, 1, 1, 0.75f);
  effect_->SetVector("tint", &faint);
  DrawTechnique("Cutout");
  EXPECT_TRUE(test::Near(At(PresentAndRead(), 32, 24), 0xFF000000u, 2));
  effect_->SetVector("tint", &solid);
  DrawTechnique("Cutout");
  EXPECT_TRUE(test::Near(At(PresentAndRead(), 32, 24), 0xFFFFFFFFu, 2));
}

// Under shaders the device's user clip planes are taken in clip space: with
// the effect's matrix moving the quad half a screen right, the plane x >= 0
// keeps the right half of the screen (in world space it would keep only the
// right quarter). A disabled plane and a pre-transformed quad cut nothing, and
// a plane changed between draws cuts the next draw with its new place.
TEST_F(D3DXEffectTest, EnabledClipPlanesCutEffectDrawsInClipSpace) {
  D3DXVECTOR4 white(1, 1, 1, 1);
  effect_->SetVector("tint", &white);
  D3DXMATRIX shift = Identity();
  // An offset of 0.5 is 16 pixels, so the quad covers pixels 16 to 63. The plane cuts at pixel 32
  // in clip space but would cut at 48 in world space: pixel 40 tells the two apart, and pixel 24
  // lies inside the quad but left of the plane.
  shift._41 = 0.5f;
  effect_->SetMatrix("matWorldViewProj", &shift);
  // A plane keeps the points where a*x + b*y + c*z + d*w >= 0, so the first keeps x >= 0 and the
  // second x <= 0.
  const float keepRight[4] = {1, 0, 0, 0}, keepLeft[4] = {-1, 0, 0, 0};
  device_->SetClipPlane(0, keepRight);
  device_->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
  DrawTechnique("Tint");
  std::vector<uint32_t> image = PresentAndRead();
  EXPECT_TRUE(test::Near(At(image, 24, 24), 0xFF000000u, 2)) << "left of the plane";
  EXPECT_TRUE(test::Near(At(image, 40, 24), 0xFFFFFFFFu, 2)) << "between the clip and the world plane";
  device_->SetClipPlane(0, keepLeft);
  // Pixel 40 is white from the first draw, so without this clear it could not show that the moved
  // plane cuts there.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  DrawTechnique("Tint");
  image = PresentAndRead();
  EXPECT_TRUE(test::Near(At(image, 40, 24), 0xFF000000u, 2)) << "moved plane";
  EXPECT_TRUE(test::Near(At(image, 20, 24), 0xFFFFFFFFu, 2)) << "kept by the moved plane";
  ASSERT_EQ(effect_->SetTechnique("Screen"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(effect_->Begin(&passes, 0), D3D_OK);
  ASSERT_EQ(effect_->BeginPass(0), D3D_OK);
  // The plane keeping x <= 0 is still enabled and this quad lies wholly right of pixel 32, so it
  // would vanish if the plane applied to it.
  DrawScreenQuad(40, 8, 56, 40, 0xFFFFFFFFu);
  effect_->EndPass();
  effect_->End();
  EXPECT_TRUE(test::Near(At(PresentAndRead(), 48, 24), 0xFFFFFFFFu, 2)) << "pre-transformed";
  device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  // Pixel 40 lies in the quad just drawn; unless it is cleared, white there would say nothing
  // about the disabled plane.
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  DrawTechnique("Tint");
  EXPECT_TRUE(test::Near(At(PresentAndRead(), 40, 24), 0xFFFFFFFFu, 2)) << "disabled plane";
}

// Pre-transformed vertices skip the vertex shader: the pixel shader reads the
// vertex's texture coordinates and colour, and its sampler reads stage 1.
TEST_F(D3DXEffectTest, PretransformedQuadDrawsWithThePassPixelShader) { DrawPretransformedQuad(); }

// Programs kept by the user's program cache, in order: the passes' programs
// come from it at their first use without compiling their shaders, so the
// pre-transformed program compiles the pixel shader then; the next effect
// takes that one from the cache too; binaries the driver refuses at first
// use are compiled and linked again.
TEST_F(D3DXEffectTest, PassesFromTheProgramCacheDrawAsCompiledOnes) {
  // With pretransformed set, a case also draws the Screen technique. The first case thus caches
  // only the Tint program, the second finds that one and adds the pre-transformed program, and the
  // third finds both. With spoil set, the files are altered before the effect is made.
  struct Case {
    const char* what;
    bool spoil, pretransformed;
  } cases[] = {
      {"compiled", false, false},
      {"from the cache", false, true},
      {"the pre-transformed program from the cache too", false, true},
      {"binaries the driver refuses", true, true},
  };
  // The value is copied into a string at once, because setenv may invalidate the pointer that
  // getenv returned.
  const char* given = getenv("XDG_CACHE_HOME");
  std::string before = given ? given : "", cacheHome = test::TempFolder() + "/effect-cache";
  std::string programs = cacheHome + "/tessary/programs";
  setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.spoil) {
      for (const std::string& name : test::ListFiles(programs)) {
        // The file is rewritten under its own name, so the cache still finds it.
        std::string path = programs + "/" + name;
        test::WriteFile(path, test::RefusedProgramFile(test::ReadFile(path)));
      }
    }
    // Each case gets a new effect, so it cannot reuse programs held by the previous one. The
    // pointer is cleared first: if creation fails, the ASSERT below stops the test and TearDown
    // does not release the old effect again.
    effect_->Release();
    effect_ = nullptr;
    CreateEffect();
    ASSERT_NE(effect_, nullptr);
    D3DXVECTOR4 red(1, 0, 0, 1);
    effect_->SetVector("tint", &red);
    DrawTechnique("Tint");
    EXPECT_EQ(At(PresentAndRead(), 32, 24), 0xFFFF0000u);
    // The Tint draw has filled the target with red, and DrawPretransformedQuad needs black around
    // its quad.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    if (c.pretransformed) DrawPretransformedQuad();
  }
  // Every case would also draw correctly by compiling, so this check shows that programs were in
  // fact written to the cache folder.
  EXPECT_FALSE(test::ListFiles(programs).empty());
  setenv("XDG_CACHE_HOME", before.c_str(), 1);
}

TEST_F(D3DXEffectTest, CompiledEffectsLoadAndBadGlslNamesItsLine) {
  EffectDescription description;
  std::string errors;
  ASSERT_TRUE(EffectSource::Compile(kEffect, "Data/Shaders/Test.fx", &description, &errors)) << errors;
  // D3DXCreateEffect takes these bytes as readily as source text. Their length comes from size(),
  // not strlen, since binary data can contain zero bytes.
  std::string compiled = EffectBinary::Write(description);
  ID3DXEffect* effect = nullptr;
  ASSERT_EQ(D3DXCreateEffect(device_, compiled.data(), UINT(compiled.size()), nullptr, nullptr, 0, nullptr,
                             &effect, nullptr),
            D3D_OK);
  effect->Release();

  description.shaders[1].source = "\n  out vec4 color;\n  void main() { color = undeclared; }\n";
  compiled = EffectBinary::Write(description);
  ID3DXBuffer* buffer = nullptr;
  EXPECT_EQ(D3DXCreateEffect(device_, compiled.data(), UINT(compiled.size()), nullptr, nullptr, 0, nullptr,
                             &effect, &buffer),
            E_FAIL);
  // The pointer still held the effect released above, so null here shows that a failed creation
  // clears it.
  EXPECT_EQ(effect, nullptr);
  std::string message = Text(buffer);
  EXPECT_NE(message.find("Data/Shaders/Test.fx(16): error"), std::string::npos) << message;
  EXPECT_NE(message.find("undeclared"), std::string::npos) << message;
  if (buffer) buffer->Release();
}

TEST_F(D3DXEffectTest, CreationRefusals) {
  std::string path = test::TempFolder() + "/Effect.fx";
  test::WriteFile(path, kEffect);
  ID3DXEffect* effect = nullptr;
  ID3DXBuffer* buffer = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(device_, path.c_str(), nullptr, nullptr, 0, nullptr, &effect, &buffer),
            D3D_OK)
      << Text(buffer);
  effect->Release();
  std::string missing = test::TempFolder() + "/Missing.fxo";
  EXPECT_EQ(
      D3DXCreateEffectFromFileA(device_, missing.c_str(), nullptr, nullptr, 0, nullptr, &effect, &buffer),
      D3DERR_NOTFOUND);
  EXPECT_NE(Text(buffer).find("Missing.fxo"), std::string::npos);
  buffer->Release();
  // A correct magic and version with nothing after them. The size passed leaves out the literal's
  // terminating zero, so reading ends right behind the version.
  const char broken[] = "TFXO\x02\x00\x00\x00";
  EXPECT_EQ(
      D3DXCreateEffect(device_, broken, sizeof(broken) - 1, nullptr, nullptr, 0, nullptr, &effect, &buffer),
      E_FAIL);
  EXPECT_NE(Text(buffer).find("cut short"), std::string::npos) << Text(buffer);
  buffer->Release();
  // The null pair ends the list. The same source loads without defines, so the refusal is due to
  // the list alone.
  D3DXMACRO defines[] = {{"A", "1"}, {nullptr, nullptr}};
  EXPECT_EQ(D3DXCreateEffect(device_, kEffect, UINT(strlen(kEffect)), defines, nullptr, 0, nullptr, &effect,
                             nullptr),
            D3DERR_INVALIDCALL);
}

TEST_F(D3DXEffectTest, DeviceWithoutShadersHasNoEffects) {
  // The switch only needs to be on while the device is created; the refusal below comes after it
  // is off again. It is reset ahead of the ASSERT so that a failure there cannot leave it on for
  // later tests.
  D3D9ReportNoShaders(true);
  IDirect3DDevice9* device = test::CreateOffscreenDevice(d3d_, 16, 16);
  D3D9ReportNoShaders(false);
  ASSERT_NE(device, nullptr);
  ID3DXEffect* effect = nullptr;
  EXPECT_EQ(D3DXCreateEffect(device, kEffect, UINT(strlen(kEffect)), nullptr, nullptr, 0, nullptr, &effect,
                             nullptr),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(effect, nullptr);
  device->Release();
}

}  // namespace
