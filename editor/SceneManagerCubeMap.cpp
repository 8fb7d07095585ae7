// The editor's cube-map capture (Ctrl+J): six 90-degree views from the
// camera's eye into a cube render target, saved as a DDS cube map.
#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"

namespace {

// The cube and the depth buffer are both made with this size; a depth buffer smaller than its
// target would not be valid in Direct3D 9.
const int FaceSize = 256;
const int FaceCount = 6;
// With an aspect of 1, a quarter turn per face makes the six views meet at their edges without gap
// or overlap.
const float FieldOfView = D3DX_PI / 2;
const float NearPlane = 0.01f;
const float FarPlane = 5000.0f;
// The arguments run alpha, red, green, blue, so this is full blue with alpha 0.
const D3DCOLOR ClearColour = D3DCOLOR_ARGB(0, 0, 0, 255);
// Replaced only once the new one is complete.
const char* const CubeMapFile = "cubemap.dds";

// The view, projection and viewport the editor had, put back on leaving.
class KeptView {
 public:
  KeptView() {
    g_RenderDevice.GetViewMatrix(view_);
    g_RenderDevice.GetProjectionMatrix(projection_);
    viewport_ = g_RenderDevice.GetViewport();
  }
  ~KeptView() {
    g_RenderDevice.SetViewMatrix(view_);
    g_RenderDevice.SetProjectionMatrix(projection_);
    g_RenderDevice.SetViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
  }
  // A copy would put the view back a second time, at the end of its own life.
  KeptView(const KeptView&) = delete;
  KeptView& operator=(const KeptView&) = delete;

 private:
  D3DXMATRIX view_;
  D3DXMATRIX projection_;
  ViewportRect viewport_;
};

void SaveCubeMap(int cube) {
  if (SUCCEEDED(g_TextureManager.SaveToFile(cube, CubeMapFile))) return;
  g_Log.Write("Cube map %s not written", CubeMapFile);
}

}  // namespace

void SceneManager::CaptureCubeMap() {
  if (!g_RenderDevice.device) return;
  TextureHandle depth =
      g_TextureManager.CreateTexture(FaceSize, FaceSize, TextureDepthStencil, D3DFMT_A8R8G8B8, false);
  TextureHandle cube =
      g_TextureManager.CreateTexture(FaceSize, FaceSize, TextureCubeRenderTarget, D3DFMT_A8R8G8B8, false);
  // The push is tested last, so it is tried only when both textures exist, and on this path
  // nothing has been pushed that would need a pop.
  if (depth.index < 0 || cube.index < 0 || g_TextureManager.PushRenderTarget() != 0) {
    g_Log.Write("Cube map not captured: its render target could not be made");
    g_TextureManager.ReleaseSlot(depth.index);
    g_TextureManager.ReleaseSlot(cube.index);
    return;
  }
  bool keptHelpers = showHelpers;
  showHelpers = false;
  capturingCubeMap_ = true;
  {
    // Lives until the closing brace, after PopRenderTarget. Setting a render target resets the
    // viewport in Direct3D 9, so the editor's viewport has to go back after the target does.
    KeptView kept;
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, FieldOfView, 1.0f, NearPlane, FarPlane);
    g_RenderDevice.SetProjectionMatrix(projection);
    const D3DXVECTOR3 eye(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc);
    for (int face = 0; face < FaceCount; ++face) {
      g_TextureManager.SetRenderTarget(cube, depth, face);
      D3DXMATRIX view;
      CubeFaceViewMatrix(view, face, eye);
      g_RenderDevice.SetViewMatrix(view);
      // All six faces share one depth buffer, so the depths of the previous face must be cleared
      // before the next is drawn.
      g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, ClearColour, 1.0f, 0);
      g_RenderDevice.BeginScene();
      Render(0, true);
      g_RenderDevice.EndScene();
    }
    SaveCubeMap(cube.index);
    g_TextureManager.PopRenderTarget();
  }
  capturingCubeMap_ = false;
  showHelpers = keptHelpers;
  g_TextureManager.ReleaseSlot(depth.index);
  g_TextureManager.ReleaseSlot(cube.index);
}
