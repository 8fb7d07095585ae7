// FVF codes decode to Direct3D's vertex sizes and element offsets.
#include <gtest/gtest.h>

#include "platform/d3d9/VertexLayout.h"

namespace {

// Sizes and offsets are in bytes and add up element by element. 0x152 is position 12, normal 12
// (diffuse at 24), diffuse 4 (texture coordinates at 28), then two floats, 36 in all. 0x352 adds
// two more pairs for 52 and leaves the first pair at 28. 0x125E has 12 + 5 × 4 bytes before its
// normal.
TEST(VertexLayoutTest, FvfCodesDecodeToDirect3DSizes) {
  struct Case {
    DWORD fvf;
    UINT size;
    bool pretransformed;
    int diffuseOffset;  // -1: none
    int texCoordOffset;
  };
  const Case cases[] = {
      {0x042, 16, false, 12, -1},   // XYZ | DIFFUSE
      {0x142, 24, false, 12, 16},   // XYZ | DIFFUSE | TEX1
      {0x044, 20, true, 16, -1},    // XYZRHW | DIFFUSE
      {0x144, 28, true, 16, 20},    // XYZRHW | DIFFUSE | TEX1
      {0x152, 36, false, 24, 28},   // XYZ | NORMAL | DIFFUSE | TEX1
      {0x352, 52, false, 24, 28},   // XYZ | NORMAL | DIFFUSE | TEX3
      {0x125E, 64, false, 44, 48},  // XYZB5 | LASTBETA_UBYTE4 | NORMAL | DIFFUSE | TEX2
  };
  for (const Case& c : cases) {
    VertexLayout layout = VertexLayout::FromFvf(c.fvf);
    EXPECT_EQ(layout.Size(), c.size) << std::hex << c.fvf;
    EXPECT_EQ(layout.Pretransformed(), c.pretransformed) << std::hex << c.fvf;
    // Starting at -1 makes an element missing from the layout compare equal to the table's "none".
    int diffuse = -1, texCoord = -1;
    for (const VertexLayout::Attribute& attribute : layout.Attributes()) {
      if (attribute.slot == VertexLayout::kDiffuse) diffuse = attribute.offset;
      if (attribute.slot == VertexLayout::kTexCoord0) texCoord = attribute.offset;
    }
    EXPECT_EQ(diffuse, c.diffuseOffset) << std::hex << c.fvf;
    EXPECT_EQ(texCoord, c.texCoordOffset) << std::hex << c.fvf;
  }
}

TEST(VertexLayoutTest, SkinnedFormatCarriesFourWeightsAndByteIndices) {
  VertexLayout layout = VertexLayout::FromFvf(0x125E);
  // Both stay false when the element is absent, so a missing slot fails just as a wrong offset or
  // type does.
  bool weights = false, indices = false;
  for (const VertexLayout::Attribute& attribute : layout.Attributes()) {
    if (attribute.slot == VertexLayout::kBlendWeight) {
      weights = attribute.offset == 12 && attribute.type == D3DDECLTYPE_FLOAT4;
    }
    if (attribute.slot == VertexLayout::kBlendIndices) {
      // The four float weights fill bytes 12 to 27, and the fifth blend value holds the packed
      // indices.
      indices = attribute.offset == 28 && attribute.type == D3DDECLTYPE_UBYTE4;
    }
  }
  EXPECT_TRUE(weights);
  EXPECT_TRUE(indices);
  EXPECT_EQ(layout.TexCoordSize(1), 2);
}

TEST(VertexLayoutTest, DeclarationNeedsAPosition) {
  const D3DVERTEXELEMENT9 colourOnly[] = {
      {0, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0}, D3DDECL_END};
  const D3DVERTEXELEMENT9 screen[] = {
      {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
      {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
      D3DDECL_END};
  // Filled by the accepted declaration below: 16 bytes of position and 4 of colour.
  VertexLayout layout;
  EXPECT_FALSE(VertexLayout::FromDeclaration(colourOnly, &layout));
  ASSERT_TRUE(VertexLayout::FromDeclaration(screen, &layout));
  EXPECT_TRUE(layout.Pretransformed());
  EXPECT_EQ(layout.Size(), 20u);
}

}  // namespace
