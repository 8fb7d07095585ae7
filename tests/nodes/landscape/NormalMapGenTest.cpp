// The normal map the generator draws from its height field, read back from
// the 16-bit target: a flat field points straight out of the surface, a
// rising one leans against its rise.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/RenderDevice.h"
#include "nodes/landscape/NormalMapGen.h"
#include "platform/system/System.h"
#include "tests/nodes/landscape/WaterNodeDevice.h"

namespace {

struct Texel64 {
  uint16_t r, g, b, a;
};

class NormalMapGenTest : public test::WaterNodeDevice {
 protected:
  Texel64 Middle(NormalMapGen& generator) {
    generator.Upload();
    generator.DrawNormalMap();
    const std::vector<Texel64> map = ReadTarget<Texel64>(generator.normalMap, D3DFMT_A16B16G16R16);
    return map[128 * NormalMapGen::MapSide + 128];
  }
};

TEST_F(NormalMapGenTest, FlatAndSlopedFields) {
  CrtSrand(1);
  NormalMapGen generator;
  ASSERT_NE(-1, generator.normalMap.index);
  ASSERT_NE(-1, generator.heightTexture.index);
  int32_t* field = generator.heights.Field();
  for (int i = 0; i < NormalMapHeights::FieldValues; ++i) field[i] = 0;
  Texel64 flat = Middle(generator);
  EXPECT_NEAR(32768, flat.r, 300);
  EXPECT_NEAR(32768, flat.g, 300);
  EXPECT_NEAR(65535, flat.b, 300);
  EXPECT_NEAR(32768, flat.a, 300) << "height 0 is level water";

  // Rising along u by 256 a texel.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) field[y * 128 + x] = (x - 64) * 256;
  Texel64 sloped = Middle(generator);
  EXPECT_LT(sloped.r, 31000) << "leans toward -u";
  EXPECT_NEAR(32768, sloped.g, 300);
  EXPECT_LT(sloped.b, flat.b);
}

// The heights tile, so the map's edges read the field's far side as their
// neighbour whatever address mode stage 0 was left with: a ridge along the
// first column (or row) makes both the first and the last one lean away.
TEST_F(NormalMapGenTest, TheMapWrapsRoundTheFieldsEdges) {
  CrtSrand(1);
  NormalMapGen generator;
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  struct Case {
    bool alongColumn;
    const char* what;
  };
  const Case cases[] = {{true, "a ridge along column 0"}, {false, "a ridge along row 0"}};
  const int last = NormalMapGen::MapSide - 1, middle = NormalMapGen::MapSide / 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t* field = generator.heights.Field();
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) field[y * 128 + x] = (c.alongColumn ? x : y) == 0 ? 8192 : 0;
    generator.Upload();
    generator.DrawNormalMap();
    const std::vector<Texel64> map = ReadTarget<Texel64>(generator.normalMap, D3DFMT_A16B16G16R16);
    for (int edge : {0, last}) {
      const Texel64& texel = c.alongColumn ? map[middle * NormalMapGen::MapSide + edge]
                                           : map[edge * NormalMapGen::MapSide + middle];
      EXPECT_LT(c.alongColumn ? texel.r : texel.g, 31000) << "edge " << edge;
    }
  }
}

// A frame's whole step runs outside the scene's drawing and puts the
// device's target back.
TEST_F(NormalMapGenTest, RenderLeavesTheBackBufferCurrent) {
  CrtSrand(1);
  NormalMapGen generator;
  IDirect3DSurface9* before = nullptr;
  Device()->GetRenderTarget(0, &before);
  generator.Advance(0.5f);
  generator.Render();
  IDirect3DSurface9* after = nullptr;
  Device()->GetRenderTarget(0, &after);
  EXPECT_EQ(before, after);
  EXPECT_EQ(-1, g_TextureManager.targetStackTop);
  before->Release();
  after->Release();
}

}  // namespace
