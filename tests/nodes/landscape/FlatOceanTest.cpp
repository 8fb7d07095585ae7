// The flat sea: where its patch lies, its vertices for both capability
// answers, its copy, and its reflection read back from the target: nodes put
// in "ReflectedGeometry" drawn mirrored through an effect, with what lies
// below the clip plane cut.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/BufferManager.h"
#include "engine/render/MeshVertex.h"
#include "nodes/landscape/FlatOcean.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "scene/NamedGroups.h"
#include "scene/RenderQueue.h"
#include "scene/ViewCamera.h"
#include "tests/nodes/landscape/WaterNodeDevice.h"

namespace {

// The tests build a flat sea on a real device and read back its buffers, its reflection target and
// the finished frame. For the reflection, quads drawn with this small effect enter the group that
// the sea mirrors; Reflect renders the target and Seen looks up the texel where a world point
// falls. A second fixture starts the device without shader support and checks the plainer vertices
// that the sea then builds.
const char* kSolidEffect = R"FX(float4x4 matWorldViewProj;
float4 tint = {1, 1, 1, 1};
vertexshader VS %{
  in vec4 position;
  void main() { gl_Position = position * matWorldViewProj; }
%}
pixelshader PS %{
  out vec4 color;
  void main() { color = tint; }
%}
technique Solid { pass P0 { VertexShader = VS; PixelShader = PS; ZENABLE = TRUE; CULLMODE = CCW; } }
)FX";

// A square of one colour standing upright at z = 0 between two heights,
// drawn through an effect and entered in "ReflectedGeometry".
class StandingQuad : public SceneNode {
 public:
  // Called once after the node is made. It enters the node in the render queue and in the
  // reflection group, and Release has to undo both with the same arguments.
  void Place(ID3DXEffect* effect, float bottom, float top, D3DCOLOR colour) {
    effect_ = effect;
    bottom_ = bottom;
    top_ = top;
    colour_ = colour;
    RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, 0);
    NamedGroups::Instance().Add(this, WaterReflection::Group);
  }
  void Render(float dt, int level) override {
    struct Vertex {
      float x, y, z;
    };
    // Strip order: bottom and top on the left, then bottom and top on the right, which makes two
    // triangles.
    const Vertex strip[4] = {{-1, bottom_, 0}, {-1, top_, 0}, {1, bottom_, 0}, {1, top_, 0}};
    // Read at draw time, because the reflection pass draws through a mirrored view and a matrix
    // stored earlier would miss that.
    D3DXMATRIX wvp = g_RenderDevice.GetWorldViewProjection();
    effect_->SetMatrix("matWorldViewProj", &wvp);
    // The colour is packed as alpha, red, green, blue from the top byte down, so 0xFFFF0000 gives
    // a tint of (1, 0, 0). Its alpha byte is ignored and 1 is used.
    D3DXVECTOR4 tint(((colour_ >> 16) & 0xFF) / 255.0f, ((colour_ >> 8) & 0xFF) / 255.0f,
                     (colour_ & 0xFF) / 255.0f, 1.0f);
    effect_->SetVector("tint", &tint);
    UINT passes = 0;
    effect_->Begin(&passes, 0);
    effect_->BeginPass(0);
    // The mirror turns the winding: the pass culls as the water node asks.
    g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    g_RenderDevice.device->SetFVF(D3DFVF_XYZ);
    g_RenderDevice.device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(Vertex));
    effect_->EndPass();
    effect_->End();
  }
  void Release() override {
    RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
    NamedGroups::Instance().Remove(this, WaterReflection::Group);
  }

 private:
  // Borrowed: the fixture creates the effect and releases it after the quads are gone.
  ID3DXEffect* effect_ = nullptr;
  float bottom_ = 0, top_ = 0;
  D3DCOLOR colour_ = 0;
};

TEST(FlatOceanPatch, SnapsTheEyeBy512TowardZero) {
  struct Case {
    float eye;
    float corner;
  };
  // The eye is cut to a multiple of 512 toward zero, then 3584 is subtracted. 1000 gives 512 -
  // 3584 = -3072, and -700 gives -512 - 3584 = -4096. Both 511 and -511 give -3584; rounding down
  // instead would send -511 to -4096.
  const Case cases[] = {{1000, -3072}, {-700, -4096}, {511, -3584}, {-511, -3584},
                        {-512, -4096}, {512, -3072},  {0, -3584},   {1023.9f, -3072}};
  for (const Case& c : cases) EXPECT_EQ(c.corner, FlatOcean::PatchCorner(c.eye)) << c.eye;
}

class FlatOceanTest : public test::WaterNodeDevice {
 protected:
  void TearDown() override {
    // The quads go before the effect they point to, and the base class is torn down last.
    for (SceneNode* node : quads_) DestroyNode(node);
    quads_.clear();
    if (effect_) effect_->Release();
    WaterNodeDevice::TearDown();
  }

