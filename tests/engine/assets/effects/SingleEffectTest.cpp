/*
 * Checks the fallback effect and its material template as they lie in the project's data folder.
 * The effect is compiled from source on the offscreen device, asked for its techniques and
 * parameters by name, then used to draw a lit quad whose centre pixel is compared with worked-out
 * colours. The template is read through EffectManager without an Init, as ReadMaterialFile needs
 * no loaded effects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "tests/support/OffscreenDevice.h"

namespace {

const std::string kFolder = std::string(TESSARY_DATA_FOLDER) + "/Shaders/EMD/";

// Every technique a model may ask of the effect it falls back to: unlit, and
// each batch of up to four directional or point lights, first or added, each
// also skinned.
std::vector<std::string> ModelTechniques() {
  // Yields 34 names: the unlit one, then 2 kinds x 4 counts x 2 for first or added makes 17, and
  // the skinned forms double that. The longest look like RenderEMD_Point4_Add_Anim.
  std::vector<std::string> names = {"RenderEMD"};
  for (const char* kind : {"Dir", "Point"}) {
    for (int count = 1; count <= 4; ++count) {
      std::string name = std::string("RenderEMD_") + kind + std::to_string(count);
      names.push_back(name);
      names.push_back(name + "_Add");
    }
  }
  // Taken before the loop because the loop appends to the same vector; testing names.size()
  // instead would never end.
  size_t unskinned = names.size();
  for (size_t i = 0; i < unskinned; ++i) names.push_back(names[i] + "_Anim");
  return names;
}

class SingleEffectTest : public test::OffscreenDevice {
 protected:
  // The caller owns the returned effect and must Release it. A failed compile is reported with the
  // compiler's text and returns null, so callers check the pointer before using it. The error
  // buffer may be null and is released only after its text has been streamed.
  ID3DXEffect* Create() {
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* errors = nullptr;
    HRESULT result = D3DXCreateEffectFromFileA(Device(), (kFolder + "Single.fx").c_str(), nullptr, nullptr, 0,
                                               nullptr, &effect, &errors);
    EXPECT_EQ(result, D3D_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    if (errors) errors->Release();
    return effect;
  }
};

// A quad over the whole view at depth 0.5, facing the viewer (normal towards -z).
struct QuadVertex {
  // The order of the fields is fixed by kQuadFvf: Direct3D 9 expects position, normal, diffuse
  // colour and then texture coordinates. Changing one without the other makes the device misread
  // the vertices.
  float x, y, z;
  float nx, ny, nz;
  DWORD color;
  float u, v;
};
const DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace

TEST_F(SingleEffectTest, TheFallbackEffectOffersEveryTechniqueAModelAsksFor) {
  ID3DXEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  for (const std::string& name : ModelTechniques()) {
    EXPECT_NE(effect->GetTechniqueByName(name.c_str()), nullptr) << name;
    // D3DX accepts a technique's name where it takes a handle. The ASSERT lines keep the pass
    // calls from running on a technique that could not be set.
    ASSERT_EQ(effect->SetTechnique(name.c_str()), D3D_OK) << name;
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK) << name;
    EXPECT_EQ(passes, 1u) << name;
    EXPECT_EQ(effect->BeginPass(0), D3D_OK) << name;
    effect->EndPass();
    effect->End();
  }
  for (const char* parameter :
       {"matWorldViewProj", "mRot", "mWorld", "mView", "mInvView", "view_position", "view_dir", "ambient",
        "dir_color", "dir_dir", "pt_color", "pt_pos", "Bones", "Color"}) {
    EXPECT_NE(effect->GetParameterByName(nullptr, parameter), nullptr) << parameter;
  }
  effect->Release();
}

TEST_F(SingleEffectTest, TheFallbackTemplateDrawsWithTheFallbackEffectInBatchesOfFour) {
  EffectManager manager;
  manager.ReadMaterialFile((kFolder + "Single.emt").c_str(), "Data//Shaders//EMD//\\", "Single", 0);
  ASSERT_EQ(manager.templates.size(), 1u);
  const MaterialTemplate& single = manager.templates[0];
  EXPECT_STREQ(single.technique, "Single");
  EXPECT_TRUE(single.values.supportDL);
  // Four per pass matches the highest light count that ModelTechniques asks for.
  EXPECT_EQ(single.values.NumDrPerPass, 4);
  EXPECT_EQ(single.values.NumPtPerPass, 4);
  ASSERT_EQ(single.values.numparams, 1);
  EXPECT_STREQ(single.values.params[0].name, "Color");
  EXPECT_EQ(single.values.params[0].type, MaterialParam::TypeColor);
}

TEST_F(SingleEffectTest, TheFallbackEffectLightsTheSurfaceFacingItsLights) {
  struct Case {
    const char* technique;
    D3DCOLOR background;
    D3DXVECTOR4 dirDir;
    D3DXVECTOR4 pointPos;
    int rgb[3];
  };
  // Red and blue directional lights, a green point light, a dim blue ambient.
  const D3DXVECTOR4 front(0, 0, 1, 0), behind(0, 0, -1, 0), near(0, 0, -1, 3), far(0, 0, -10, 3);
  // The near light is 1.5 in front of the quad at z 0.5, and 1 - 1.5 / 3 = 0.5 gives green 128;
  // the far one, 10.5 away, gives nothing. Ambient 0.5 gives blue 128 in the first batches. The
  // last row stays black, so added batches leave ambient out, and the background's green 0x40 = 64
  // surviving in Dir2_Add shows that they add to what is already drawn.
  const Case cases[] = {
      {"RenderEMD", 0xFF000000, front, near, {255, 255, 0}},
      {"RenderEMD_Dir1", 0xFF000000, front, near, {255, 0, 128}},
      {"RenderEMD_Dir1", 0xFF000000, behind, near, {0, 0, 128}},
      {"RenderEMD_Dir2_Add", 0xFF004000, front, near, {255, 64, 255}},
      {"RenderEMD_Point1", 0xFF000000, front, near, {0, 128, 128}},
      {"RenderEMD_Point1_Add", 0xFF000000, front, far, {0, 0, 0}},
  };
  ID3DXEffect* effect = Create();
  ASSERT_NE(effect, nullptr);
  // Strip order, so four vertices make two triangles. With identity matrices the positions are
  // already clip coordinates. The yellow vertex colour shows only in the unlit technique; the lit
  // rows expect blue, which yellow would remove.
  const QuadVertex quad[] = {{-1, 1, 0.5f, 0, 0, -1, 0xFFFFFF00, 0, 0},
                             {1, 1, 0.5f, 0, 0, -1, 0xFFFFFF00, 1, 0},
                             {-1, -1, 0.5f, 0, 0, -1, 0xFFFFFF00, 0, 1},
                             {1, -1, 0.5f, 0, 0, -1, 0xFFFFFF00, 1, 1}};
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.technique);
    // Both lights are always set. Dir1 must take the red one alone, while Dir2 takes red and blue.
    const D3DXVECTOR4 dirColor[2] = {D3DXVECTOR4(1, 0, 0, 1), D3DXVECTOR4(0, 0, 1, 1)};
    const D3DXVECTOR4 dirDir[2] = {c.dirDir, c.dirDir};
    const D3DXVECTOR4 ambient(0, 0, 0.5f, 1), pointColor(0, 1, 0, 1);
    effect->SetMatrix("matWorldViewProj", &identity);
    effect->SetMatrix("mWorld", &identity);
    effect->SetVector("ambient", &ambient);
    effect->SetVectorArray("dir_color", dirColor, 2);
    effect->SetVectorArray("dir_dir", dirDir, 2);
    effect->SetVectorArray("pt_color", &pointColor, 1);
    effect->SetVectorArray("pt_pos", &c.pointPos, 1);
    BeginFrame(c.background);
    Device()->SetFVF(kQuadFvf);
    ASSERT_EQ(effect->SetTechnique(c.technique), D3D_OK);
    UINT passes = 0;
    effect->Begin(&passes, 0);
    for (UINT pass = 0; pass < passes; ++pass) {
      effect->BeginPass(pass);
      Device()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex));
      effect->EndPass();
    }
    effect->End();
    // Pixels are stored row by row. The tolerance of 4 below absorbs rounding, since half
    // intensity is 127.5.
    uint32_t centre = EndFrame()[(Height / 2) * Width + Width / 2];
    EXPECT_NEAR(Red(centre), c.rgb[0], 4);
    EXPECT_NEAR(Green(centre), c.rgb[1], 4);
    EXPECT_NEAR(Blue(centre), c.rgb[2], 4);
  }
  effect->Release();
}
