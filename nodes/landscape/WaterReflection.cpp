/*
 * Draws the nodes of one named group, mirrored in a level plane, into a square texture. Create
 * makes the colour and depth targets and has to come before Render. Render switches to them,
 * builds the mirrored view and a clip plane from the current camera, draws the group, then puts
 * the camera and the former target back. ClearColour packs a background colour in the form Render
 * takes.
 */
#include "nodes/landscape/WaterReflection.h"

#include <algorithm>

#include "engine/assets/EffectManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "scene/NamedGroups.h"
#include "scene/RenderQueue.h"

namespace {

DWORD ColourByte(float value) {
  const float scaled = value * 255.0f;
  // Written as a negated test so that NaN also ends as 0. Otherwise 0.5 gives 127 and 2.0 is held
  // at 255.
  if (!(scaled > 0.0f)) return 0;
  return static_cast<DWORD>(std::min(scaled, 255.0f));
}

}  // namespace

void WaterReflection::Create() {
  depth = g_TextureManager.CreateTexture(TargetSide, TargetSide, TextureDepthStencil, D3DFMT_D24S8, false);
  target =
      g_TextureManager.CreateTexture(TargetSide, TargetSide, TextureRenderTarget, D3DFMT_A8R8G8B8, false);
}

void WaterReflection::Render(float mirrorLevel, float clipLevel, D3DCOLOR clearColour) const {
  // Leaves before any render state is touched, so a failed push needs no undoing.
  if (g_TextureManager.PushRenderTarget() != 0) return;
  g_TextureManager.SetRenderTarget(target, depth, 0);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0);
  // The mirror turns the winding over.
  g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  g_EffectManager.SetCullNone(1);
  D3DXMATRIX view, projection;
  // Read before SetViewMatrix replaces it; the same copy restores the camera at the end.
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  const D3DXMATRIX reflected = ReflectedView(view, mirrorLevel);
  // Built from the reflected view, since the plane must match the matrices the nodes are drawn
  // with.
  const D3DXPLANE plane = ClipPlane(reflected, projection, clipLevel);
  g_RenderDevice.device->SetClipPlane(0, &plane.a);
  g_RenderDevice.SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
  g_RenderDevice.SetViewMatrix(reflected);
  if (NamedGroup* group = NamedGroups::Instance().Find(Group)) {
    for (SceneNode* node : group->members) RenderQueue::Instance().RenderObject(node, true);
  }
  g_RenderDevice.SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
  g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  g_EffectManager.SetCullNone(0);
  g_RenderDevice.SetViewMatrix(view);
  g_TextureManager.PopRenderTarget();
}

D3DXMATRIX WaterReflection::ReflectedView(const D3DXMATRIX& view, float level) {
  const D3DXVECTOR3 point(0, level, 0), normal(0, 1, 0);
  D3DXPLANE plane;
  D3DXPlaneFromPointNormal(&plane, &point, &normal);
  D3DXMATRIX reflection, reflected;
  D3DXMatrixReflect(&reflection, &plane);
  // The reflection comes first, in world space, then the camera. With level 2, a point at height 5
  // is seen at height -1.
  D3DXMatrixMultiply(&reflected, &reflection, &view);
  return reflected;
}

D3DXPLANE WaterReflection::ClipPlane(const D3DXMATRIX& view, const D3DXMATRIX& projection, float level) {
  const D3DXVECTOR3 point(0, level, 0), normal(0, 1, 0);
  D3DXPLANE world, clip;
  D3DXPlaneFromPointNormal(&world, &point, &normal);
  D3DXMATRIX viewProjection, inverse, inverseTranspose;
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  D3DXMatrixInverse(&inverse, nullptr, &viewProjection);
  // Planes transform by the inverse transpose of the matrix used for points. The normal points up,
  // so what lies above the level is kept: with level 3, height 5 gives +2 and height 1 gives -2,
  // which is cut.
  D3DXMatrixTranspose(&inverseTranspose, &inverse);
  D3DXPlaneTransform(&clip, &world, &inverseTranspose);
  return clip;
}

D3DCOLOR WaterReflection::ClearColour(float red, float green, float blue) {
  // The alpha is 0; (1, 0.5, 0) gives 0x00FF7F00.
  return D3DCOLOR_ARGB(0, ColourByte(red), ColourByte(green), ColourByte(blue));
}