  void AddQuad(float bottom, float top, D3DCOLOR colour) {
    // Compiled for the first quad and then shared by the others. A failed assertion only leaves
    // this helper, not the test that called it.
    if (!effect_) {
      ASSERT_EQ(D3D_OK, D3DXCreateEffect(Device(), kSolidEffect, UINT(strlen(kSolidEffect)), nullptr, nullptr,
                                         0, nullptr, &effect_, nullptr));
    }
    StandingQuad* quad = NewNode<StandingQuad>();
    quad->Place(effect_, bottom, top, colour);
    quads_.push_back(quad);
  }

  // The eye 2 units above the sea looking level along +z at the quads.
  std::vector<uint32_t> Reflect(FlatOcean* sea) {
    LookAt(D3DXVECTOR3(0, 2, -4), D3DXVECTOR3(0, 2, 0));
    g_RenderDevice.BeginScene();
    // Direct3D draws belong between BeginScene and EndScene, and the target is read only after the
    // scene has ended.
    sea->RenderReflection();
    g_RenderDevice.EndScene();
    return ReadTarget<uint32_t>(sea->reflection.target, D3DFMT_A8R8G8B8);
  }

  uint32_t Seen(const std::vector<uint32_t>& target, float x, float y, float z) const {
    int px = 0, py = 0;
    // Projects through the view that Reflect set, so it must be called after it. The point has to
    // fall inside the target, as the index is not checked.
    PixelOf(D3DXVECTOR3(x, y, z), WaterReflection::TargetSide, &px, &py);
    return target[size_t(py) * WaterReflection::TargetSide + px];
  }

  ID3DXEffect* effect_ = nullptr;
  std::vector<SceneNode*> quads_;
};

// A node above the water shows mirrored below the horizon; one wholly
// below -0.1 is cut, so nothing shows where its mirror would be; the rest is
// the water colour with alpha 0.
TEST_F(FlatOceanTest, TheReflectionMirrorsWhatIsAboveAndCutsWhatIsBelow) {
  FlatOcean* sea = Make<FlatOcean>();
  // Mirrored at height 0, the red quad's 0.5 to 1.5 becomes -1.5 to -0.5, so the probe at -1 hits
  // its middle. The green quad would mirror to 0.5 to 1.5, around the probe at 1.
  AddQuad(0.5f, 1.5f, 0xFFFF0000);
  AddQuad(-1.5f, -0.5f, 0xFF00FF00);
  const std::vector<uint32_t> target = Reflect(sea);
  const uint32_t water = 0x001191DB;  // 0.07, 0.57, 0.86 times 255, truncated
  EXPECT_EQ(0xFFFF0000u, Seen(target, 0, -1.0f, 0)) << "the mirror of the quad above";
  // Also shows that the red quad, which really stands at this height, is not drawn unmirrored into
  // the target.
  EXPECT_EQ(water, Seen(target, 0, 1.0f, 0)) << "where the quad below would show mirrored";
  // x 3 lies beside both quads, which span -1 to 1.
  EXPECT_EQ(water, Seen(target, 3.0f, 1.0f, 0)) << "open water";
}

TEST_F(FlatOceanTest, AnEmptyGroupLeavesTheWaterColour) {
  FlatOcean* sea = Make<FlatOcean>();
  // Chosen to pass both ends of the range: 1.5 becomes 255, -0.2 becomes 0, and 0.5 becomes 127.5,
  // truncated to 0x7F.
  sea->Water_color = Color4(1.5f, -0.2f, 0.5f, 1.0f);
  const std::vector<uint32_t> target = Reflect(sea);
  // Asserted so that a wrong colour stops at the first texel instead of reporting a failure for
  // each one.
  for (uint32_t texel : target) ASSERT_EQ(0x00FF007Fu, texel) << "channels clamped to 0..255, alpha 0";
}

TEST_F(FlatOceanTest, ShadedVerticesAndIndices) {
  FlatOcean* sea = Make<FlatOcean>();
  const MeshVertex* vertices =
      static_cast<const MeshVertex*>(g_BufferManager.LockVertexBuffer(sea->vertexBuffer));
  ASSERT_NE(nullptr, vertices);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      // Vertices are stored with z running fastest: index 5 * i + j lies at column i along x and j
      // along z. Four cells of 1920 make the patch 7680 wide.
      const MeshVertex& v = vertices[5 * i + j];
      EXPECT_EQ(1920.0f * i, v.x);
      EXPECT_EQ(0.0f, v.y);
      EXPECT_EQ(1920.0f * j, v.z);
      EXPECT_EQ(1.0f, v.ny);
      EXPECT_EQ(0xFFFFFFFFu, v.colour);
      EXPECT_FLOAT_EQ(3.375f * i, v.u);
      EXPECT_FLOAT_EQ(3.375f * j, v.v);
    }
  }
  g_BufferManager.UnlockVertexBuffer(sea->vertexBuffer);
  const uint16_t* indices = static_cast<const uint16_t*>(g_BufferManager.LockIndexBuffer(sea->indexBuffer));
  ASSERT_NE(nullptr, indices);
  // A cell whose first vertex is a has the triangles a, a+1, a+6 and a, a+6, a+5. The first two
  // cells start at 0 and 1.
  const uint16_t first[12] = {0, 1, 6, 0, 6, 5, 1, 2, 7, 1, 7, 6};
  EXPECT_EQ(0, memcmp(first, indices, sizeof first));
  const uint16_t last[6] = {18, 19, 24, 18, 24, 23};
  // 16 cells of 6 indices make 96, so the last cell begins at index 90; its first vertex is 3 * 5
  // + 3 = 18.
  EXPECT_EQ(0, memcmp(last, indices + 90, sizeof last));
  g_BufferManager.UnlockIndexBuffer(sea->indexBuffer);
  EXPECT_NE(nullptr, sea->generator);
  EXPECT_STREQ("cubemap.dds", sea->Cubemap.fileName);
}

