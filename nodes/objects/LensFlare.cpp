/*
 * Draws a corona and a chain of tinted quads over the screen, dimmed by how much of a mesh at the
 * light source stays visible. Render runs the path: FindSource projects the source and refuses
 * unusable views, MeasureIntensity counts the mesh's pixels, LayOutQuads turns place and intensity
 * into quads, and DrawQuads writes them out one after another. InitFlare must come first, as it
 * creates the queries, buffer and textures in resources that these steps use.
 */
#include "nodes/objects/LensFlare.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/EmdMesh.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "scene/GizmoExchange.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"

namespace {

const char kGroup[] = "Sun";
const char kTextureFolder[] = "Data/Textures/Sun/";
const char* const kTextureNames[4] = {"corona.tga", "coronacircle.tga", "coronaringa.tga", "coronaringa.tga"};
const float kCreatedDepth = 0.99f;
const float kDrawnDepth = 0.75f;
// Of a quad's height, its width.
const float kWidthShare = 0.75f;

const FlareElement kElements[LensFlare::ElementCount] = {
    {-0.75f, 3, 0.12f, 50, 30, 5}, {-0.25f, 2, 0.17f, 128, 50, 50}, {0.05f, 1, 0.21f, 64, 25, 25},
    {0.5f, 2, 0.17f, 128, 50, 50}, {0.65f, 3, 0.12f, 60, 30, 60},   {0.95f, 1, 0.15f, 50, 20, 35},
};

// A quad of the given height centred on (x, y), its width 0.75 of the height.
FlareQuad CentredQuad(float x, float y, float height, D3DCOLOR colour, int texture) {
  // A height of 0.2 gives a width of 0.15, which looks square on a 4:3 viewport.
  return {x - 0.5f * kWidthShare * height, y - 0.5f * height, kWidthShare * height, height, colour, texture};
}

}  // namespace

void LensFlare::InitFlare(const char* meshName) {
  for (int i = 0; i < 2; ++i) {
    g_RenderDevice.CreateOcclusionQuery(resources.totalQueries[i]);
    g_RenderDevice.CreateOcclusionQuery(resources.visibleQueries[i]);
  }
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  marker.Load(meshName);
  transformDirty = 2;
  CreateQuadBuffer();
  LoadTextures();
  color = Color4(0.9019608f, 0.7058824f, 0.2156863f, 1.0f);
  power = 1.0f;
  SizeMin = 0.35f;
  SizeMax = 0.75f;
  lens_pow = 1.0f;
  std::copy(kElements, kElements + ElementCount, elements);
  NamedGroups::Instance().Add(this, kGroup);
}

void LensFlare::CreateQuadBuffer() {
  g_BufferManager.CreateVertexBuffer(resources.quadBuffer, g_BufferManager.screenVertexFormat, 4);
  const ScreenVertex vertices[4] = {{0, 0, kCreatedDepth, 0.5f, 0xFFFFFFFF, 0, 1},
                                    {0, 0, kCreatedDepth, 0.5f, 0xFFFFFFFF, 0, 0},
                                    {0, 0, kCreatedDepth, 0.5f, 0xFFFFFFFF, 1, 1},
                                    {0, 0, kCreatedDepth, 0.5f, 0xFFFFFFFF, 1, 0}};
  g_BufferManager.FillVertexBuffer(resources.quadBuffer, vertices, sizeof vertices);
}

void LensFlare::LoadTextures() {
  resources.textures.assign(TextureSlotCount, TextureHandle());
  for (int i = 0; i < 4; ++i)
    resources.textures[i] = g_TextureManager.Load(kTextureNames[i], kTextureFolder, false);
}

void LensFlare::Render(float dt, int level) {
  marker.Draw(*this);
  SourceView view;
  // Leaving here also skips the queries, so half stays put and the next frame in view reads the
  // counts of the last one measured.
  if (!FindSource(view)) return;
  angle = view.angle;
  DrawQuads(view, MeasureIntensity(view.meshPosition));
}

void LensFlare::Update(float dt, int code) {
  // The marker turns with the node; its box does not (only a
  // DirectionLight's box turns).
  marker.Step(*this, false);
  ramps.Step(dt, power, &color.r);
}

void LensFlare::ApplyGizmo() { TakeFromGizmo(*this, GizmoParts()); }

void LensFlare::SyncGizmo() { PutIntoGizmo(*this, GizmoParts()); }

void LensFlare::OpenPanel(int show) { g_GuiRoot.SetVisibleById(GetDescriptor()->GetDialogId(), show != 0); }

void LensFlare::BeginPlay() { ramps.BeginPlay(power, &color.r); }

void LensFlare::EndPlay() { ramps.EndPlay(power, &color.r); }

void LensFlare::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (ramps.HandleCommand(command, argCount, args, power, &color.r)) return;
  SceneNode::HandleCommand(command, argCount, args);
}

void LensFlare::Release() {
  RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, kGroup);
}

