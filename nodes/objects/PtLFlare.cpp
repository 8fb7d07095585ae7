/*
 * Draws a glow at a point light and fades it as the scene covers the light. AttachTo prepares the
 * queries, vertex buffer, texture and sphere and enters the object in the render queue; Release
 * takes it out again and frees the queries. On each Render, MeasureVisibility draws the sphere
 * twice inside occlusion queries, and WriteSquare turns the resulting ratio into the colour of a
 * freshly written square, which is then blended over the scene. The panel methods edit the same
 * Size and TexName that Save and Load handle.
 */
#include "nodes/objects/PtLFlare.h"

#include <tinyxml.h>

#include <cstdio>

#include "engine/assets/EmdMesh.h"
#include "engine/assets/ModelManager.h"
#include "engine/files/XmlValues.h"
#include "engine/render/BufferManager.h"
#include "engine/render/Color4.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/objects/PanelHelpers.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodePanel.h"
#include "scene/RenderQueue.h"
#include "scene/SceneNode.h"

namespace {

const char kTextureFolder[] = "Data/Textures/";
const char kDefaultTexture[] = "particle.jpg";
const int kIndent = 5;
const int kSliderEvent = 8;
const char kPictureId[] = "IDPLF_Tex";
const char kLoadId[] = "IDPLF_Load";
const char kSizeId[] = "IDPLF_Size";
// Colour writes after the queries: red, green and blue; alpha stays off.
const DWORD kColourWritesAfter =
    D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE;

class PtLFlareType : public GfxTypeDesc {
 public:
  PtLFlareType() { AddParent("PointLight"); }
  const char* GetKey() override { return "PtL Flare"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_PL_Flare_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_PL_Flare"; }
  NodeGfx* Create() override { return NewGfx<PtLFlare>(); }
  // The copy takes every member, then queries of its own: sharing the
  // source's would release them twice.
  NodeGfx* Clone(NodeGfx* source) override {
    PtLFlare* extension = NewGfx<PtLFlare>();
    *extension = *static_cast<PtLFlare*>(source);
    if (extension->queriesSupported) extension->CreateQueries();
    return extension;
  }
};

PtLFlareType type;

}  // namespace

GfxTypeDesc* PtLFlare::Descriptor() { return &type; }

void PtLFlare::Save(TextFileWriter& writer) {
  WriteStringProperty(writer, kIndent, "TexName", TexName);
  WriteFloatProperty(writer, kIndent, "Size", &Size);
}

void PtLFlare::Load(const TiXmlElement* properties) {
  // The texture is loaded again only when a name was read; otherwise the one from AttachTo stays
  // in use.
  if (ReadStringProperty(properties, "TexName", TexName)) LoadTexture();
  ReadFloatProperty(properties, "Size", &Size);
}

// Sets Size and TexName to their defaults, so Load has to come after it or the loaded values are
// lost. TexName must be filled before LoadTexture, which reads it.
void PtLFlare::AttachTo(SceneNode* node) {
  Size = 3.0f;
  half = 0;
  CreateQueries();
  RenderQueue::Instance().Add(this, nullptr, &RenderGfxEntry, RenderLevel);
  FillTemplate();
  parent = node;
  // Six vertices make the two triangles that Render draws as a plain list, without indices.
  g_BufferManager.CreateVertexBuffer(vertexBuffer, g_BufferManager.meshVertexFormat, 6);
  snprintf(TexName, sizeof TexName, "%s", kDefaultTexture);
  LoadTexture();
  sphere = g_ModelManager.Load("Sphere.emd", "Data/Editor/Meshes/");
}

void PtLFlare::Render(float dt, int level) {
  // The visibility is measured before WriteSquare can refuse, so the query pairs keep alternating
  // even in a frame that draws no square.
  if (!parent || !WriteSquare(MeasureVisibility())) return;
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  // Depth writes are off so that the transparent square doesn't hide what is drawn after it; both
  // states are put back after the draw.
  g_RenderDevice.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  g_TextureManager.SetTexture(0, texture);
  g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2);
  g_RenderDevice.SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

// The glow has no transform of its own.
void PtLFlare::SyncGizmo() { DisableGizmo(); }

void PtLFlare::OnPanelEvent() {
  if (IsPanelPressed(kLoadId) && ChooseTexture(TexName, sizeof TexName)) {
    LoadTexture();
    ShowTexture();
  }
  if (g_GuiRoot.IsEvent(kSizeId, kSliderEvent))
    Size = static_cast<float>(g_GuiRoot.GetValueById(kSizeId)) * SizeStep;
}

void PtLFlare::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(type.GetDialogId(), show != 0);
  if (show) ShowTexture();
}