TEST_F(FlatOceanTest, ACopyKeepsItsOwnGeneratorBuffersAndTarget) {
  FlatOcean* sea = Make<FlatOcean>();
  // Set before cloning, so that the copy's values can be traced to this sea.
  sea->Falloff = 0.3f;
  sea->Octaves = 5;
  sea->Water_color = Color4(0.1f, 0.2f, 0.3f, 1.0f);
  FlatOcean* copy = static_cast<FlatOcean*>(FlatOcean::Descriptor()->Clone(sea));
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0.3f, copy->Falloff);
  EXPECT_EQ(5, copy->Octaves);
  EXPECT_EQ(0.2f, copy->Water_color.g);
  // The cube map is shared between the two, while the generator, both buffers and the reflection
  // target below must be separate, so that each node can change and give up its own.
  EXPECT_EQ(sea->cubeMap.index, copy->cubeMap.index);
  EXPECT_NE(sea->generator.get(), copy->generator.get());
  EXPECT_NE(sea->vertexBuffer, copy->vertexBuffer);
  EXPECT_NE(sea->indexBuffer, copy->indexBuffer);
  EXPECT_NE(sea->reflection.target.index, copy->reflection.target.index);
  DestroyNode(copy);
}

// The sea draws at level 11 and is drawn whatever the node's place says.
TEST_F(FlatOceanTest, TheSeaCoversTheViewBelowTheHorizon) {
  FlatOcean* sea = Make<FlatOcean>();
  // A place far from the eye, to show that the node's own position does not shift the water.
  sea->Move(500, 300, 700);
  // The eye is set in the camera's static members as well as through LookAt, and the two must
  // agree.
  ViewCamera::xc = 10;
  ViewCamera::yc = 3;
  ViewCamera::zc = -20;
  LookAt(D3DXVECTOR3(10, 3, -20), D3DXVECTOR3(10, 2, 0));
  sea->Update(0.1f, -34);
  BeginFrame(0xFF000000);
  sea->Render(0, FlatOcean::RenderLevel);
  const std::vector<uint32_t> frame = EndFrame();
  EXPECT_NE(0xFF000000u, At(frame, ScreenSide / 2, ScreenSide - 4) & 0xFFFFFFu) << "water below";
  EXPECT_EQ(0x000000u, At(frame, ScreenSide / 2, 4) & 0xFFFFFFu) << "nothing above the horizon";
  // These are static and outlive the test, so they are put back to zero for the tests that follow.
  ViewCamera::xc = ViewCamera::yc = ViewCamera::zc = 0;
}

class FlatOceanWithoutShaders : public test::WaterNodeDevice {
 protected:
  // Replaces the base set-up rather than adding to it, so that the device starts without shader
  // support.
  void SetUp() override { StartWith(false); }
};

TEST_F(FlatOceanWithoutShaders, FixedFunctionVerticesAndNoGenerator) {
  // Checks the premise first: on a device with shaders the expectations below would not apply.
  ASSERT_FALSE(g_RenderDevice.SupportsVertexShader(2, 0));
  FlatOcean* sea = Make<FlatOcean>();
  EXPECT_EQ(nullptr, sea->generator);
  EXPECT_EQ(-1, sea->cubeMap.index);
  EXPECT_STREQ("", sea->Cubemap.fileName);
  const MeshVertex* vertices =
      static_cast<const MeshVertex*>(g_BufferManager.LockVertexBuffer(sea->vertexBuffer));
  ASSERT_NE(nullptr, vertices);
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      EXPECT_EQ(0xFFAAAAFFu, vertices[5 * i + j].colour);
      // The texture repeats 5.5 times as often as on the shaded patch: 18.5625 per cell against
      // 3.375.
      EXPECT_FLOAT_EQ(18.5625f * i, vertices[5 * i + j].u);
      EXPECT_FLOAT_EQ(18.5625f * j, vertices[5 * i + j].v);
    }
  }
  g_BufferManager.UnlockVertexBuffer(sea->vertexBuffer);
  // Has no expectation of its own; it shows that an update runs through with no generator present.
  sea->Update(0.1f, -34);
}

}  // namespace