bool LensFlare::FindSource(SourceView& view) const {
  D3DXVECTOR3 source;
  D3DXMATRIX toView, toClip;
  GetSource(source, toView, toClip);
  D3DXVECTOR3 inView;
  D3DXVec3TransformCoord(&inView, &source, &toView);
  // At the eye or behind it there is no direction to draw toward.
  if (!(inView.z > 0.0f)) return false;
  // A source at (1, 0, 2) in view space gives atan(0.5), about 26.6 degrees: within LargestAngle,
  // so drawn, but past FullGrowthAngle, so the corona stays at SizeMin.
  view.angle =
      std::atan(std::sqrt(inView.x * inView.x + inView.y * inView.y) / inView.z) * RadiansToDegreesFactor;
  if (!(view.angle <= LargestAngle)) return false;
  D3DXVECTOR4 clip;
  D3DXVec3Transform(&clip, &source, &toClip);
  // After the division x and y run from -1 to 1 across the viewport with y upward, so (0.5, 0.5)
  // becomes 0.75 across and 0.25 down.
  view.screenX = (clip.x / clip.w + 1.0f) / 2.0f;
  view.screenY = (1.0f - clip.y / clip.w) / 2.0f;
  view.meshPosition = OcclusionMeshPosition(source);
  return std::isfinite(view.screenX) && std::isfinite(view.screenY);
}

void LensFlare::LayOutQuads(const SourceView& view, float intensity, FlareQuad quads[QuadCount]) const {
  float corona = SizeMin;
  // Growth is linear and meets SizeMin without a jump at 22 degrees: with the default sizes, 11
  // degrees gives 0.35 + 0.75 * 0.5 = 0.725 and 0 degrees gives 1.1.
  if (view.angle < FullGrowthAngle) corona += SizeMax * (FullGrowthAngle - view.angle) / FullGrowthAngle;
  quads[0] = CentredQuad(view.screenX, view.screenY, corona, color.ToArgbClamped(intensity), 0);
  // The chain runs along the line from the screen centre through the source.
  const float dx = view.screenX - 0.5f;
  const float dy = view.screenY - 0.5f;
  const DWORD alpha = ClampedColourByte(intensity * lens_pow * 255.0f);
  for (int i = 0; i < ElementCount; ++i) {
    const FlareElement& element = elements[i];
    const D3DCOLOR colour =
        D3DCOLOR_ARGB(alpha, element.red & 0xFF, element.green & 0xFF, element.blue & 0xFF);
    // A positive offset lands across the centre from the source. With the source at 0.8, dx is
    // 0.3, so offset 0.95 puts the element at 0.215 and offset -0.75 puts it at 0.725, on the
    // source's side.
    quads[1 + i] = CentredQuad(0.5f - element.offset * dx, 0.5f - element.offset * dy, element.size, colour,
                               element.texture);
  }
}

float LensFlare::MeasureIntensity(const D3DXVECTOR3& meshPosition) {
  EmdMesh* mesh = g_ModelManager.GetMesh(marker.handle);
  if (mesh) {
    // The pose is set once for both draws, since the two counts can only be compared for the same
    // outline.
    mesh->ScaleToHeight(OcclusionMeshHeight());
    mesh->SetRotation(rotation);
    mesh->SetPosition(meshPosition.x, meshPosition.y, meshPosition.z);
    mesh->UpdateWorld();
  }
  int& half = resources.half;
  // The mesh must leave no trace in the picture, so colour and depth writes stay off for both
  // draws. With the depth test off the first query counts the pixels the mesh covers; with it on
  // the second counts those the scene leaves visible.
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  g_RenderDevice.BeginOcclusionQuery(resources.totalQueries[half]);
  if (mesh) mesh->Render();
  g_RenderDevice.EndOcclusionQuery(resources.totalQueries[half]);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
  g_RenderDevice.BeginOcclusionQuery(resources.visibleQueries[half]);
  if (mesh) mesh->Render();
  g_RenderDevice.EndOcclusionQuery(resources.visibleQueries[half]);
  g_RenderDevice.SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
  // The GPU may not have finished the pair just issued, so the other pair, from the previous
  // measurement, is read. Issuing into pair 0 means reading pair 1, and the next call does the
  // reverse.
  half = 1 - half;
  g_RenderDevice.GetOcclusionQueryResult(resources.totalQueries[half], resources.lastTotal);
  g_RenderDevice.GetOcclusionQueryResult(resources.visibleQueries[half], resources.lastVisible);
  // The division needs a total above 0. With power 1, 100 visible pixels of 400 give 0.25.
  if (resources.lastTotal == 0) return power;
  return power * static_cast<float>(resources.lastVisible) / static_cast<float>(resources.lastTotal);
}

void LensFlare::DrawQuads(const SourceView& view, float intensity) const {
  FlareQuad quads[QuadCount];
  LayOutQuads(view, intensity, quads);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, FALSE);
  g_BufferManager.SetVertexBuffer(0, resources.quadBuffer);
  // The quads share one buffer of four vertices, so each must be drawn before the next overwrites
  // it.
  for (const FlareQuad& quad : quads) {
    g_BufferManager.WriteScreenQuad(resources.quadBuffer, quad.x, quad.y, quad.width, quad.height,
                                    quad.colour, 0, 0, 1, 1, kDrawnDepth);
    const bool slot = quad.texture >= 0 && quad.texture < static_cast<int>(resources.textures.size());
    g_TextureManager.SetTexture(0, slot ? resources.textures[quad.texture] : TextureHandle());
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
}

void LensFlare::CopySettings(const LensFlare& source) {
  // The assignment overwrites every field, so the node's own resources are moved out first and put
  // back afterwards; otherwise both nodes would issue the same queries and write the same buffer.
  Resources own = std::move(resources);
  *this = source;
  resources = std::move(own);
}
