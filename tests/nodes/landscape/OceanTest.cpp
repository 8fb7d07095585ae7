// The ocean node: its commands and ramps, where its patches lie, the scroll,
// the vertices it writes from the grid, its reflection cut at its level, and
// the extensions that serve it (ProjTexture, Reflection).
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/files/TextFileWriter.h"
#include "engine/render/BufferManager.h"
#include "nodes/landscape/Ocean.h"
#include "nodes/landscape/ProjTexture.h"
#include "nodes/landscape/Reflection.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NamedGroups.h"
#include "scene/NodeCommand.h"
#include "scene/RenderQueue.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/nodes/landscape/WaterNodeDevice.h"
#include "tests/support/TestSupport.h"

namespace {

const float kPi = 3.14159265f;

// The argument count is the size of args, which lets a case send a command that is too short. The
// vector behind the NodeCommand lives until HandleCommand has returned.
void Send(SceneNode* node, const char* command, std::vector<const char*> args) {
  NodeCommand sent(command, static_cast<int>(args.size()), args.data());
  node->HandleCommand(sent.command, sent.argCount, sent.args);
}

// A node made without Init and the scene playing.
class OceanCommands : public ::testing::Test {
 protected:
  // The playing flag belongs to the SceneManager instance that tests share, so TearDown clears it
  // again; otherwise a later test would start in a playing scene.
  void SetUp() override {
    ocean_ = NewNode<Ocean>();
    SceneManager::Instance().playing = true;
    ocean_->BeginPlay();
  }
  void TearDown() override {
    SceneManager::Instance().playing = false;
    DestroyNode(ocean_);
  }
  // A hundred equal steps make a ramp add up over many updates, which leaves some rounding; the
  // ramp results are therefore compared within 1e-4.
  void Play(float seconds) {
    for (int step = 0; step < 100; ++step) ocean_->Update(seconds / 100, -34);
  }

