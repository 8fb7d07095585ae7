// The model's draw: per material, the view and world parameters, the
// material's values and one draw per batch of the frame's lights.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/EffectManager.h"
#include "engine/assets/EmdMesh.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/RenderDevice.h"
#include "nodes/objects/Model.h"
#include "nodes/objects/ModelLightBatches.h"
#include "platform/system/FloatToInteger.h"
#include "scene/ViewCamera.h"

namespace {

const float kDegreesToRadians = 0.017453292f;

// The batch's lights from the frame: colours, and directions (w 0) or
// positions with the range in w.
void SetBatchLights(const EffectHandle& effect, const ModelLightBatch& batch) {
  // Sized to this batch, not to the frame's total: a batch with first 2 and count 1 sends only
  // light 2, at index 0 of both arrays.
  std::vector<D3DXVECTOR4> colours(batch.count), places(batch.count);
  for (int i = 0; i < batch.count; ++i) {
    LightRecord light = {};
    if (batch.point) {
      g_RenderDevice.GetPointLight(light, batch.first + i);
      places[i] = D3DXVECTOR4(light.positionX, light.positionY, light.positionZ, light.range);
    } else {
      g_RenderDevice.GetDirectionalLight(light, batch.first + i);
      places[i] = D3DXVECTOR4(light.directionX, light.directionY, light.directionZ, 0.0f);
    }
    colours[i] = D3DXVECTOR4(light.r, light.g, light.b, light.a);
  }
  const UINT count = static_cast<UINT>(batch.count);
  g_EffectManager.SetVectorArray(effect, batch.point ? "pt_color" : "dir_color", colours.data(), count);
  g_EffectManager.SetVectorArray(effect, batch.point ? "pt_pos" : "dir_dir", places.data(), count);
}

}  // namespace

void Model::RenderPasses(const char* technique) {
  EmdMesh* mesh = g_ModelManager.GetMesh(handle);
  if (!mesh || power < VisiblePower) return;
  // Only a model without a controller is culled. The corners are those of the placed mesh's box,
  // and an animated pose may reach outside it.
  if (!controller && !g_RenderDevice.IsBoxVisible(worldCorners)) return;
  // The mesh is shared, so it may still hold the state of another model of the same file; this has
  // to run before the first draw.
  PrepareMesh(mesh);
  // Without sub-materials one draw with the first material covers the mesh; std::min keeps an
  // empty list at zero draws.
  const int drawn = UseSubMaterial ? materialCount : std::min(materialCount, 1);
  for (int i = 0; i < drawn && i < static_cast<int>(materials.size()); ++i) RenderMaterial(mesh, i);
  // The shared mesh must not keep this model's controller, or its next user could be drawn in this
  // model's pose.
  mesh->controller = nullptr;
}

void Model::RenderMaterial(EmdMesh* mesh, int index) {
  const ModelMaterial& material = materials[index];
  // Turns the 0..1 reference into a 0..255 one, dropping the fraction: 0.1 gives 25.
  mesh->alphaReference = TruncateToInteger(material.AlphaRef * 255.0f);
  EffectHandle effect = g_EffectManager.Find(material.instance ? material.instance->GetEffectName() : "");
  // An index of -1 means that no effect was found. The parameters below are set on the effect
  // finally chosen here.
  if (effect.index == -1 || !g_RenderDevice.SupportsVertexShader(2, 0))
    effect = g_EffectManager.Find("Single");
  SetViewParameters(effect);
  if (material.instance) material.instance->Apply();
  // A lit material is drawn once per light batch, any other just once with "RenderEMD".
  if (material.instance && material.instance->values.supportDL) {
    RenderLit(mesh, effect, index);
  } else {
    mesh->RenderWithEffect(effect, "RenderEMD", UseSubMaterial, index);
  }
}

void Model::SetViewParameters(const EffectHandle& effect) const {
  const float a = ViewCamera::alpha * kDegreesToRadians;
  const float b = ViewCamera::betta * kDegreesToRadians;
  g_EffectManager.SetVector(effect, "view_position",
                            D3DXVECTOR4(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc, 1));
  // The camera's angles are in degrees. With both at 0 the direction is (-1, 0, 0); with betta at
  // 90 it is (0, -1, 0), straight down the y axis.
  g_EffectManager.SetVector(
      effect, "view_dir",
      D3DXVECTOR4(-(std::cos(a) * std::cos(b)), -std::sin(b), -(std::sin(a) * std::cos(b)), 1));
  // The device has to hold this model's world matrix before the combined matrix is asked for. It
  // is set back to identity at the end so that later draws don't inherit it.
  g_RenderDevice.SetWorldMatrix(world);
  g_EffectManager.SetMatrix(effect, "matWorldViewProj", g_RenderDevice.GetWorldViewProjection());
  g_EffectManager.SetMatrix(effect, "mRot", rotation);
  g_EffectManager.SetMatrix(effect, "mWorld", world);
  D3DXMATRIX view, inverseView, identity;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetInverseViewMatrix(inverseView);
  g_EffectManager.SetMatrix(effect, "mView", view);
  g_EffectManager.SetMatrix(effect, "mInvView", inverseView);
  D3DXMatrixIdentity(&identity);
  g_RenderDevice.SetWorldMatrix(identity);
}

void Model::RenderLit(EmdMesh* mesh, const EffectHandle& effect, int index) {
  LightRecord ambient = {};
  g_RenderDevice.GetAmbientLight(ambient);
  g_EffectManager.SetVector(effect, "ambient", D3DXVECTOR4(ambient.r, ambient.g, ambient.b, 1.0f));
  // Needs an instance; RenderMaterial comes here only after checking for one.
  const MaterialValues& values = materials[index].instance->values;
  const std::vector<ModelLightBatch> batches =
      ModelLightBatches::Plan(g_RenderDevice.GetDirectionalLightCount(), g_RenderDevice.GetPointLightCount(),
                              values.NumDrPerPass, values.NumPtPerPass);
  for (const ModelLightBatch& batch : batches) {
    // Overwrites the light arrays of the previous batch, so it must come right before the draw
    // that uses them. The ambient colour is set once for all the batches.
    SetBatchLights(effect, batch);
    mesh->RenderWithEffect(effect, batch.technique, UseSubMaterial, index);
  }
}