void PtLFlare::ReadPanel() { g_GuiRoot.SetValueById(kSizeId, SliderPosition(Size / SizeStep)); }

void PtLFlare::Release() {
  // The entry is removed with the same object and callback that AttachTo added, so the queue no
  // longer calls into this object.
  RenderQueue::Instance().Remove(this, nullptr, &RenderGfxEntry);
  ReleaseQueries();
}

GfxTypeDesc* PtLFlare::GetDescriptor() { return &type; }

void PtLFlare::CreateQueries() {
  queriesSupported = false;
  IDirect3DDevice9* device = g_RenderDevice.device;
  IDirect3DQuery9* probe = nullptr;
  if (!device || FAILED(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, &probe)) || !probe) return;
  probe->Release();
  bool made = true;
  // The loop goes on after a failure. Each pointer is nulled before its creation call, so
  // ReleaseQueries can then walk all four and release just those that were made.
  for (IDirect3DQuery9** query :
       {&totalQueries[0], &visibleQueries[0], &totalQueries[1], &visibleQueries[1]}) {
    *query = nullptr;
    if (FAILED(device->CreateQuery(D3DQUERYTYPE_OCCLUSION, query)) || !*query) made = false;
  }
  if (made)
    queriesSupported = true;
  else
    ReleaseQueries();
}

void PtLFlare::ReleaseQueries() {
  for (int i = 0; i < 2; ++i) {
    if (totalQueries[i]) totalQueries[i]->Release();
    if (visibleQueries[i]) visibleQueries[i]->Release();
    totalQueries[i] = visibleQueries[i] = nullptr;
  }
  queriesSupported = false;
}

float PtLFlare::MeasureVisibility() {
  if (!queriesSupported) return 1.0f;
  EmdMesh* mesh = g_ModelManager.GetMesh(sphere);
  if (mesh) {
    D3DXMATRIX unturned;
    D3DXMatrixIdentity(&unturned);
    // The sphere gets a fixed height of 1, independent of Size, so a larger glow isn't covered any
    // sooner.
    mesh->ScaleToHeight(1.0f);
    mesh->SetRotation(unturned);
    mesh->SetPosition(parent->x, parent->y, parent->z);
    mesh->UpdateWorld();
  }
  // The first pass runs without a depth test, so its query counts the sphere's pixels whether or
  // not something stands in front. Colour writes are off for both passes, which keeps the sphere
  // invisible.
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, FALSE);
  g_RenderDevice.SetRenderState(D3DRS_COLORWRITEENABLE, 0);
  totalQueries[half]->Issue(D3DISSUE_BEGIN);
  if (mesh) mesh->Render();
  totalQueries[half]->Issue(D3DISSUE_END);
  g_RenderDevice.SetRenderState(D3DRS_ZENABLE, TRUE);
  // The second pass tests against the scene's depth and counts only the pixels that pass. It
  // writes no depth, or the invisible sphere would hide later drawing.
  g_RenderDevice.SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
  visibleQueries[half]->Issue(D3DISSUE_BEGIN);
  if (mesh) mesh->Render();
  visibleQueries[half]->Issue(D3DISSUE_END);
  g_RenderDevice.SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  g_RenderDevice.SetRenderState(D3DRS_COLORWRITEENABLE, kColourWritesAfter);
  // Switching before reading picks the older pair: a frame that issued pair 0 reads pair 1, issued
  // the frame before. Reading the pair just issued would make the CPU wait for the GPU to catch
  // up.
  half = 1 - half;
  lastTotal = RenderDevice::WaitForOcclusionResult(totalQueries[half]);
  lastVisible = RenderDevice::WaitForOcclusionResult(visibleQueries[half]);
  // A total of 0 says nothing about cover, and dividing by it must be avoided. Otherwise 150
  // visible of 200 pixels gives 0.75.
  if (lastTotal == 0) return 1.0f;
  return static_cast<float>(lastVisible) / static_cast<float>(lastTotal);
}