  Ocean* ocean_ = nullptr;
};

TEST_F(OceanCommands, CommandsRampTheirValuesWhilePlaying) {
  struct Case {
    const char* command;
    std::vector<const char*> args;
    float seconds;
    std::vector<std::pair<float Ocean::*, float>> expected;
  };
  // The last argument is the ramp's time in seconds: Height goes from 0.25 to 0.5 in 2 s, so after
  // 1 s it is 0.375. A time of 0 means 1 unit a second, which takes deltaZ from 0 to 3 in 3 s.
  // Command names ignore case, a command with too few arguments changes nothing, and text that is
  // no finite number reads as 0.
  const Case cases[] = {
      {"setWave",
       {"0.5", "1", "0.4", "2"},
       1.0f,
       {{&Ocean::Height, 0.375f}, {&Ocean::scale, 1.0f}, {&Ocean::Chopy, 0.4f}}},
      {"setWave", {"0.5", "1", "0.4", "2"}, 2.0f, {{&Ocean::Height, 0.5f}}},
      {"setDir", {"0", "5", "0"}, 3.0f, {{&Ocean::deltaX, 0.0f}, {&Ocean::deltaZ, 3.0f}}},
      {"setDir", {"0", "5", "0"}, 5.0f, {{&Ocean::deltaX, 0.0f}, {&Ocean::deltaZ, 5.0f}}},
      {"SETREFL", {"0.3", "2", "1"}, 1.0f, {{&Ocean::penaPow, 0.3f}, {&Ocean::refPow, 2.0f}}},
      {"setWave", {"0.5", "1", "0.4"}, 2.0f, {{&Ocean::Height, 0.25f}}},
      {"setDir", {"1", "2"}, 2.0f, {{&Ocean::deltaX, -3.0f}, {&Ocean::deltaZ, 0.0f}}},
      {"setWave",
       {"nan", "inf", "-inf", "1"},
       5.0f,
       {{&Ocean::Height, 0.0f}, {&Ocean::scale, 0.0f}, {&Ocean::Chopy, 0.0f}}},
      {"setRefl", {"x", "2", "nan"}, 0.5f, {{&Ocean::penaPow, 0.0f}, {&Ocean::refPow, 1.5f}}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Send(ocean_, c.command, c.args);
    Play(c.seconds);
    for (const auto& value : c.expected)
      EXPECT_NEAR(value.second, ocean_->*value.first, 1e-4) << c.command << " after " << c.seconds << " s";
  }
}

TEST_F(OceanCommands, ColourCommandsTakeBytes) {
  Send(ocean_, "setWtColor", {"255", "0", "51", "1"});
  Send(ocean_, "setEnvColor", {"0", "0", "255", "0"});
  Play(1.0f);
  EXPECT_NEAR(1.0f, ocean_->Water_color.r, 1e-4);
  EXPECT_NEAR(0.0f, ocean_->Water_color.g, 1e-4);
  EXPECT_NEAR(0.2f, ocean_->Water_color.b, 1e-4);
  EXPECT_NEAR(1.0f, ocean_->Env_color.b, 1e-4) << "t 0 moves at 1 a second";
  // EndPlay drops the ramped red of 1 for 11/255, so what a command did to the colour ends with
  // the play.
  ocean_->EndPlay();
  EXPECT_NEAR(11 / 255.0f, ocean_->Water_color.r, 1e-6);
  EXPECT_EQ(1.0f, ocean_->Water_color.a);
}

// A command while not playing sets targets; play start discards them.
TEST_F(OceanCommands, PlayStartDiscardsPendingTargets) {
  SceneManager::Instance().playing = false;
  Send(ocean_, "setWave", {"2", "3", "1", "1"});
  Play(1.0f);
  EXPECT_EQ(0.25f, ocean_->Height);
  SceneManager::Instance().playing = true;
  ocean_->BeginPlay();
  // The command's time was 1, so if its targets had outlived BeginPlay, this second would take
  // Height to 2 and scale to 3.
  Play(1.0f);
  EXPECT_EQ(0.25f, ocean_->Height);
  EXPECT_EQ(1.0f, ocean_->scale);
}

TEST(OceanPlaces, TheEyeSnapsInTheSeasOwnUnitsAndTheScrollWraps) {
  struct Snap {
    float eye, scale, expected;
  };
  // The eye is divided by the scale, cut towards zero to a multiple of 128 and moved back by 64:
  // 2000 / 0.5 = 4000 gives 3968 - 64 = 3904, and -200 gives -128 - 64 = -192. The last two cases
  // show a scale of 0 or less counting as 1.
  const Snap snaps[] = {{200, 1, 64},       {-200, 1, -192}, {0, 1, -64},
                        {2000, 0.5f, 3904}, {200, 0, 64},    {200, -2, 64}};
  for (const Snap& s : snaps)
    EXPECT_EQ(s.expected, Ocean::SnapEye(s.eye, s.scale)) << s.eye << " at " << s.scale;
  // With scale 0.5 the 14 patches around the snapped eye still hold it.
  const float origin = Ocean::SnapEye(2000, 0.5f);
  // The origin is 3904, so in world units the bounds are 0.5 * 3008 = 1504 and 0.5 * 4928 = 2464,
  // one on each side of 2000.
  EXPECT_LT(0.5f * (origin - 896), 2000);
  EXPECT_GT(0.5f * (origin + 896 + 128), 2000);

  struct Scroll {
    float offset, dt, drift, expected;
  };
  // The offset is taken modulo 128 and kept from going negative: 1000 - 7 * 128 = 104, and 100 -
  // 1000 + 8 * 128 = 124. A float of 1e30 swallows the 5 and is itself a multiple of 128, hence 0;
  // a drift that is not a number gives 0 too.
  const Scroll scrolls[] = {{0, 1, 1000, 104}, {100, 1, -1000, 124}, {10, 0.5f, -3, 8.5f},
                            {127, 1, 1, 0},    {5, 1e30f, 1, 0},     {5, 1, NAN, 0}};
  for (const Scroll& s : scrolls) {
    const float scrolled = Ocean::Scroll(s.offset, s.dt, s.drift);
    EXPECT_NEAR(s.expected, scrolled, 1e-3) << s.offset << " + " << s.dt << " x " << s.drift;
    EXPECT_TRUE(scrolled >= 0 && scrolled < 128);
  }
}

TEST(OceanExtensions, TheGizmoAxisAngle) {
  struct Case {
    float vx, vz, angle;
  };
  // Angles start at 0 on the x axis, grow towards z and stay below 2 pi, so (1, -1) gives 7 pi / 4
  // where atan2 would give -pi / 4. The cases with vx = 0 have no quotient vz / vx to work from.
  const Case cases[] = {{1, -1, 7 * kPi / 4}, {-1, 0, kPi},         {1, 1, kPi / 4},
                        {0, 1, kPi / 2},      {0, -1, 3 * kPi / 2}, {1, 0, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(c.angle, ProjTexture::AxisAngle(c.vx, c.vz), 1e-5) << c.vx << "," << c.vz;
}

class OceanTest : public test::WaterNodeDevice {
 protected:
  void SetUp() override {
    WaterNodeDevice::SetUp();
    // The shader must be in place and compiled before a test makes its Ocean: a node made without
    // shaders gets no generator, as OceanWithoutShaders shows. If the effect is not found, the
    // assertion below keeps the test body from running.
    test::WriteFile("Data/Shaders/Ocean.fx", test::ReadFile(TESSARY_DATA_FOLDER "/Shaders/Ocean.fx"));
    g_EffectManager.CompileFolder("Data\\Shaders");
    ASSERT_NE(-1, g_EffectManager.Find("Ocean").index);
  }
  void TearDown() override {
    for (NodeGfx* extension : extensions_) DestroyGfx(extension);
    extensions_.clear();
    WaterNodeDevice::TearDown();
  }
  // The fixture owns what Attach returns, and TearDown destroys it. A test that destroys the
  // extensions itself must also clear extensions_, or they would be destroyed twice.
  template <class T>
  T* Attach(SceneNode* node) {
    T* extension = static_cast<T*>(T::Descriptor()->Create());
    extension->AttachTo(node);
    extensions_.push_back(extension);
    return extension;
  }
  std::vector<NodeGfx*> extensions_;
};

TEST_F(OceanTest, VerticesFromTheGrid) {
  Ocean* ocean = Make<Ocean>();
  for (int i = 0; i < Ocean::VertexSide; ++i) {
    for (int j = 0; j < Ocean::VertexSide; ++j) {
      // The simulation keeps the height as its third component and a vertex keeps it in y, so grid
      // (x, z, height) becomes vertex (x, y, z), with the height scaled by the node's Height of
      // 0.25.
      ocean->grid[i][j][0] = 4.0 * i;
      ocean->grid[i][j][1] = 4.0 * j + 1;
      ocean->grid[i][j][2] = 2.0;
      ocean->gridNormals[i][j][0] = 3.0;
      ocean->gridNormals[i][j][1] = -2.0;
      ocean->gridNormals[i][j][2] = 16.0;
    }
  }
  std::vector<MeshVertex> vertices(Ocean::PatchVertices);
  ocean->FillVertices(vertices.data());
  // Row 5, column 7 of a patch 33 vertices wide: x = 4 * 5 = 20 and z = 4 * 7 + 1 = 29. The normal
  // comes out along (3, 6, -2), whose length is 7.
  const MeshVertex& v = vertices[33 * 5 + 7];
  EXPECT_FLOAT_EQ(20.0f, v.x);
  EXPECT_FLOAT_EQ(2.0f * 0.25f, v.y);
  EXPECT_FLOAT_EQ(29.0f, v.z);
  EXPECT_FLOAT_EQ(3.0f / 7.0f, v.nx);
  EXPECT_FLOAT_EQ(6.0f / 7.0f, v.ny);
  EXPECT_FLOAT_EQ(-2.0f / 7.0f, v.nz);
  EXPECT_EQ(0xFFFFFFFFu, v.colour);
  EXPECT_FLOAT_EQ(0.09375f * 5, v.u);
  EXPECT_FLOAT_EQ(0.09375f * 7, v.v);
  const uint16_t* indices = static_cast<const uint16_t*>(g_BufferManager.LockIndexBuffer(ocean->indexBuffer));
  ASSERT_NE(nullptr, indices);
  // The first cell as two triangles sharing the edge from 0 to 34. A row has 33 vertices, so 33
  // and 34 lie in the next one.
  const uint16_t first[6] = {0, 1, 34, 0, 34, 33};
  EXPECT_EQ(0, memcmp(first, indices, sizeof first));
  g_BufferManager.UnlockIndexBuffer(ocean->indexBuffer);
  EXPECT_FALSE(ocean->UseFog);
  EXPECT_NE(nullptr, ocean->generator);
}

TEST_F(OceanTest, ACopyKeepsItsOwnGeneratorBuffersAndTarget) {
  Ocean* ocean = Make<Ocean>();
  ocean->Chopy = 0.9f;
  ocean->Update(0.25f, -34);
  Ocean* copy = static_cast<Ocean*>(Ocean::Descriptor()->Clone(ocean));
  EXPECT_EQ(0.9f, copy->Chopy);
  EXPECT_EQ(ocean->time, copy->time);
  EXPECT_EQ(ocean->h0.re[100], copy->h0.re[100]);
  // The values are copied but the resources are not shared, so destroying the copy below leaves
  // the original with its own.
  EXPECT_NE(ocean->generator.get(), copy->generator.get());
  EXPECT_NE(ocean->vertexBuffer, copy->vertexBuffer);
  EXPECT_NE(ocean->reflection.target.index, copy->reflection.target.index);
  DestroyNode(copy);
}

// The reflection at "OffsetY" 2: what stands above 2 shows mirrored, what lies
// below is cut, the rest stays black; the node is drawn culling clockwise.
TEST_F(OceanTest, TheReflectionIsCutAtTheWaterLevel) {
  const char* solid = R"FX(float4x4 matWorldViewProj;
vertexshader VS %{ in vec4 position; void main() { gl_Position = position * matWorldViewProj; } %}
pixelshader PS %{ out vec4 color; void main() { color = vec4(1.0, 0.0, 0.0, 1.0); } %}
technique Solid { pass P0 { VertexShader = VS; PixelShader = PS; CULLMODE = NONE; } }
)FX";
  ID3DXEffect* effect = nullptr;
  ASSERT_EQ(D3D_OK, D3DXCreateEffect(Device(), solid, UINT(strlen(solid)), nullptr, nullptr, 0, nullptr,
                                     &effect, nullptr));
  Ocean* ocean = Make<Ocean>();
  ocean->OffsetY = 2.0f;
  // A model-like node: the column, entered through its Reflection.
  class Column : public SceneNode {
   public:
    ID3DXEffect* effect = nullptr;
    DWORD cullMode = 0;
    void Render(float, int) override {
      const float strip[4][3] = {{-1, 0.5f, 0}, {-1, 3.5f, 0}, {1, 0.5f, 0}, {1, 3.5f, 0}};
      D3DXMATRIX wvp = g_RenderDevice.GetWorldViewProjection();
      effect->SetMatrix("matWorldViewProj", &wvp);
      UINT passes = 0;
      // Begin with flags 0 saves the device state and End restores it, so the CULLMODE = NONE of
      // the pass is gone again when the cull mode is read after End.
      effect->Begin(&passes, 0);
      effect->BeginPass(0);
      g_RenderDevice.device->SetFVF(D3DFVF_XYZ);
      g_RenderDevice.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof strip[0]);
      effect->EndPass();
      effect->End();
      // The culling fixed-function draws of the node meet.
      g_RenderDevice.GetRenderState(D3DRS_CULLMODE, &cullMode);
    }
  };
  Column* column = NewNode<Column>();
  column->effect = effect;
  RenderQueue::Instance().Add(column, &RenderNodeEntry, nullptr, 0);
  Attach<Reflection>(column);
  LookAt(D3DXVECTOR3(0, 2.5f, -4), D3DXVECTOR3(0, 2.5f, 0));
  g_RenderDevice.BeginScene();
  ocean->RenderReflection();
  g_RenderDevice.EndScene();
  const std::vector<uint32_t> target = ReadTarget<uint32_t>(ocean->reflection.target, D3DFMT_A8R8G8B8);
  // Height y in the target shows what stands at 2 * 2 - y. Red at 1 is therefore the column at 3,
  // and 3 would show the column at 1 if the part below the level were not cut.
  auto seen = [&](float y) {
    int px = 0, py = 0;
    PixelOf(D3DXVECTOR3(0, y, 0), WaterReflection::TargetSide, &px, &py);
    return target[size_t(py) * WaterReflection::TargetSide + px];
  };
  EXPECT_EQ(0xFFFF0000u, seen(1.0f)) << "the mirror of the column's part at 3";
  EXPECT_EQ(0x00000000u, seen(3.0f)) << "the mirror of its part at 1, below the water";
  EXPECT_EQ(DWORD(D3DCULL_CW), column->cullMode) << "the mirror turns the winding over";
  DWORD after = 0;
  g_RenderDevice.GetRenderState(D3DRS_CULLMODE, &after);
  EXPECT_EQ(DWORD(D3DCULL_CCW), after);
  // The queue entry and the extensions go while the column they refer to still exists, and
  // clearing the list keeps TearDown from destroying the extensions again.
  RenderQueue::Instance().Remove(column, &RenderNodeEntry, nullptr);
  for (NodeGfx* extension : extensions_) DestroyGfx(extension);
  extensions_.clear();
  DestroyNode(column);
  effect->Release();
}

TEST_F(OceanTest, ReflectionsKeepTheirNodeInTheGroupOnce) {
  Ocean* holder = Make<Ocean>();
  Reflection* first = Attach<Reflection>(holder);
  Attach<Reflection>(holder);
  NamedGroup* group = NamedGroups::Instance().Find(WaterReflection::Group);
  ASSERT_NE(nullptr, group);
  EXPECT_EQ(1, std::count(group->members.begin(), group->members.end(), holder));
  // Membership is not counted per Reflection: two of them give one entry, and the first release
  // takes the node out while the second is still attached.
  first->Release();
  EXPECT_EQ(0, std::count(group->members.begin(), group->members.end(), holder))
      << "either release removes it";
}

TEST_F(OceanTest, ProjTextureSavesAndLoadsItsElements) {
  // The eye is moved before Attach because the new ProjTexture takes its centre from it. These
  // values are static, so the test sets xc and zc to 0 at the end.
  ViewCamera::xc = 12.5f;
  ViewCamera::zc = -3.25f;
  Ocean* ocean = Make<Ocean>();
  ProjTexture* projection = Attach<ProjTexture>(ocean);
  EXPECT_EQ(12.5f, projection->x) << "centred at the eye";
  EXPECT_EQ(-3.25f, projection->z);
  EXPECT_STREQ("cannon_plat.tga", projection->first_layer_name);
  // The loaded size is compared exactly, so the text must carry enough digits; six significant
  // ones would give 7.12346.
  projection->size = 7.123456f;
  projection->angle = 1.5f;
  projection->sec_layer_tile = 3.25f;
  projection->use_secondLayer = true;
  const std::string path = test::TempFolder() + "/projection.xml";
  {
    // The block ends the writer's life before the file is read back, as no other statement here
    // closes it.
    TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path.c_str()));
    writer.WriteIndented(0, "<Properties>\n");
    projection->Save(writer);
    writer.WriteIndented(0, "</Properties>\n");
  }
  const std::string saved = test::ReadFile(path);
  const size_t firstFlag = saved.find("<use_secondLayer"), x = saved.find("<x "),
               tile = saved.find("<sec_layer_tile");
  const size_t secondFlag = saved.find("<use_secondLayer", firstFlag + 1);
  EXPECT_TRUE(firstFlag < x && tile < secondFlag && secondFlag != std::string::npos) << saved;
  ProjTexture* again = Attach<ProjTexture>(ocean);
  TiXmlDocument document;
  document.Parse(saved.c_str());
  again->Load(document.FirstChildElement("Properties"));
  EXPECT_EQ(12.5f, again->x);
  EXPECT_EQ(-3.25f, again->z);
  EXPECT_EQ(7.123456f, again->size);
  EXPECT_EQ(1.5f, again->angle);
  EXPECT_EQ(3.25f, again->sec_layer_tile);
  EXPECT_TRUE(again->use_secondLayer);
  ViewCamera::xc = ViewCamera::zc = 0;
}

