/*
 * Loads small meshes built in memory and checks what reaches the device: vertex and index data,
 * the skinning update and the render state a draw leaves behind. The tests run on an off-screen
 * device because loading a mesh already creates its buffers, through the global buffer manager.
 * Two fixture helpers lock a part's buffers and copy them out, and ValueAt then picks single
 * fields from the bytes at fixed offsets. The skinning test also attaches a controller, while the
 * drawing tests render between BeginFrame and EndFrame and query the state afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/BufferManager.h"
#include "tests/engine/assets/mesh/MeshImages.h"
#include "tests/support/OffscreenDevice.h"

using emd_test::EmdImage;
using emd_test::Group;
using emd_test::Point;

namespace {

struct EmdMeshBuffers : test::OffscreenDevice {
  // The part's vertex buffer as written, copied out through a lock.
  std::vector<unsigned char> VertexBytes(const EmdPart& part) {
    // A vertex takes 64 bytes: position at 0, four weights at 12, four bone indices of one byte
    // each at 28, normal at 32, a 32-bit value at 44 and two UV pairs at 48 and 56.
    std::vector<unsigned char> bytes(part.vertexCount * 64);
    void* data = g_BufferManager.LockVertexBuffer(part.vertexBuffer);
    // The zero-filled bytes are returned at full size, so callers can still read at their offsets.
    // ADD_FAILURE is used because gtest's ASSERT macros work only in functions that return void.
    if (!data) {
      ADD_FAILURE() << "no vertex buffer";
      return bytes;
    }
    memcpy(bytes.data(), data, bytes.size());
    g_BufferManager.UnlockVertexBuffer(part.vertexBuffer);
    return bytes;
  }
  std::vector<uint16_t> Indices(const EmdFaceGroup& group) {
    // Three indices of two bytes per face, hence the factor 2 in the copy below.
    std::vector<uint16_t> indices(group.faceCount * 3);
    void* data = g_BufferManager.LockIndexBuffer(group.indexBuffer);
    if (!data) {
      ADD_FAILURE() << "no index buffer";
      return indices;
    }
    memcpy(indices.data(), data, indices.size() * 2);
    g_BufferManager.UnlockIndexBuffer(group.indexBuffer);
    return indices;
  }
};

template <typename T>
T ValueAt(const std::vector<unsigned char>& bytes, size_t offset) {
  T value;
  // Copied rather than read through a cast pointer, which would break the aliasing rules for the
  // byte array.
  memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// One triangle: point 0 with five influences, point 1 with none, point 2
// with a bone outside the two-bone list; one UV channel only.
EmdImage SkinImage() {
  EmdImage image(0x0303);
  image.Materials({}).Bones(2);
  std::vector<Point> points = {
      {0, 0, 0, {{1, 0.5f}, {0, 0.25f}, {1, 0.125f}, {0, 0.0625f}, {1, 0.03f}}, 1, {2}},
      {1, 0, 0, {}, 1, {2}},
      {0, 1, 0, {{7, 1.0f}}, 1, {2}}};
  // The last list picks a UV entry for each corner: 1, 0, 1. The test expects u and v of 1, 0, 1
  // at the three vertices, so entry 1 is (1, 1) and entry 0 is (0, 0).
  image.Parts(1).Part("Tri", points, {{-1, {0, 1, 2}, {0, 0, 0}, {{1, 0, 1}}}});
  return image;
}

}  // namespace

TEST_F(EmdMeshBuffers, WritesTheSkinnedVertexLayoutPointByPoint) {
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, SkinImage()));
  ASSERT_EQ(mesh.partCount, 1);
  const EmdPart& part = mesh.parts[0];
  ASSERT_EQ(part.vertexCount, 3);
  std::vector<unsigned char> v = VertexBytes(part);
  struct Case {
    float x;
    float weights[4];
    uint32_t bones;
    float u0;
  };
  // Five influences: the first four weights as stored, not renormalised.
  // None: 1, 0, 0, 0. Bone 7 of two bones is written as bone 0.
  const Case cases[] = {
      {0, {0.5f, 0.25f, 0.125f, 0.0625f}, 0x00010001u, 1}, {1, {1, 0, 0, 0}, 0, 0}, {0, {1, 0, 0, 0}, 0, 1}};
  for (size_t i = 0; i < 3; ++i) {
    size_t base = i * 64;
    EXPECT_EQ(ValueAt<float>(v, base + 0), cases[i].x) << i;
    for (int w = 0; w < 4; ++w) EXPECT_EQ(ValueAt<float>(v, base + 12 + 4 * w), cases[i].weights[w]) << i;
    // The first influence sits in the lowest byte: bones 1, 0, 1, 0 give 0x00010001. The fifth
    // influence, bone 1 with 0.03, is dropped.
    EXPECT_EQ(ValueAt<uint32_t>(v, base + 28), cases[i].bones) << i;
    EXPECT_EQ(ValueAt<float>(v, base + 36), 1.0f) << "normal y";
    EXPECT_EQ(ValueAt<uint32_t>(v, base + 44), 0xFFFFFFFFu);
    EXPECT_EQ(ValueAt<float>(v, base + 48), cases[i].u0) << i;
    EXPECT_EQ(ValueAt<float>(v, base + 52), cases[i].u0) << i;
    EXPECT_EQ(ValueAt<float>(v, base + 56), 0.0f) << "no second channel";
    EXPECT_EQ(ValueAt<float>(v, base + 60), 0.0f) << "no second channel";
  }
  EXPECT_EQ(Indices(part.groups[0]), (std::vector<uint16_t>{0, 1, 2}));
}

TEST_F(EmdMeshBuffers, SharesAVertexOnlyWhereNormalAndBothUvsCoincide) {
  // A quad of two faces sharing points 0 and 2, two UV channels per point.
  struct Case {
    const char* what;
    std::vector<int> uv0, uv1;
    int vertices;
    std::vector<uint16_t> indices;
  };
  // The UV lists hold one choice per corner, for corners 0, 1, 2, 0, 2, 3. In the second case
  // point 0 uses entry 0 in one face and 1 in the other, so it becomes vertices 0 and 1, and the
  // points after it move up by one: 0, 2, 3 and 1, 3, 4. In the third, point 2 becomes vertices 2
  // and 3. Vertices are thus numbered point by point, not by first use in a face.
  const Case cases[] = {
      {"all shared", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, 4, {0, 1, 2, 0, 2, 3}},
      {"channel 0 differs at point 0", {0, 0, 0, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, 5, {0, 2, 3, 1, 3, 4}},
      {"channel 1 differs at point 2", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0}, 5, {0, 1, 2, 0, 3, 4}},
  };
  for (const Case& c : cases) {
    EmdImage image(0x0303);
    image.Materials({}).Bones(0);
    std::vector<Point> points = {{0, 0, 0, {}, 1, {2, 2}},
                                 {1, 0, 0, {}, 1, {2, 2}},
                                 {1, 1, 0, {}, 1, {2, 2}},
                                 {0, 1, 0, {}, 1, {2, 2}}};
    // All six corners use normal 0, so only the UV lists can split a vertex here.
    image.Parts(1).Part("Quad", points, {{-1, {0, 1, 2, 0, 2, 3}, {0, 0, 0, 0, 0, 0}, {c.uv0, c.uv1}}});
    EmdMesh mesh;
    ASSERT_TRUE(mesh_test::LoadImage(&mesh, image)) << c.what;
    EXPECT_EQ(mesh.parts[0].vertexCount, c.vertices) << c.what;
    EXPECT_EQ(Indices(mesh.parts[0].groups[0]), c.indices) << c.what;
  }
}

TEST_F(EmdMeshBuffers, APartWithoutUvChannelsGetsUvZero) {
  EmdImage image(0x0306);
  image.Materials({}).Bones(0).Locators({});
  // The empty last list means no UVs at all. The entries 5, 6 and 7 used by the group then refer
  // to nothing, and the loader must write zeros without looking them up.
  std::vector<Point> points = {{0, 0, 0, {}, 1, {}}, {1, 0, 0, {}, 1, {}}, {0, 1, 0, {}, 1, {}}};
  // The group carries a channel, but the points have none.
  image.Parts(1).Part("Bare", points, {{-1, {0, 1, 2}, {0, 0, 0}, {{5, 6, 7}}}});
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, image));
  std::vector<unsigned char> v = VertexBytes(mesh.parts[0]);
  for (size_t i = 0; i < 3; ++i) {
    // Offsets 48 to 60 cover both UV pairs.
    for (size_t offset = 48; offset < 64; offset += 4) EXPECT_EQ(ValueAt<float>(v, i * 64 + offset), 0.0f);
  }
}

TEST_F(EmdMeshBuffers, SkinningRewritesOnlyTheAnimatedPartFromItsOwnTrack) {
  EmdImage image(0x0303);
  image.Materials({}).Bones(3);
  std::vector<Point> points = {{0, 0, 0, {{1, 0.5f}}, 1, {}}, {1, 0, 0, {}, 1, {}}, {0, 1, 0, {}, 1, {}}};
  image.Parts(2).Part("Still", points, {{-1, {0, 1, 2}, {0, 0, 0}, {}}});
  image.Part("Waving", points, {{-1, {0, 1, 2}, {0, 0, 0}, {}}});
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, image));
  mesh_test::TestController controller(2);
  // Only the part of this name is animated. Still comes first, at index 0, so taking the first
  // track for Waving would show as wrong positions.
  controller.animatedPart = "Waving";
  mesh.SetAnimController(&controller);
  // UpdateSkin changes the name in place, so it needs a writable array with room for the longer
  // name, and is told its size.
  char technique[32] = "RenderEMD";
  mesh.UpdateSkin(EffectHandle(), technique, sizeof technique);
  EXPECT_STREQ(technique, "RenderEMD_Anim");

  std::vector<unsigned char> still = VertexBytes(mesh.parts[0]), waving = VertexBytes(mesh.parts[1]);
  // Byte 64 starts the second vertex, whose loaded position has x of 1 and y of 0.
  EXPECT_EQ(ValueAt<float>(still, 64), 1.0f);
  EXPECT_EQ(ValueAt<float>(still, 68), 0.0f);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(ValueAt<float>(waving, p * 64), 100.0f + p) << "sampled from track 1, the part's index";
    EXPECT_EQ(ValueAt<float>(waving, p * 64 + 4), 7.0f);
  }
  // Skinning replaces positions only: the first vertex still has its weight of 0.5 at 12 and its
  // bone index 1 at 28.
  EXPECT_EQ(ValueAt<float>(waving, 12), 0.5f) << "weights stay as loaded";
  EXPECT_EQ(ValueAt<uint32_t>(waving, 28), 1u);

  // Two controller bones for three mesh bones: the third is the identity.
  EXPECT_FLOAT_EQ(mesh.palette[1]._43, 4.0f);
  EXPECT_TRUE(D3DXMatrixIsIdentity(&mesh.palette[2]));
}

TEST_F(EmdMeshBuffers, DrawsTheQuadInTheFileGeometryPass) {
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, emd_test::QuadImage(0x0303)));
  // The eye looks at the origin from three units away. The mesh places the centre of its box on
  // its position, so the quad lies in the middle of the view.
  D3DXVECTOR3 eye(0, 0, -3), at(0, 0, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  mesh.SetPosition(0, 0, 0);
  D3DXMATRIX before;
  // A world matrix other than the identity tells a restored matrix from one that was merely reset.
  D3DXMatrixTranslation(&before, 1, 2, 3);
  g_RenderDevice.SetWorldMatrix(before);
  BeginFrame(0xFF0000FF);
  // With culling off, the winding of the quad's faces cannot hide it.
  g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  mesh.Render();
  std::vector<uint32_t> pixels = EndFrame();
  // The quad is untextured, so only its coverage is certain.
  EXPECT_NE(0xFF0000FFu, pixels[32 * Width + 32]) << "the centred quad covers the middle";
  EXPECT_EQ(0xFF0000FFu, pixels[1 * Width + 1]);
  D3DXMATRIX after;
  g_RenderDevice.GetWorldMatrix(after);
  EXPECT_EQ(before, after);
  // Starts at 1, so a query that writes nothing cannot pass for the expected 0.
  DWORD state = 1;
  g_RenderDevice.GetRenderState(D3DRS_ALPHATESTENABLE, &state);
  EXPECT_EQ(0u, state);
  g_RenderDevice.GetRenderState(D3DRS_DESTBLEND, &state);
  EXPECT_EQ(DWORD(D3DBLEND_ONE), state);
  // The quad's material mirrors along U; wrapping is restored afterwards.
  Device()->GetSamplerState(0, D3DSAMP_ADDRESSU, &state);
  EXPECT_EQ(DWORD(D3DTADDRESS_WRAP), state);
}

TEST_F(EmdMeshBuffers, BlendAllLeavesBlendingOffAfterTheDraw) {
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, emd_test::QuadImage(0x0303)));
  // Set after the load, so that loading cannot overwrite them before the draw.
  mesh.blendAll = mesh.alphaBlending = true;
  mesh.alphaReference = 40;
  BeginFrame(0xFF0000FF);
  mesh.Render();
  EndFrame();
  DWORD state = 1;
  g_RenderDevice.GetRenderState(D3DRS_ALPHABLENDENABLE, &state);
  EXPECT_EQ(0u, state);
  // Unlike blending, the alpha reference stays at the mesh's value after the draw.
  g_RenderDevice.GetRenderState(D3DRS_ALPHAREF, &state);
  EXPECT_EQ(40u, state);
}

TEST_F(EmdMeshBuffers, APartBeyondSixteenBitIndicesGetsNoBuffers) {
  // 65538 points, each its own vertex, in faces of three; a small part follows.
  const int points = 65538;
  // Sixteen-bit indices reach 65535 and so address 65536 vertices. 65538 is the next multiple of
  // three above that and makes 21846 whole faces.
  EmdImage image(0x0303);
  image.Materials({}).Bones(0);
  std::vector<Point> many(points, Point{0, 0, 0, {}, 1, {}});
  std::vector<int> corners(points), normals(points, 0);
  // Each corner names a point of its own, so no sharing can bring the vertex count back under the
  // limit.
  for (int i = 0; i < points; ++i) corners[i] = i;
  image.Parts(2).Part("Huge", many, {{-1, corners, normals, {}}});
  image.Part("Small", {{0, 0, 0, {}, 1, {}}, {1, 0, 0, {}, 1, {}}, {0, 1, 0, {}, 1, {}}},
             {{-1, {0, 1, 2}, {0, 0, 0}, {}}});
  EmdMesh mesh;
  // The load as a whole succeeds. The large part is left with no vertices and handles of -1, and
  // the small part after it must still be read correctly and get its buffers.
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, image));
  ASSERT_EQ(mesh.partCount, 2);
  EXPECT_EQ(mesh.parts[0].vertexCount, 0);
  EXPECT_EQ(mesh.parts[0].vertexBuffer, -1);
  EXPECT_EQ(mesh.parts[0].groups[0].indexBuffer, -1);
  EXPECT_EQ(mesh.parts[1].vertexCount, 3);
  EXPECT_NE(mesh.parts[1].vertexBuffer, -1);
}
