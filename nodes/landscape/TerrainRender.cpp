// Drawing the terrain with the effect "Terra": the layers' opaque and
// blended triangles, then the lighting and the fog over the base mesh.
#include <algorithm>

#include "engine/assets/EffectManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/landscape/Terrain.h"
#include "nodes/objects/LightNode.h"
#include "scene/NamedGroups.h"

namespace {

// Also the length of both arrays sent to the effect; further lights in the group are ignored.
const int kDirectionLights = 4;
const D3DXVECTOR4 kDefaultAmbient(0.5f, 0.5f, 0.5f, 1.0f);

// Every pass of the technique around the draw.
template <class Draw>
void RunTechnique(const EffectHandle& effect, const char* technique, Draw draw) {
  g_EffectManager.Begin(effect, technique);
  // The draw is repeated for each pass the technique has, so it must set its own buffers and
  // textures and leave nothing that a second run would trip over.
  while (g_EffectManager.BeginPass(effect)) {
    draw();
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
}

void SetMatrices(const EffectHandle& effect, const D3DXMATRIX& world, const D3DXMATRIX& rotation) {
  D3DXMATRIX view, worldView;
  g_RenderDevice.GetViewMatrix(view);
  // D3DX multiplies row vectors, so the world matrix stands on the left and is applied first.
  D3DXMatrixMultiply(&worldView, &world, &view);
  // This product is read from the device, not built from the world argument, so callers set the
  // terrain's world matrix on the device beforehand.
  g_EffectManager.SetMatrix(effect, "matWorldViewProj", g_RenderDevice.GetWorldViewProjection());
  g_EffectManager.SetMatrix(effect, "mRot", rotation);
  g_EffectManager.SetMatrix(effect, "mWorldView", worldView);
}

// The first ambient light's colour, and the first four directional lights'
// -Y axes and colours, in group order.
void SetLights(const EffectHandle& effect) {
  NamedGroup* ambient = NamedGroups::Instance().Find("AmbientLight");
  D3DXVECTOR4 ambientColour = kDefaultAmbient;
  // The group may be absent or empty; the default grey then stays. Members are cast without a
  // check, so both light groups must hold LightNode objects only.
  if (ambient && !ambient->members.empty()) {
    const Color4& colour = static_cast<LightNode*>(ambient->members.front())->color;
    ambientColour = D3DXVECTOR4(colour.r, colour.g, colour.b, 1.0f);
  }
  g_EffectManager.SetVector(effect, "Ambient", ambientColour);
  // Zeroed, and always sent at full length: with two lights, entries 2 and 3 carry black and
  // overwrite whatever an earlier draw left there.
  D3DXVECTOR4 directions[kDirectionLights] = {}, colours[kDirectionLights] = {};
  NamedGroup* lights = NamedGroups::Instance().Find("DirectionLight");
  const int count = lights ? std::min(static_cast<int>(lights->members.size()), kDirectionLights) : 0;
  for (int i = 0; i < count; ++i) {
    LightNode* light = static_cast<LightNode*>(lights->members[i]);
    const D3DXVECTOR3 down(0.0f, -1.0f, 0.0f);
    D3DXVECTOR3 direction;
    // Transforms as a direction, so a translation in the matrix has no effect. An unrotated light
    // gives (0, -1, 0), straight down.
    D3DXVec3TransformNormal(&direction, &down, &light->rotation);
    directions[i] = D3DXVECTOR4(direction.x, direction.y, direction.z, 0.0f);
    colours[i] = D3DXVECTOR4(light->color.r, light->color.g, light->color.b, 0.0f);
  }
  g_EffectManager.SetVectorArray(effect, "Dir", directions, kDirectionLights);
  g_EffectManager.SetVectorArray(effect, "DirColor", colours, kDirectionLights);
}

}  // namespace

void Terrain::Render(float dt, int level) {
  D3DXMATRIX kept;
  // The caller's world matrix is kept and put back after the chunks, so that nodes drawn later
  // don't inherit the terrain's.
  g_RenderDevice.GetWorldMatrix(kept);
  g_RenderDevice.SetWorldMatrix(world);
  const EffectHandle effect = g_EffectManager.Find("Terra");
  SetMatrices(effect, world, rotation);
  SetLights(effect);
  g_EffectManager.SetVector(effect, "FogColor", D3DXVECTOR4(fogColor.r, fogColor.g, fogColor.b, 1.0f));
  g_EffectManager.SetFloat(effect, "fgDistance", fgDistance);
  for (const TerraChunk& chunk : chunks) DrawChunk(effect, chunk);
  g_RenderDevice.SetWorldMatrix(kept);
  if (toolMode != -1) DrawBrushOverlay();
}

// Depth only, from the layers' opaque triangles.
void Terrain::RenderDepth() {
  D3DXMATRIX kept;
  g_RenderDevice.GetWorldMatrix(kept);
  g_RenderDevice.SetWorldMatrix(world);
  const EffectHandle effect = g_EffectManager.Find("Terra");
  SetMatrices(effect, world, rotation);
  for (const TerraChunk& chunk : chunks) {
    // The solid runs alone cover the whole chunk: a triangle with mixed layers also has an opaque
    // copy in slot 0, so the blended runs can be left out without leaving holes in the depth.
    RunTechnique(effect, "TerraZPass", [&] { DrawLayers(chunk, false); });
  }
  g_RenderDevice.SetWorldMatrix(kept);
}

void Terrain::DrawChunk(const EffectHandle& effect, const TerraChunk& chunk) const {
  // The order counts: blended triangles need the solid ones already beneath them, and lighting and
  // fog go over the finished layers.
  RunTechnique(effect, "Terra", [&] { DrawLayers(chunk, false); });
  RunTechnique(effect, "TerraBlend", [&] { DrawLayers(chunk, true); });
  if (chunk.baseCount <= 0) return;
  auto drawBase = [&] {
    g_BufferManager.SetVertexBuffer(0, chunk.baseBuffer);
    // The base mesh is drawn with an empty texture handle, which replaces the last layer's
    // texture.
    g_TextureManager.SetTexture(0, TextureHandle());
    chunk.baseIndices.Draw(0);
  };
  RunTechnique(effect, "LightedTerra", drawBase);
  if (isFogged) RunTechnique(effect, "FogTerra", drawBase);
}

void Terrain::DrawLayers(const TerraChunk& chunk, bool blended) const {
  for (int layer = 0; layer < layerCount; ++layer) {
    const TerraLayerSlot& slot = chunk.layers[layer];
    const int count = blended ? slot.blendedCount : slot.solidCount;
    // An empty run is skipped before its buffer is bound; a slot with no triangles at all had none
    // created for it.
    if (count <= 0) continue;
    g_BufferManager.SetVertexBuffer(0, slot.buffer);
    g_TextureManager.SetTexture(0, layers[layer].texture);
    // The run numbers follow the order in which FillSlot passed them: 0 solid, 1 blended.
    slot.indices.Draw(blended ? 1 : 0);
  }
}