// A red picture laid over the origin colours the sea there only.
TEST_F(OceanTest, ASolidPictureColoursTheSeaNearTheOriginOnly) {
  mkdir("Data/Textures", 0755);
  test::WriteFile("Data/Textures/red.bmp", SolidBmp(8, 8, 255, 0, 0));
  Ocean* ocean = Make<Ocean>();
  ProjTexture* projection = Attach<ProjTexture>(ocean);
  snprintf(projection->first_layer_name, sizeof projection->first_layer_name, "red.bmp");
  snprintf(projection->first_layer_path, sizeof projection->first_layer_path, "Data/Textures/");
  projection->LoadLayers();
  // Attach centred the projection at the eye, so it is moved to the origin by hand. With a size of
  // 60 it does not reach the sea 500 units away.
  projection->x = projection->z = 0;
  projection->size = 60;
  ocean->Update(0.1f, -34);
  auto redAt = [&](float eyeX) {
    ViewCamera::xc = eyeX;
    ViewCamera::yc = 40;
    ViewCamera::zc = 0;
    // The 0.01 in z keeps the view from being exactly vertical, where an up vector along y would
    // leave the camera's sideways axis undefined.
    LookAt(D3DXVECTOR3(eyeX, 40, 0), D3DXVECTOR3(eyeX, 0, 0.01f));
    BeginFrame(0xFF000000);
    ocean->Render(0, Ocean::RenderLevel);
    projection->Render(0, ProjTexture::RenderLevel);
    const uint32_t pixel = At(EndFrame(), ScreenSide / 2, ScreenSide / 2);
    // Redness is red less the stronger of the other two, so white or grey gives 0 and a bright sea
    // does not pass for the picture; (200, 50, 60) gives 140.
    return Red(pixel) - std::max(Green(pixel), Blue(pixel));
  };
  EXPECT_GT(redAt(0), 80) << "over the origin";
  EXPECT_LT(redAt(500), 20) << "500 units away";
  ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = 0;
}

class OceanWithoutShaders : public test::WaterNodeDevice {
 protected:
  void SetUp() override { StartWith(false); }
};

TEST_F(OceanWithoutShaders, TheWavesStillMoveAndNothingIsProjected) {
  Ocean* ocean = Make<Ocean>();
  EXPECT_EQ(nullptr, ocean->generator);
  EXPECT_EQ(-1, ocean->cubeMap.index);
  const double before = ocean->grid[3][4][2];
  ocean->Update(0.5f, -34);
  EXPECT_NE(before, ocean->grid[3][4][2]);
  std::vector<MeshVertex> vertices(Ocean::PatchVertices);
  ocean->FillVertices(vertices.data());
  // Without a generator the vertices are pale blue, not white, and u grows ten times as fast:
  // vertex 33 opens row 1 and has 0.9375, against 0.09375 a row with shaders.
  EXPECT_EQ(0xFFAAAAFFu, vertices[40].colour);
  EXPECT_FLOAT_EQ(0.9375f, vertices[33].u);
}

}  // namespace
