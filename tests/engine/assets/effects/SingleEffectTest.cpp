#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "tests/engine/render/device/OffscreenDevice.h"

namespace {

const std::string kFolder = std::string(TESSARY_DATA_FOLDER) + "/Shaders/EMD/";

// Every technique a model may ask of the effect it falls back to: unlit, and
// each batch of up to four directional or point lights, first or added, each
// also skinned.
std::vector<std::string> ModelTechniques() {
  std::vector<std::string> names = {"RenderEMD"};
  for (const char* kind : {"Dir", "Point"}) {
    for (int count = 1; count <= 4; ++count) {
      std::string name = std::string("RenderEMD_") + kind + std::to_string(count);
      names.push_back(name);
      names.push_back(name + "_Add");
    }
  }
  size_t unskinned = names.size();
  for (size_t i = 0; i < unskinned; ++i) names.push_back(names[i] + "_Anim");
  return names;
}

using SingleEffectTest = test::OffscreenDevice;

}  // namespace

TEST_F(SingleEffectTest, TheFallbackEffectOffersEveryTechniqueAModelAsksFor) {
  ID3DXEffect* effect = nullptr;
  ID3DXBuffer* errors = nullptr;
  ASSERT_EQ(D3DXCreateEffectFromFileA(Device(), (kFolder + "Single.fx").c_str(), nullptr, nullptr, 0, nullptr,
                                      &effect, &errors),
            D3D_OK)
      << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
  for (const std::string& name : ModelTechniques()) {
    EXPECT_NE(effect->GetTechniqueByName(name.c_str()), nullptr) << name;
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
  EXPECT_EQ(single.values.NumDrPerPass, 4);
  EXPECT_EQ(single.values.NumPtPerPass, 4);
  ASSERT_EQ(single.values.numparams, 1);
  EXPECT_STREQ(single.values.params[0].name, "Color");
  EXPECT_EQ(single.values.params[0].type, MaterialParam::TypeColor);
}