bool PtLFlare::WriteSquare(float visibility) {
  MeshVertex* vertices = static_cast<MeshVertex*>(g_BufferManager.LockVertexBuffer(vertexBuffer));
  if (!vertices) return false;
  D3DXMATRIX view;
  g_RenderDevice.GetViewMatrix(view);
  const D3DXVECTOR3 light(parent->x, parent->y, parent->z);
  D3DXVECTOR3 inView;
  D3DXVec3TransformCoord(&inView, &light, &view);
  // Only a depth of exactly 0 is refused; a light behind the camera still gets its square written.
  const bool written = inView.z != 0.0f;
  if (written) {
    // Without its translation the view is a pure turn, and its inverse turns the square to face
    // the camera. The light's position is added per vertex afterwards.
    view._41 = view._42 = view._43 = 0.0f;
    D3DXMATRIX facing, scaling;
    D3DXMatrixInverse(&facing, nullptr, &view);
    // The template spans -1 to 1, so half of Size makes the full edge equal Size: 3 gives corners
    // at -1.5 and 1.5. The z scale of 1 keeps the normal at unit length.
    D3DXMatrixScaling(&scaling, Size * 0.5f, Size * 0.5f, 1.0f);
    const D3DXMATRIX place = scaling * facing;
    const DWORD level = ClampedColourByte(visibility * 255.0f);
    // Colour and alpha fall together, so the glow fades under blending that uses either of them.
    const D3DCOLOR colour = D3DCOLOR_ARGB(level, level, level, level);
    for (int i = 0; i < 6; ++i) {
      const MeshVertex& corner = quadTemplate[i];
      D3DXVECTOR3 position(corner.x, corner.y, corner.z), normal(corner.nx, corner.ny, corner.nz);
      D3DXVec3TransformCoord(&position, &position, &place);
      D3DXVec3TransformNormal(&normal, &normal, &place);
      position += light;
      vertices[i] = {position.x, position.y, position.z, normal.x, normal.y,
                     normal.z,   colour,     corner.u,   corner.v};
    }
  }
  // The unlock is reached on both paths, since the buffer was locked before the depth was known.
  g_BufferManager.UnlockVertexBuffer(vertexBuffer);
  return written;
}

void PtLFlare::FillTemplate() {
  struct Corner {
    float x, y, u, v;
  };
  // Both triangles wind clockwise and share the diagonal from upper left to lower right. The v
  // coordinate runs downwards, with 0 at y = 1.
  const Corner corners[6] = {{-1, -1, 0, 1}, {-1, 1, 0, 0}, {1, -1, 1, 1},
                             {1, 1, 1, 0},   {1, -1, 1, 1}, {-1, 1, 0, 0}};
  for (int i = 0; i < 6; ++i)
    quadTemplate[i] = {corners[i].x, corners[i].y, 0, 0, 0, 1, 0xFFFFFFFF, corners[i].u, corners[i].v};
}

void PtLFlare::LoadTexture() { texture = g_TextureManager.Load(TexName, kTextureFolder, true); }

void PtLFlare::ShowTexture() {
  g_GuiRoot.SetImageById(kPictureId, texture);
  g_GuiRoot.SetTextById(kLoadId, TexName);
}
