#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/PostEffectRegistry.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/TextureManager.h"
#include "nodes/objects/Glow.h"
#include "platform/d3dx9/DdsReader.h"
#include "scene/RenderQueue.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/nodes/objects/ScreenEffectChains.h"
#include "tests/support/TestSupport.h"

namespace {

const uint32_t ClearTexel = 0x000000FF;
const uint32_t BlockColour = 0xFFFF8000;
const uint32_t MainViewColour = 0xFF00FF00;
const UINT FaceSize = 256;

// A cube of half size 1 drawn unlit in world space at the node's position;
// it notes what the show-helpers flag said while it was drawn.
class Block : public SceneNode {
 public:
  Block() { RenderQueue::Instance().Add(this, &Draw, nullptr, 0); }
  void Release() override { RenderQueue::Instance().Remove(this, &Draw, nullptr); }

  static void Draw(SceneNode* node, float, int) {
    Block* block = static_cast<Block*>(node);
    block->helpersSeen.push_back(SceneManager::Instance().showHelpers);
    const float corner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                             {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
    std::vector<MeshVertex> vertices;
    for (const auto& face : faces) {
      for (int index : {face[0], face[1], face[2], face[1], face[3], face[2]}) {
        const float* c = corner[index];
        vertices.push_back({block->x + c[0], block->y + c[1], block->z + c[2], 0, 0, 0, BlockColour, 0, 0});
      }
    }
    IDirect3DDevice9* device = g_RenderDevice.device;
    D3DXMATRIX identity;
    g_RenderDevice.SetWorldMatrix(*D3DXMatrixIdentity(&identity));
    g_RenderDevice.SetTexture(0, nullptr);
    g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetFVF(MeshVertex::Fvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 12, vertices.data(), sizeof(MeshVertex));
    g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  }

  std::vector<bool> helpersSeen;
};

// The capture on the offscreen device, with the shipped glow effect, the
// eye far from the editor grid (beyond the far plane) and a block at +X.
class CubeMapCapture : public test::ScreenEffectChains {
 protected:
  void SetUp() override {
    ScreenEffectChains::SetUp();
    scene.Init();
    scene.SetPostStage(&g_PostEffectRegistry);
    ViewCamera::xc = 0;
    ViewCamera::yc = 6000;
    ViewCamera::zc = 0;
    ViewCamera::alpha = 130;
    ViewCamera::betta = -40;
    block = NewNode<Block>();
    block->SetPosition(20, 6000 + 6, -6);
    g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
  }
  void TearDown() override {
    DestroyNode(block);
    scene.SetPostStage(nullptr);
    ScreenEffectChains::TearDown();
  }

  // The main view as the editor left it before the key was struck.
  void DrawMainView() {
    BeginFrame(MainViewColour);
    g_RenderDevice.EndScene();
  }

  static DecodedImage ReadCubeMap() {
    DecodedImage image;
    std::string bytes = test::ReadFile("cubemap.dds");
    EXPECT_TRUE(DdsReader::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &image));
    return image;
  }

  static int LoadedSlots() {
    int count = 0;
    for (const TextureSlot& slot : g_TextureManager.slots) count += slot.loaded;
    return count;
  }

  static int TexelsOtherThan(const DecodedImage::Level& face, uint32_t texel) {
    int count = 0;
    for (uint32_t value : face.texels) count += value != texel;
    return count;
  }

  SceneManager& scene = SceneManager::Instance();
  Block* block = nullptr;
};

}  // namespace

