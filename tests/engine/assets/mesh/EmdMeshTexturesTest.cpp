/*
 * Tests how a mesh's materials find, draw and release their textures. Each test builds a two-quad
 * image in memory and loads it as a mesh, with or without a bitmap on disk. The first test then
 * renders a frame and samples a pixel from each quad, so the texture lookup and the per-group
 * material choice are checked together.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/TextureManager.h"
#include "platform/system/System.h"
#include "tests/engine/assets/mesh/MeshImages.h"
#include "tests/support/OffscreenDevice.h"
#include "tests/support/TestSupport.h"

using emd_test::EmdImage;
using emd_test::Point;

namespace {

// A 2 x 2 24-bit bitmap of one colour.
std::string Bitmap(unsigned char red, unsigned char green, unsigned char blue) {
  anim_test::ImageWriter w;
  w.Bytes("BM", 2).Int(54 + 16).Int(0).Int(54);
  // The pixel data starts at byte 54, after a 14-byte file header and this 40-byte info header.
  // Pixels are stored blue first.
  w.Int(40).Int(2).Int(2).Short(1).Short(24).Int(0).Int(16).Int(2835).Int(2835).Int(0).Int(0);
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 2; ++x) w.Bytes(&blue, 1).Bytes(&green, 1).Bytes(&red, 1);
    // Each row must fill a multiple of four bytes: 2 pixels x 3 bytes + 2 padding = 8, so two rows
    // give the 16 declared above.
    w.Short(0);
  }
  return std::string(w.bytes.begin(), w.bytes.end());
}

// Two quads side by side: the left one with the material naming "Red.bmp",
// the right one without material.
EmdImage TwoQuads() {
  EmdImage image(0x0305);
  image.Materials({{"Red.bmp"}}).Bones(0);
  std::vector<Point> points = {{-1, -0.5f, 0, {}, 1, {4}}, {0, -0.5f, 0, {}, 1, {4}},
                               {0, 0.5f, 0, {}, 1, {4}},   {-1, 0.5f, 0, {}, 1, {4}},
                               {1, -0.5f, 0, {}, 1, {4}},  {1, 0.5f, 0, {}, 1, {4}}};
  // Both groups share points 1 and 2, the common edge. Material index -1 marks the group without a
  // material.
  image.Parts(1).Part("Quads", points,
                      {{0, {0, 1, 2, 0, 2, 3}, {0, 0, 0, 0, 0, 0}, {{0, 1, 2, 0, 2, 3}}},
                       {-1, {1, 4, 5, 1, 5, 2}, {0, 0, 0, 0, 0, 0}, {{1, 0, 3, 1, 3, 2}}}});
  return image;
}

struct EmdMeshTextures : test::OffscreenDevice {
  void SetUp() override {
    test::OffscreenDevice::SetUp();
    g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  }
};

}  // namespace

TEST_F(EmdMeshTextures, ATextureMissingBesideTheMeshComesFromTheSharedFolder) {
  ASSERT_TRUE(CreateFolders(CurrentFolder() + "/Data/Textures"));
  test::WriteFile(CurrentFolder() + "/Data/Textures/Red.bmp", Bitmap(255, 0, 0));
  EmdMesh mesh;
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, TwoQuads()));
  const TextureHandle& red = mesh.materials[0].textures[0];
  ASSERT_GE(red.index, 0);
  EXPECT_TRUE(g_TextureManager.IsLoaded(red));

  D3DXVECTOR3 eye(0, 0, -3), at(0, 0, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  mesh.SetPosition(0, 0, 0);
  // The clear colour is pure blue, so a quad that fails to draw gives neither the red nor the
  // white expected below.
  BeginFrame(0xFF0000FF);
  g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  mesh.Render();
  std::vector<uint32_t> pixels = EndFrame();
  uint32_t left = pixels[32 * Width + 19], right = pixels[32 * Width + 44];
  EXPECT_EQ(255, Red(left));
  EXPECT_EQ(0, Green(left));
  EXPECT_EQ(0xFFFFFFFFu, right) << "a group without material draws untextured";

  mesh.ReleaseTextures();
  EXPECT_FALSE(g_TextureManager.IsLoaded(red));
}

TEST_F(EmdMeshTextures, ATextureFoundNowhereKeepsNoSlot) {
  EmdMesh mesh;
  // The load itself still succeeds; only the handle's index reports the missing texture.
  ASSERT_TRUE(mesh_test::LoadImage(&mesh, TwoQuads()));
  EXPECT_EQ(-1, mesh.materials[0].textures[0].index);
  EXPECT_STREQ("Red.bmp", mesh.materials[0].textures[0].name);
  EXPECT_STREQ("Data/Meshes/", mesh.materials[0].textures[0].folder) << "named in the mesh's own folder";
  EXPECT_STREQ("none", mesh.materials[0].textures[1].name) << "slots the file does not fill stay empty";
}
