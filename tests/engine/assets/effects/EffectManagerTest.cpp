/*
 * Drives EffectManager through its two ways of loading: packed content, read from an archive
 * installed as a module resource, and loose files under Data/Shaders, whose sources are compiled
 * while Init runs. Init fills the entries and templates, Find turns a name into a handle, and that
 * handle goes through Begin, BeginPass, EndPass and End, while material templates are applied by
 * reference. The tests share process-wide state: the resource module path, g_RenderDevice, g_Log
 * and the current folder, against which the loose paths are resolved. Whatever Init is to find
 * must therefore be in place before it is called.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/files/LogFile.h"
#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"
#include "platform/d3dx9/EffectBinary.h"
#include "platform/d3dx9/EffectSource.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Two techniques of one and two passes over the parameters a material sets.
const char kEffect[] = R"(
float4x4 matWorldViewProj;
float Power = 1.0;
float4 Color = {1, 1, 1, 1};
int Count = 0;

vertexshader PlainVS %{
  in vec4 position;
  void main() { gl_Position = position * matWorldViewProj; }
%}

pixelshader PlainPS %{
  out vec4 color;
  void main() { color = Color * Power * float(Count + 1); }
%}

technique One {
  pass P0 { VertexShader = PlainVS; PixelShader = PlainPS; }
}

technique Two {
  pass P0 { VertexShader = PlainVS; PixelShader = PlainPS; }
  pass P1 { VertexShader = PlainVS; PixelShader = PlainPS; ZWRITEENABLE = FALSE; }
}
)";

// The technique key holds the name of an effect file, Glow, and not one of the techniques One and
// Two inside kEffect. A colour is four components split by percent signs, so value1 gives r 0.25,
// g 0.5, b 0.75 and a 1.
const char kMaterial[] =
    "[material]\ntechnique=Glow\nnumparams=3\nname0=Power\ntype0=float\nvalue0=0.5\n"
    "name1=Color\ntype1=color\nvalue1=0.25%0.5%0.75%1\nname2=Count\ntype2=int\nvalue2=2\n";

// Compiles kEffect in memory and returns it in the binary form that the archive tests pack as
// .fxo. A compile error fails the test through EXPECT_TRUE, which does not stop it, because ASSERT
// macros cannot be used in a function that returns a value.
std::string CompiledEffect() {
  EffectDescription description;
  std::string errors;
  EXPECT_TRUE(EffectSource::Compile(kEffect, "Test.fx", &description, &errors)) << errors;
  return EffectBinary::Write(description);
}

// Installs the archive as the MEDIADATA resource of a stand-in module.
void InstallArchive(const RarArchiveWriter& archive) {
  std::string bytes = archive.Bytes();
  std::string module = test::TempFolder() + "/module.bin";
  // BeginUpdateResourceA opens an existing file, so the module must be written first. The ASSERT
  // lines below leave this helper only; the calling test runs on after a failure.
  test::WriteFile(module, "image");
  HANDLE update = BeginUpdateResourceA(module.c_str(), 0);
  ASSERT_NE(update, nullptr);
  ASSERT_TRUE(UpdateResourceA(update, "MEDIADATA", MAKEINTRESOURCEA(MediaArchive::kResourceId), 0x400,
                              bytes.data(), static_cast<DWORD>(bytes.size())));
  // The resource reaches the file here; passing 0 commits the update rather than discarding it.
  // The path is handed over afterwards, so a reader never sees a module without its archive.
  ASSERT_TRUE(EndUpdateResourceA(update, 0));
  SetResourceModulePath(module.c_str());
}

// True for a folder as well as a file, and false whenever stat fails for whatever reason. Relative
// names resolve against the current folder.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The project's effect compiler where the working folder keeps its tools.
void PutOurCompilerInDataBin() {
  // The copy overwrites the error code of create_directories, so the one check at the end reports
  // both: without the folder the copy fails too. copy_file carries the permission bits over, which
  // keeps the copied compiler executable.
  std::error_code error;
  fs::create_directories("Data/Bin", error);
  fs::copy_file(std::string(TESSARY_FXC_FOLDER) + "/fxc", "Data/Bin/fxc",
                fs::copy_options::overwrite_existing, error);
  ASSERT_FALSE(error) << error.message();
}

// Fixture that owns one manager per test and undoes the process-wide resource path afterwards.
// Tests call LoadArchive for packed content, or write loose files and call Init themselves.
class EffectManagerTest : public test::OffscreenDevice {
 protected:
  void TearDown() override {
    // The manager goes first, while the device its effects were made on is still up. Clearing the
    // path keeps a later test from reading this test's archive.
    manager.reset();
    SetResourceModulePath(nullptr);
    OffscreenDevice::TearDown();
  }

  // Loads the archive of the named entries as the packed content.
  void LoadArchive(const std::vector<std::pair<std::string, std::string>>& files) {
    RarArchiveWriter archive;
    for (const auto& file : files) ASSERT_TRUE(archive.AddFile(file.first, file.second, 0)) << file.first;
    InstallArchive(archive);
    // The flag must be set before Init, which reads it to choose between the archive and the loose
    // folders.
    manager->packed = true;
    manager->Init(nullptr);
  }

  void ExpectEntry(size_t index, const char* fileName, const char* folder) {
    // Guards the indexing below. On failure it leaves this helper, not the test.
    ASSERT_LT(index, manager->entries.size());
    EXPECT_STREQ(manager->entries[index].fileName, fileName);
    EXPECT_STREQ(manager->entries[index].folder, folder);
    EXPECT_NE(manager->entries[index].effect, nullptr);
  }

  // Built together with the fixture, before SetUp runs. Nothing is loaded until Init, so a test
  // may still change the manager's settings or its files.
  std::unique_ptr<EffectManager> manager = std::make_unique<EffectManager>();
};

}  // namespace

TEST_F(EffectManagerTest, PackedContentLoadsEveryEffectAndTemplateUnderTheShaderFolder) {
  const std::string effect = CompiledEffect();
  // Of these eleven files four load as effects and two as templates. The folder prefix is matched
  // with its letter case and without a closing separator, so ShadersX.fxo is taken and
  // data\shaders\Lower.fxo is not. The extension ignores case, which lets Caps.FXO in. Broken.fxo
  // has the right name but unusable content, and Empty.emt has a section without any keys; both
  // are left out.
  LoadArchive({{"Data\\Shaders\\Glow.fxo", effect},
               {"Data\\Shaders\\EMD\\Glow.fxo", effect},
               {"Data\\ShadersX.fxo", effect},
               {"Data\\Shaders\\Caps.FXO", effect},
               {"data\\shaders\\Lower.fxo", effect},
               {"Data\\Meshes\\Other.fxo", effect},
               {"Data\\Shaders\\Broken.fxo", "TFXO not an effect"},
               {"Data\\Shaders\\Notes.txt", "text"},
               {"Data\\Shaders\\EMD\\Stone.emt", kMaterial},
               {"Data\\Shaders\\EMD\\Mine.MTL", kMaterial},
               {"Data\\Shaders\\EMD\\Empty.emt", "[material]\n"}});
  ASSERT_EQ(manager->entries.size(), 4u);
  ExpectEntry(0, "Glow.fxo", "Data\\Shaders\\");
  ExpectEntry(1, "Glow.fxo", "Data\\Shaders\\EMD\\");
  ExpectEntry(2, "ShadersX.fxo", "Data\\");
  ExpectEntry(3, "Caps.FXO", "Data\\Shaders\\");

  ASSERT_EQ(manager->templates.size(), 2u);
  // Templates drop the extension from their name, while effect entries keep theirs. The extension
  // survives as userFlag: 0 for .emt and 1 for .mtl, in either letter case.
  EXPECT_STREQ(manager->templates[0].name, "Stone");
  EXPECT_STREQ(manager->templates[0].folder, "Data\\Shaders\\EMD\\");
  EXPECT_EQ(manager->templates[0].userFlag, 0);
  EXPECT_STREQ(manager->templates[1].name, "Mine");
  EXPECT_EQ(manager->templates[1].userFlag, 1);
  EXPECT_FLOAT_EQ(manager->templates[1].values.params[1].g, 0.5f);
}

TEST_F(EffectManagerTest, FindIgnoresLetterCaseAndTakesTheFirstLoaded) {
  const std::string effect = CompiledEffect();
  LoadArchive({{"Data\\Shaders\\Glow.fxo", effect}, {"Data\\Shaders\\EMD\\glow.fxo", effect}});
  struct Case {
    const char* name;
    int index;
  };
  // The name is compared whole and without its extension, so both "Glow.fxo" and the shorter "Glo"
  // miss. Both loaded files match "glow", and index 0 shows that load order decides. The handle
  // keeps the name as it was asked for, even on a miss.
  const Case cases[] = {{"Glow", 0}, {"glow", 0}, {"GLOW", 0}, {"Glow.fxo", -1}, {"Glo", -1}, {"", -1}};
  for (const Case& c : cases) {
    EffectHandle handle = manager->Find(c.name);
    EXPECT_EQ(handle.index, c.index) << c.name;
    EXPECT_STREQ(handle.name, c.name);
  }
}

TEST_F(EffectManagerTest, AHandleWithoutEffectDoesNothing) {
  // Init has not run here, so there are no entries and any name gives index -1.
  EffectHandle missing = manager->Find("Missing");
  ASSERT_EQ(missing.index, -1);
  // Leftover counts from an earlier run. Begin has to clear them even when it finds no effect, or
  // BeginPass would go on with passes that do not exist.
  manager->passCount = 5;
  manager->currentPass = 3;
  manager->Begin(missing, "One");
  EXPECT_EQ(manager->passCount, 0u);
  EXPECT_EQ(manager->currentPass, 0u);
  EXPECT_FALSE(manager->BeginPass(missing));
  manager->EndPass(missing);
  EXPECT_EQ(manager->currentPass, 0u);
  EXPECT_EQ(manager->End(missing), -1);
  // These calls have nothing to check; the test is that they return without touching an effect.
  manager->SetFloat(missing, "Power", 1.0f);
  manager->SetMatrix(missing, "matWorldViewProj", D3DXMATRIX());
  manager->CommitChanges(missing);
  EXPECT_EQ(manager->GetCurrentHandle().index, -1);
}

TEST_F(EffectManagerTest, ATechniqueRunsEachOfItsPassesOnce) {
  LoadArchive({{"Data\\Shaders\\Glow.fxo", CompiledEffect()}});
  EffectHandle glow = manager->Find("Glow");
  struct Case {
    const char* technique;
    int passes;
  };
  // An unknown technique begins nothing, even right after another ran.
  const Case cases[] = {{"Two", 2}, {"One", 1}, {"Three", 0}, {"Two", 2}};
  for (const Case& c : cases) {
    manager->Begin(glow, c.technique);
    int drawn = 0;
    // The manager counts the passes itself, so the loop hands over no pass number and ends when
    // BeginPass returns false. EndPass must follow each successful BeginPass.
    while (manager->BeginPass(glow)) {
      ++drawn;
      manager->EndPass(glow);
      // Keeps a BeginPass that never returns false from hanging the test: it stops at the fourth
      // pass, two more than the longest technique has.
      ASSERT_LE(drawn, 3);
    }
    EXPECT_EQ(drawn, c.passes) << c.technique;
    if (c.passes > 0) {
      EXPECT_EQ(manager->GetCurrentHandle().index, glow.index);
      EXPECT_EQ(manager->End(glow), D3D_OK);
    } else {
      // End answers -1 when no technique was begun, so callers can tell that from a real D3DX
      // result. The last case then runs Two again to show that the failed Begin left the manager
      // usable.
      EXPECT_EQ(manager->End(glow), -1);
    }
    EXPECT_EQ(manager->GetCurrentHandle().index, -1);
  }
}

TEST_F(EffectManagerTest, WithCullNoneEveryPassBeginsWithCullingOff) {
  LoadArchive({{"Data\\Shaders\\Glow.fxo", CompiledEffect()}});
  EffectHandle glow = manager->Find("Glow");
  struct Case {
    int flag;
    DWORD cull;
  };
  // The passes of kEffect set no cull mode, so with flag 0 they see D3DCULL_CCW, the Direct3D 9
  // default.
  const Case cases[] = {{1, D3DCULL_NONE}, {0, D3DCULL_CCW}};
  for (const Case& c : cases) {
    manager->SetCullNone(c.flag);
    manager->Begin(glow, "Two");
    int passes = 0;
    while (manager->BeginPass(glow)) {
      DWORD cull = 0;
      // Read between BeginPass and EndPass, the moment at which a draw would use the state.
      g_RenderDevice.GetRenderState(D3DRS_CULLMODE, &cull);
      EXPECT_EQ(cull, c.cull) << "flag " << c.flag << ", pass " << passes;
      // What a draw sets between passes does not carry into the next.
      g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
      manager->EndPass(glow);
      ++passes;
    }
    manager->End(glow);
    EXPECT_EQ(passes, 2);
  }
}

TEST_F(EffectManagerTest, AMaterialSetsEveryParameterOnItsEffect) {
  LoadArchive({{"Data\\Shaders\\Glow.fxo", CompiledEffect()}, {"Data\\Shaders\\EMD\\Stone.emt", kMaterial}});
  MaterialInstance* instance = manager->CreateMaterialInstance("Stone");
  ASSERT_NE(instance, nullptr);
  // Changes the instance's own values only. The template still holds 0.5, which the first
  // ApplyMaterial below must send to the effect.
  instance->SetFloat("Power", 0.75f);
  manager->ApplyMaterial(*instance->materialTemplate);
  ID3DXEffect* effect = manager->entries[0].effect;
  float power = 0.0f;
  effect->GetFloat("Power", &power);
  EXPECT_FLOAT_EQ(power, 0.5f) << "the template's own values are current";
  // ApplyMaterial sends whatever currentValues points to. After the switch Power comes out as
  // 0.75, while Color and Count keep the template's numbers because the instance holds them as
  // well.
  instance->materialTemplate->currentValues = &instance->values;
  manager->ApplyMaterial(*instance->materialTemplate);
  float color[4] = {};
  INT count = 0;
  effect->GetFloat("Power", &power);
  effect->GetFloatArray("Color", color, 4);
  effect->GetInt("Count", &count);
  EXPECT_FLOAT_EQ(power, 0.75f);
  EXPECT_FLOAT_EQ(color[0], 0.25f);
  EXPECT_FLOAT_EQ(color[2], 0.75f);
  EXPECT_EQ(count, 2);
  instance->Release();
}

TEST_F(EffectManagerTest, LooseModeCompilesAMissingCompiledEffectForTheNextStart) {
  // mkdir creates one level at a time and fails on a folder that exists, so these lines also check
  // that the test starts in a folder without Data.
  ASSERT_EQ(mkdir("Data", 0755), 0);
  ASSERT_EQ(mkdir("Data/Shaders", 0755), 0);
  ASSERT_EQ(mkdir("Data/Shaders/EMD", 0755), 0);
  // Init runs the compiler, so it has to be in place before that call.
  PutOurCompilerInDataBin();
  test::WriteFile("Data/Shaders/Loose.fx", kEffect);
  test::WriteFile("Data/Shaders/Broken.fx", "float x = ;");
  // A name no shell would take as written reaches the compiler unchanged.
  test::WriteFile("Data/Shaders/Odd \"$(touch gone)\";.fx", kEffect);
  test::WriteFile("Data/Shaders/EMD/Skinned.FX", kEffect);
  test::WriteFile("Data/Shaders/EMD/Stone.emt", kMaterial);
  test::WriteFile("Data/Shaders/EMD/Mine.mtl", kMaterial);
  manager->Init(nullptr);
  // Five sources make three entries plus none for Broken.fx, whose error stops neither the other
  // files nor Init. Skinned.FX shows that the source extension ignores case and that the compiled
  // file ends in a lower-case .fxo.
  ASSERT_EQ(manager->entries.size(), 3u);
  ExpectEntry(0, "Loose.fxo", "Data\\Shaders\\");
  ExpectEntry(1, "Odd \"$(touch gone)\";.fxo", "Data\\Shaders\\");
  ExpectEntry(2, "Skinned.fxo", "Data\\Shaders\\EMD\\");
  EXPECT_TRUE(Exists("Data/Shaders/Odd \"$(touch gone)\";.fxo"));
  // A shell expanding the file name would have run the touch inside it and left this file behind.
  EXPECT_FALSE(Exists("gone"));
  EXPECT_TRUE(Exists("Data/Shaders/Loose.fxo"));
  EXPECT_TRUE(Exists("Data/Shaders/EMD/Skinned.fxo"));
  EXPECT_FALSE(Exists("Data/Shaders/Broken.fxo"));
  ASSERT_EQ(manager->templates.size(), 2u);
  EXPECT_STREQ(manager->templates[0].name, "Stone");
  // Loose templates keep the folder exactly as the scan spelled it, with doubled slashes and a
  // closing backslash, unlike the effects' folder above.
  EXPECT_STREQ(manager->templates[0].folder, "Data//Shaders//EMD//\\");
  EXPECT_EQ(manager->templates[1].userFlag, 1);

  // The next start takes the compiled file, whatever its source holds now.
  test::WriteFile("Data/Shaders/Loose.fx", "float x = ;");
  // A second manager in the same process plays the next start. Loose.fx no longer compiles, so a
  // third entry and the two passes of technique Two can come only from the .fxo written before.
  EffectManager next;
  next.Init(nullptr);
  ASSERT_EQ(next.entries.size(), 3u);
  EXPECT_STREQ(next.entries[0].fileName, "Loose.fxo");
  EffectHandle loose = next.Find("loose");
  next.Begin(loose, "Two");
  EXPECT_EQ(next.passCount, 2u);
  next.End(loose);
}

// Only the project's own compiler runs, never another program of that name
// on PATH; without ours the source still loads, the compiled file is not
// written and the log says why.
TEST_F(EffectManagerTest, OnlyOurCompilerRunsNeverOneFoundOnPath) {
  const std::string planted = test::TempFolder() + "/planted";
  const std::string ran = test::TempFolder() + "/planted-ran";
  ASSERT_EQ(mkdir(planted.c_str(), 0755), 0);
  // The planted program leaves a marker file when it runs, which is how the test notices it. It
  // needs the executable bit set below, or a search of PATH would pass it over and the test would
  // prove nothing.
  test::WriteFile(planted + "/fxc", "#!/bin/sh\ntouch '" + ran + "'\n");
  ASSERT_EQ(chmod((planted + "/fxc").c_str(), 0755), 0);
  // The planted folder goes in front, so a plain search of PATH would choose it before any other
  // fxc.
  setenv("PATH", (planted + ":" + getenv("PATH")).c_str(), 1);
  ASSERT_EQ(mkdir("Data", 0755), 0);
  ASSERT_EQ(mkdir("Data/Shaders", 0755), 0);
  test::WriteFile("Data/Shaders/Loose.fx", kEffect);
  const std::string logPath = test::TempFolder() + "/effects.log";
  g_Log.Open(logPath.c_str());
  struct Case {
    bool oursInDataBin;
    bool compiled;
  } cases[] = {{false, false}, {true, true}};
  // The order of the cases matters: the one without a compiler comes first, since the other leaves
  // both the compiler and Loose.fxo in the folder. The effect loads in both.
  for (const Case& c : cases) {
    if (c.oursInDataBin) PutOurCompilerInDataBin();
    EffectManager loaded;
    loaded.Init(nullptr);
    ASSERT_EQ(loaded.entries.size(), 1u) << c.oursInDataBin;
    EXPECT_EQ(Exists("Data/Shaders/Loose.fxo"), c.compiled) << c.oursInDataBin;
    EXPECT_FALSE(Exists(ran)) << c.oursInDataBin;
  }
  // Closed before it is read back, so that the text below is the finished log.
  g_Log.Close();
  const std::string log = test::ReadFile(logPath);
  const std::string line = "Effect compiler not found beside the program or in Data/Bin: " + CurrentFolder() +
                           "/Data\\Shaders\\Loose.fxo is not written";
  EXPECT_NE(log.find(line), std::string::npos) << log;
  // The first and last place of the line being equal means it was logged exactly once, by the case
  // without a compiler.
  EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}