// Face 0 looks along +X with +Y up, so -Z is to the right and the block,
// above the eye and towards -Z, is in the face's upper right; the other
// faces hold the clear colour, not the main view the glow chain would copy.
TEST_F(CubeMapCapture, TheBlockShowsInTheXFaceOnlyInDirect3DOrientation) {
  Make<Glow>();
  ASSERT_EQ(1, g_PostEffectRegistry.chainCount);
  ASSERT_TRUE(g_PostEffectRegistry.chains[0].enabled);
  DrawMainView();
  scene.CaptureCubeMap();
  DecodedImage image = ReadCubeMap();
  ASSERT_EQ(D3DRTYPE_CUBETEXTURE, image.info.ResourceType);
  ASSERT_EQ(FaceSize, image.info.Width);
  const DecodedImage::Level& face = image.Face(0)[0];
  auto texel = [&](UINT x, UINT y) { return face.texels[y * FaceSize + x]; };
  EXPECT_EQ(BlockColour, texel(166, 90));
  EXPECT_EQ(ClearTexel, texel(90, 90));
  EXPECT_EQ(ClearTexel, texel(166, 166));
  EXPECT_EQ(ClearTexel, texel(90, 166));
  EXPECT_EQ(ClearTexel, texel(5, 5));
  for (UINT i = 1; i < 6; ++i) EXPECT_EQ(0, TexelsOtherThan(image.Face(i)[0], ClearTexel)) << "face " << i;
}

TEST_F(CubeMapCapture, ViewProjectionTargetViewportAndHelpersAreAsBefore) {
  scene.showHelpers = true;
  g_RenderDevice.SetCamera(D3DXVECTOR3(1, 2, 3), D3DXVECTOR3(4, 5, 7), D3DXVECTOR3(0, 1, 0));
  g_RenderDevice.SetPerspective(60, 0.5f, 300);
  g_RenderDevice.SetViewport(10, 20, 100, 80);
  D3DXMATRIX view, projection;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  IDirect3DSurface9* target = nullptr;
  ASSERT_EQ(D3D_OK, Device()->GetRenderTarget(0, &target));
  scene.CaptureCubeMap();
  D3DXMATRIX viewAfter, projectionAfter;
  g_RenderDevice.GetViewMatrix(viewAfter);
  g_RenderDevice.GetProjectionMatrix(projectionAfter);
  EXPECT_EQ(0, memcmp(&view, &viewAfter, sizeof view));
  EXPECT_EQ(0, memcmp(&projection, &projectionAfter, sizeof projection));
  IDirect3DSurface9* targetAfter = nullptr;
  ASSERT_EQ(D3D_OK, Device()->GetRenderTarget(0, &targetAfter));
  EXPECT_EQ(target, targetAfter);
  target->Release();
  targetAfter->Release();
  ViewportRect viewport = g_RenderDevice.GetViewport();
  EXPECT_EQ(10, viewport.x);
  EXPECT_EQ(20, viewport.y);
  EXPECT_EQ(100, viewport.width);
  EXPECT_EQ(80, viewport.height);
  EXPECT_TRUE(scene.showHelpers);
  ASSERT_EQ(6u, block->helpersSeen.size());
  for (bool shown : block->helpersSeen) EXPECT_FALSE(shown);
  EXPECT_EQ(-1, g_TextureManager.targetStackTop);
}

// Each capture frees its cube target and its depth surface, and replaces
// the file written before.
TEST_F(CubeMapCapture, RepeatedCapturesKeepTheLoadedSlotsAndOverwriteTheFile) {
  test::WriteFile("cubemap.dds", "an older file");
  int loaded = LoadedSlots();
  for (int i = 0; i < 3; ++i) scene.CaptureCubeMap();
  EXPECT_EQ(loaded, LoadedSlots());
  EXPECT_EQ(BlockColour, ReadCubeMap().Face(0)[0].texels[90 * FaceSize + 166]);
}

TEST_F(CubeMapCapture, AFailedWriteOrAMissingTargetLeavesTheOldFileWhole) {
  test::WriteFile("cubemap.dds", "an older file");
  // A file-size limit makes the disk "full" part way through the new file.
  signal(SIGXFSZ, SIG_IGN);
  rlimit previous;
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 4096;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  scene.CaptureCubeMap();
  setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_EQ("an older file", test::ReadFile("cubemap.dds"));
  int loaded = LoadedSlots();
  for (int i = 0; i < TextureManager::MaxSavedTargets; ++i) ASSERT_EQ(0, g_TextureManager.PushRenderTarget());
  scene.CaptureCubeMap();
  EXPECT_EQ("an older file", test::ReadFile("cubemap.dds"));
  EXPECT_EQ(6u, block->helpersSeen.size());
  EXPECT_EQ(loaded, LoadedSlots());
  while (g_TextureManager.PopRenderTarget() == 0) {
  }
}
