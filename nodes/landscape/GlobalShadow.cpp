/*
 * Lays a second, blended skin over the terrain from a vertex buffer of its own. AttachTo queues
 * the draw, creates and clears the targets and then builds the mesh, for which the parent must
 * already be set. Render borrows the terrain's world matrix and a few render states and puts them
 * back. The mesh is a snapshot of the grid: Render does not look for changes, so a changed terrain
 * shows here only after another BuildMesh.
 */
#include "nodes/landscape/GlobalShadow.h"

#include <vector>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/Terrain.h"
#include "scene/GfxTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/TransformGizmo.h"

namespace {

class GlobalShadowType : public GfxTypeDesc {
 public:
  GlobalShadowType() { AddParent("Terrain"); }
  const char* GetKey() override { return "GlobalShadow"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_TerraGlShadow_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_TGlShadow"; }
  NodeGfx* Create() override { return NewGfx<GlobalShadow>(); }
  NodeGfx* Clone(NodeGfx* source) override {
    GlobalShadow* copy = NewGfx<GlobalShadow>();
    *copy = *static_cast<GlobalShadow*>(source);
    return copy;
  }
};

GlobalShadowType type;

// The render states the draw sets, put back afterwards.
const D3DRENDERSTATETYPE kDrawStates[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,
                                          D3DRS_ZWRITEENABLE};
// Paired by index with kDrawStates; the loops in Render and its saved array count on four entries.
// With source alpha 0 the blend gives 0 x picture + 1 x frame, and with depth writes off the skin
// leaves the depth buffer as it was.
const DWORD kDrawValues[] = {TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, FALSE};

// A new render target's contents are undefined until cleared. The previous target is pushed first
// and popped at the end; if the push fails, nothing is changed and no pop is due.
void ClearTarget(const TextureHandle& target) {
  if (target.index < 0 || g_TextureManager.PushRenderTarget() != 0) return;
  g_TextureManager.SetRenderTarget(target, TextureHandle(), 0);
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
  g_TextureManager.PopRenderTarget();
}

}  // namespace

GfxTypeDesc* GlobalShadow::Descriptor() { return &type; }

GfxTypeDesc* GlobalShadow::GetDescriptor() { return &type; }

void GlobalShadow::AttachTo(SceneNode* node) {
  RenderQueue::Instance().Add(this, nullptr, &RenderGfxEntry, RenderLevel);
  parent = node;
  firstSize = secondSize = TargetSize;
  firstTarget =
      g_TextureManager.CreateTexture(firstSize, firstSize, TextureRenderTarget, D3DFMT_A8R8G8B8, false);
  secondTarget =
      g_TextureManager.CreateTexture(secondSize, secondSize, TextureRenderTarget, D3DFMT_A8R8G8B8, false);
  depth = g_TextureManager.CreateTexture(firstSize, firstSize, TextureDepthStencil, D3DFMT_D24S8, false);
  ClearTarget(firstTarget);
  ClearTarget(secondTarget);
  BuildMesh();
}

void GlobalShadow::Render(float dt, int level) {
  Terrain* terrain = static_cast<Terrain*>(parent);
  // No triangles means that BuildMesh turned the grid down or has not run.
  if (!terrain || vertexBuffer < 0 || triangleCount <= 0) return;
  D3DXMATRIX kept;
  g_RenderDevice.GetWorldMatrix(kept);
  g_RenderDevice.SetWorldMatrix(terrain->world);
  DWORD saved[4];
  for (int i = 0; i < 4; ++i) {
    g_RenderDevice.GetRenderState(kDrawStates[i], &saved[i]);
    g_RenderDevice.SetRenderState(kDrawStates[i], kDrawValues[i]);
  }
  g_TextureManager.SetTexture(0, secondTarget);
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangleCount);
  for (int i = 0; i < 4; ++i) g_RenderDevice.SetRenderState(kDrawStates[i], saved[i]);
  g_RenderDevice.SetWorldMatrix(kept);
}

void GlobalShadow::SyncGizmo() { DisableGizmo(); }

void GlobalShadow::OpenPanel(int show) { g_GuiRoot.SetVisibleById("IDD_TGlShadow", show != 0); }

void GlobalShadow::Release() { RenderQueue::Instance().Remove(this, nullptr, &RenderGfxEntry); }

// Texture coordinates i / NumX, j / NumZ: divided by the point counts, so
// the last column and row end short of 1.
void GlobalShadow::BuildMesh() {
  Terrain* terrain = static_cast<Terrain*>(parent);
  // Zeroed before the checks, so a grid that is too small draws nothing even if an older buffer is
  // still held.
  triangleCount = 0;
  if (!terrain || terrain->NumX < Terrain::MinPoints || terrain->NumZ < Terrain::MinPoints) return;
  // Sized by points, not quads, so the end of the array is uploaded but not drawn. A grid of 5 x 5
  // points reserves 150 vertices, while its 16 quads fill 96 and count 32 triangles.
  std::vector<MeshVertex> vertices(static_cast<size_t>(terrain->NumX) * terrain->NumZ * 6);
  MeshVertex* out = vertices.data();
  const float numX = static_cast<float>(terrain->NumX), numZ = static_cast<float>(terrain->NumZ);
  for (int i = 0; i + 1 < terrain->NumX; ++i) {
    for (int j = 0; j + 1 < terrain->NumZ; ++j, out += 6) {
      // The quad's near corner takes the first pair of coordinates and its far corner the second;
      // six vertices are used up per quad.
      terrain->WriteQuadSplit(out, i, j, i / numX, j / numZ, (i + 1) / numX, (j + 1) / numZ);
      triangleCount += 2;
    }
  }
  g_BufferManager.CreateVertexBuffer(vertexBuffer, g_BufferManager.meshVertexFormat,
                                     static_cast<int>(vertices.size()));
  g_BufferManager.FillVertexBuffer(vertexBuffer, vertices.data(),
                                   static_cast<UINT>(vertices.size() * sizeof(MeshVertex)));
}
