/*
 * Lays pictures on a terrain by copying the ground quads under each one into a mesh of its own,
 * with texture coordinates turned and scaled to the decal. Load and the editing calls change the
 * decal list; BuildDecal then makes the mesh, either at once or from Update while rebuildCounter
 * runs, and Render draws what was built. Each mesh is paid for through Grant and refunded through
 * GiveBack, so triangleCount and the budgets must change together. The editor side shares
 * selectedDecal, an index into the list or -1, between the panel, the gizmo and picking.
 */
#include "nodes/landscape/Decals.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/EffectManager.h"
#include "engine/files/LogFile.h"
#include "engine/files/TextFileWriter.h"
#include "engine/files/XmlValues.h"
#include "engine/input/InputDevice.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/PanelPicture.h"
#include "nodes/landscape/Terrain.h"
#include "platform/system/FloatToInteger.h"
#include "scene/EditorGui.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodePanel.h"
#include "scene/RenderQueue.h"
#include "scene/SceneBudget.h"
#include "scene/TransformGizmo.h"

namespace {

const char kPictureFolder[] = "Data/Textures/Decals/";
const char kPanelId[] = "IDD_TerraDecals";
const char kDecalList[] = "IDTDC_TexList";
const char kAlphaSlider[] = "IDTDC_Alpha";
const float kDegreesToRadians = 0.017453292f;

class DecalsType : public GfxTypeDesc {
 public:
  // GetTerrain casts the parent to Terrain unchecked and relies on this being the one parent type.
  DecalsType() { AddParent("Terrain"); }
  const char* GetKey() override { return "Decals"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_TerraDecals_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_TerraDecals"; }
  NodeGfx* Create() override { return NewGfx<Decals>(); }
  // The copy builds meshes of its own: buffers shared with the source would
  // be overwritten by either side's rebuild.
  NodeGfx* Clone(NodeGfx* source) override {
    Decals* copy = NewGfx<Decals>();
    *copy = *static_cast<Decals*>(source);
    // The assignment also copied buffer handles and triangle counts. Left in place, the copy would
    // free the source's buffers and refund budget it never took.
    for (Decal& decal : copy->decals) {
      decal.vertexBuffer = -1;
      decal.triangleCount = 0;
    }
    copy->builtVertices = 0;
    copy->rebuildCounter = 2;
    return copy;
  }
};

DecalsType type;

// BuildDecal divides by dx and dz and turns these values into integers, so infinities, NaN and
// sizes of zero or less must be kept out.
bool IsBuildable(const Decal& decal) {
  const float values[] = {decal.angle, decal.x, decal.z, decal.dx, decal.dz, decal.alpha};
  for (float value : values)
    if (!std::isfinite(value)) return false;
  return decal.dx > 0.0f && decal.dz > 0.0f;
}

void WriteValue(TextFileWriter& writer, const char* name, float value) {
  writer.WriteIndented(6, "<%s val=\"%f\">\n</%s>\n", name, static_cast<double>(value), name);
}

}  // namespace

GfxTypeDesc* Decals::Descriptor() { return &type; }

GfxTypeDesc* Decals::GetDescriptor() { return &type; }

Terrain* Decals::GetTerrain() const { return static_cast<Terrain*>(parent); }

void Decals::Save(TextFileWriter& writer) {
  // The height, the buffer and the triangle count are not written, because BuildDecal derives them
  // from the terrain.
  for (const Decal& decal : decals) {
    writer.WriteIndented(5, "<Decal>\n");
    WriteValue(writer, "x", decal.x);
    WriteValue(writer, "z", decal.z);
    WriteValue(writer, "dx", decal.dx);
    WriteValue(writer, "dz", decal.dz);
    WriteValue(writer, "angle", decal.angle);
    WriteValue(writer, "alpha", decal.alpha);
    writer.WriteIndented(6, "<TexName val=\"%s\">\n</TexName>\n",
                         EscapeXmlAttribute(decal.texture.name).c_str());
    writer.WriteIndented(5, "</Decal>\n");
  }
}

void Decals::Load(const TiXmlElement* properties) {
  for (const TiXmlElement* element = properties->FirstChildElement("Decal"); element;
       element = element->NextSiblingElement("Decal")) {
    Decal decal;
    ReadFloatProperty(element, "x", &decal.x);
    ReadFloatProperty(element, "z", &decal.z);
    ReadFloatProperty(element, "dx", &decal.dx);
    ReadFloatProperty(element, "dz", &decal.dz);
    ReadFloatProperty(element, "angle", &decal.angle);
    ReadFloatProperty(element, "alpha", &decal.alpha);
    // An infinite opacity is left as it is, so that IsBuildable rejects it; clamping would turn it
    // into a valid 1.
    if (std::isfinite(decal.alpha)) decal.alpha = std::clamp(decal.alpha, 0.0f, 1.0f);
    char name[TextureHandle::NameLength];
    if (ReadStringProperty(element, "TexName", name))
      decal.texture = g_TextureManager.Load(name, kPictureFolder, true);
    // The decal is logged but still joins the list, so it can be edited and is saved again.
    if (!IsBuildable(decal))
      g_Log.Write("Decal at %f, %f of size %f x %f is not drawn", static_cast<double>(decal.x),
                  static_cast<double>(decal.z), static_cast<double>(decal.dx), static_cast<double>(decal.dz));
    decals.push_back(decal);
  }
  rebuildCounter = 2;
}

void Decals::AttachTo(SceneNode* node) {
  // Release names the same object, null and callback to take this entry out again.
  RenderQueue::Instance().Add(this, nullptr, &RenderGfxEntry, RenderLevel);
  parent = node;
  selectedDecal = -1;
}

void Decals::Update(float dt, int code) {
  Terrain* terrain = GetTerrain();
  if (!terrain) return;
  // The counter makes the next two updates rebuild every mesh: 2, 1, then 0. Without a terrain the
  // method returns before counting, so the request waits until there is one.
  if (terrain->transformDirty != 0 || rebuildCounter != 0) {
    for (Decal& decal : decals) BuildDecal(decal);
  }
  rebuildCounter = std::max(rebuildCounter - 1, 0);
}

void Decals::Render(float dt, int level) {
  Terrain* terrain = GetTerrain();
  if (!terrain) return;
  D3DXMATRIX kept;
  g_RenderDevice.GetWorldMatrix(kept);
  // Mesh vertices are in the terrain's space, so its matrix must be set before the combined matrix
  // is read. One matrix then serves all decals.
  g_RenderDevice.SetWorldMatrix(terrain->world);
  const EffectHandle effect = g_EffectManager.Find("Terra");
  g_EffectManager.SetMatrix(effect, "matWorldViewProj", g_RenderDevice.GetWorldViewProjection());
  // A mesh covers whole ground quads and reaches past the picture. Border addressing keeps the
  // picture from repeating there, where u or v leaves 0 to 1.
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER);
  for (const Decal& decal : decals) {
    if (decal.vertexBuffer < 0 || decal.triangleCount <= 0) continue;
    g_EffectManager.Begin(effect, "TerraBlendAlpha");
    while (g_EffectManager.BeginPass(effect)) {
      g_TextureManager.SetTexture(0, decal.texture);
      g_BufferManager.SetVertexBuffer(0, decal.vertexBuffer);
      g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, 0, decal.triangleCount);
      g_EffectManager.EndPass(effect);
    }
    g_EffectManager.End(effect);
  }
  g_RenderDevice.SetWorldMatrix(kept);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

// The size comes first, so the rebuilt mesh shows it; a gizmo x axis
// straight up keeps the angle.
void Decals::ApplyGizmo() {
  Terrain* terrain = GetTerrain();
  if (!gizmo || !terrain || !selected || selectedDecal < 0 ||
      selectedDecal >= static_cast<int>(decals.size()))
    return;
  Decal& decal = decals[selectedDecal];
  D3DXMATRIX toLocal;
  // The gizmo stands in world space, while decals are stored in the terrain's.
  D3DXMatrixInverse(&toLocal, nullptr, &terrain->world);
  D3DXVECTOR3 local;
  D3DXVec3TransformCoord(&local, &gizmo->Position, &toLocal);
  const float vx = gizmo->Rotation._11, vz = gizmo->Rotation._13;
  float angle = decal.angle;
  // The angle is read from where the x axis points and kept within 0 to 360. For 270 degrees the
  // pair is vx 0, vz -1; atan2 gives -90, and adding 360 gives 270 again.
  if (vx != 0.0f || vz != 0.0f) {
    angle = std::atan2(vz, vx) * RadiansToDegreesFactor;
    if (angle < 0) angle += 360.0f;
  }
  const Decal before = decal;
  decal.x = std::clamp(local.x, -terrain->sizeX / 2, terrain->sizeX / 2);
  decal.z = std::clamp(local.z, -terrain->sizeZ / 2, terrain->sizeZ / 2);
  decal.angle = angle;
  decal.dx = decal.dz = gizmo->Scale.x;
  // A build fills a whole vertex buffer, so it runs only when a value really differs.
  if (decal.x != before.x || decal.z != before.z || decal.angle != before.angle || decal.dx != before.dx ||
      decal.dz != before.dz)
    BuildDecal(decal);
}

void Decals::SyncGizmo() {
  if (!gizmo) return;
  Terrain* terrain = GetTerrain();
  gizmo->Enabled =
      terrain && selected && selectedDecal >= 0 && selectedDecal < static_cast<int>(decals.size());
  if (!gizmo->Enabled) return;
  const Decal& decal = decals[selectedDecal];
  const D3DXVECTOR3 above(decal.x, decal.y + 0.5f, decal.z);
  D3DXVec3TransformCoord(&gizmo->Position, &above, &terrain->world);
  gizmo->Scale = D3DXVECTOR3(decal.dx, decal.dx, decal.dx);
  // The sign is turned so that ApplyGizmo reads back the same angle: for 90 degrees _13 becomes 1,
  // and atan2(1, 0) is 90.
  D3DXMatrixRotationY(&gizmo->Rotation, -decal.angle * kDegreesToRadians);
}

void Decals::OnPanelEvent() {
  if (IsPanelPressed("IDTDC_Add")) {
    AddDecal();
    FillPanelLists();
  }
  if (IsPanelPressed("IDTDC_Del")) {
    DeleteSelected();
    FillPanelLists();
  }
  if (IsPanelPressed("IDTDC_Copy")) {
    CopySelected();
    FillPanelLists();
  }
  char picture[TextureHandle::NameLength];
  // The order of the tests matters: the picture chooser opens only after the press and the
  // selection are confirmed.
  if (IsPanelPressed("IDTDC_Load") && HasSelection() &&
      ChoosePanelPicture(picture, sizeof picture, "Select Texture", "/Data/Textures/Decals/")) {
    SetSelectedPicture(picture);
    FillPanelLists();
  }
  // A selection outside the list selects no decal.
  if (g_GuiRoot.IsEvent(kDecalList, kEventSelectionChanged)) {
    const int chosen = g_GuiRoot.GetSelectionById(kDecalList);
    selectedDecal = chosen >= 0 && chosen < static_cast<int>(decals.size()) ? chosen : -1;
    FillPanelLists();
    SyncGizmo();
  }
  if (g_GuiRoot.IsEvent(kAlphaSlider, kEventValueChanged) && HasSelection())
    SetSelectedAlpha(static_cast<float>(g_GuiRoot.GetValueById(kAlphaSlider)) * 0.01f);
}

void Decals::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(kPanelId, show != 0);
  if (show) FillPanelLists();
}

void Decals::ReadPanel() {
  g_GuiRoot.SetCheckedById("IDTDC_ED", editorBusy ? 1 : 0);
  if (HasSelection())
    g_GuiRoot.SetValueById(kAlphaSlider, SliderPosition(decals[selectedDecal].alpha * 100.0f));
}

void Decals::OnEditorMouse(const MouseStep& step) {
  EditorGui& gui = EditorGui::Current();
  if (!selected || !g_InputDevice.IsMouseButtonDown(0) || gui.IsModal() || (gizmo && gizmo->IsDragging()) ||
      gui.IsMouseOverGui(step))
    return;
  D3DXMATRIX view, projection;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  // PickAt changes the selection itself on a hit; a miss leaves the old one standing.
  if (PickAt(step.x, step.y, view, projection) < 0) return;
  FillPanelLists();
  SyncGizmo();
}

// The pictures stay loaded: the texture manager shares them by name with
// every other user.
void Decals::Release() {
  RenderQueue::Instance().Remove(this, nullptr, &RenderGfxEntry);
  // Decal has no destructor to free its buffer, so meshes and budget must go before the list is
  // cleared.
  for (Decal& decal : decals) FreeMesh(decal);
  decals.clear();
}

void Decals::BuildDecal(Decal& decal) {
  // The old grant is returned first, so that a rebuild does not compete with its own previous mesh
  // for the limits.
  GiveBack(decal);
  Terrain* terrain = GetTerrain();
  if (!terrain || !IsBuildable(decal) || terrain->NumX < Terrain::MinPoints) {
    FreeMesh(decal);
    return;
  }
  decal.y = terrain->GetHeightAt(decal.x, decal.z);
  const float a = decal.angle * kDegreesToRadians;
  const float c = std::cos(a), s = std::sin(a);
  // Sides of the upright box around the turned rectangle. A 4 x 2 decal at 90 degrees needs a
  // width of 2 and a depth of 4.
  const float width = std::fabs(decal.dx * c) + std::fabs(decal.dz * s);
  const float depth = std::fabs(decal.dx * s) + std::fabs(decal.dz * c);
  auto quad = [](float offset, float cell, int last) {
    return std::clamp(TruncateToInteger(offset / cell), 0, last);
  };
  // Columns count from the edge at -sizeX / 2. With sizeX 100, cells of 2, x 10 and width 6, the
  // edges 57 and 63 give columns 28 to 31. NumX points bound NumX - 1 quads, hence the last index
  // NumX - 2.
  const int c0 = quad(terrain->sizeX / 2 + decal.x - width / 2, terrain->cellWidth, terrain->NumX - 2);
  const int c1 = quad(terrain->sizeX / 2 + decal.x + width / 2, terrain->cellWidth, terrain->NumX - 2);
  // Rows count the other way, from the edge at +sizeZ / 2 towards lower z, so z is subtracted.
  const int r0 = quad(terrain->sizeZ / 2 - decal.z - depth / 2, terrain->cellDepth, terrain->NumZ - 2);
  const int r1 = quad(terrain->sizeZ / 2 - decal.z + depth / 2, terrain->cellDepth, terrain->NumZ - 2);
  const size_t quads = static_cast<size_t>(r1 - r0 + 1) * static_cast<size_t>(c1 - c0 + 1);
  // The limits are checked before the vertices are allocated, so an oversized decal costs no
  // memory.
  if (!Grant(quads * 6)) {
    LogCut(decal, quads);
    FreeMesh(decal);
    return;
  }
  std::vector<MeshVertex> vertices(quads * 6);
  MeshVertex* out = vertices.data();
  // Opacity goes into the top byte over white: 0.5 gives 127, or 0x7FFFFFFF. It must lie within 0
  // to 1 to fit.
  const D3DCOLOR colour = (static_cast<D3DCOLOR>(decal.alpha * 255.0f) << 24) | 0x00FFFFFF;
  for (int i = c0; i <= c1; ++i) {
    for (int j = r0; j <= r1; ++j) {
      terrain->WriteQuadSplit(out, i, j, 0.0f, 0.0f, 1.0f, 1.0f);
      for (int k = 0; k < 6; ++k, ++out) {
        out->colour = colour;
        // The offset from the centre is turned by the angle and divided by the size, so the centre
        // gets 0.5, 0.5. At angle 0 with dx 4, a vertex one unit lower in x gets u = 0.5 + 1 / 4 =
        // 0.75.
        const float ex = decal.x - out->x, ez = out->z - decal.z;
        out->u = 0.5f + (c * ex - s * ez) / decal.dx;
        out->v = 0.5f + (s * ex + c * ez) / decal.dz;
      }
    }
  }
  g_BufferManager.CreateVertexBuffer(decal.vertexBuffer, g_BufferManager.meshVertexFormat,
                                     static_cast<int>(vertices.size()));
  g_BufferManager.FillVertexBuffer(decal.vertexBuffer, vertices.data(),
                                   static_cast<UINT>(vertices.size() * sizeof(MeshVertex)));
  decal.triangleCount = static_cast<int>(vertices.size() / 3);
}

bool Decals::Grant(size_t vertices) {
  // Comparing with what is left avoids a sum that could overflow; builtVertices grows only here
  // and so stays within MaxVertices.
  if (vertices > MaxQuads * 6 || vertices > MaxVertices - builtVertices) return false;
  if (!SceneBudget::Decals().TakeAll(1)) return false;
  if (!SceneBudget::GroundVertices().TakeAll(vertices)) {
    // A grant is all or nothing, so the decal slot goes back when the vertices are refused.
    SceneBudget::Decals().Give(1);
    return false;
  }
  builtVertices += vertices;
  return true;
}

void Decals::GiveBack(Decal& decal) {
  // A positive count marks a held grant. Zeroing it at the end makes a second call do nothing,
  // which FreeMesh after GiveBack relies on.
  if (decal.triangleCount <= 0) return;
  const size_t vertices = static_cast<size_t>(decal.triangleCount) * 3;
  // The min keeps the unsigned total from wrapping below zero.
  builtVertices -= std::min(vertices, builtVertices);
  SceneBudget::GroundVertices().Give(vertices);
  SceneBudget::Decals().Give(1);
  decal.triangleCount = 0;
}

void Decals::FreeMesh(Decal& decal) {
  GiveBack(decal);
  g_BufferManager.ReleaseVertexBuffer(decal.vertexBuffer);
  decal.vertexBuffer = -1;
}

void Decals::LogCut(const Decal& decal, size_t quads) {
  // One message stands for all refusals; otherwise each rebuild would log again.
  if (cutLogged) return;
  cutLogged = true;
  Terrain* terrain = GetTerrain();
  g_Log.Write(
      "Decals on \"%s\": the decal at %f, %f over %zu quads is not drawn, nor any other past the "
      "bounds of %zu quads a decal, %zu vertices a terrain and the scene's",
      terrain ? terrain->Name : "", static_cast<double>(decal.x), static_cast<double>(decal.z), quads,
      MaxQuads, MaxVertices);
}

void Decals::AddDecal() {
  editorBusy = true;
  Decal decal;
  decal.dx = decal.dz = 1.0f;
  // No picture is loaded yet; the name gives the panel's list a text to show.
  snprintf(decal.texture.name, sizeof decal.texture.name, "%s", "Not_Loaded");
  decals.push_back(decal);
  rebuildCounter = 2;
  selectedDecal = static_cast<int>(decals.size()) - 1;
  SyncGizmo();
}

// The copy is opaque and gets its mesh within the next two frames.
void Decals::CopySelected() {
  if (selectedDecal < 0 || selectedDecal >= static_cast<int>(decals.size())) return;
  Decal copy = decals[selectedDecal];
  copy.alpha = 1.0f;
  // Two decals with one handle would overwrite or free each other's buffer, and a kept count would
  // refund budget twice.
  copy.vertexBuffer = -1;
  copy.triangleCount = 0;
  decals.push_back(copy);
  rebuildCounter = 2;
  selectedDecal = static_cast<int>(decals.size()) - 1;
}

void Decals::DeleteSelected() {
  if (selectedDecal < 0 || selectedDecal >= static_cast<int>(decals.size())) return;
  // The mesh is freed while the decal still exists, since erase would lose its handle.
  FreeMesh(decals[selectedDecal]);
  decals.erase(decals.begin() + selectedDecal);
  selectedDecal = -1;
  SyncGizmo();
}

void Decals::SetSelectedPicture(const char* name) {
  if (selectedDecal < 0 || selectedDecal >= static_cast<int>(decals.size())) return;
  // No rebuild is needed: the mesh does not depend on the picture, and Render reads the handle at
  // every draw.
  decals[selectedDecal].texture = g_TextureManager.Load(name, kPictureFolder, true);
}

void Decals::SetSelectedAlpha(float alpha) {
  if (selectedDecal < 0 || selectedDecal >= static_cast<int>(decals.size())) return;
  decals[selectedDecal].alpha = std::clamp(alpha, 0.0f, 1.0f);
  // Opacity is stored in the vertex colours, so a change needs a new mesh.
  BuildDecal(decals[selectedDecal]);
}

int Decals::PickAt(float cursorX, float cursorY, const D3DXMATRIX& view, const D3DXMATRIX& projection) {
  Terrain* terrain = GetTerrain();
  if (!terrain) return -1;
  D3DXMATRIX toClip;
  D3DXMatrixMultiply(&toClip, &terrain->world, &view);
  D3DXMatrixMultiply(&toClip, &toClip, &projection);
  int picked = -1;
  for (size_t i = 0; i < decals.size(); ++i) {
    const Decal& decal = decals[i];
    const D3DXVECTOR3 centre(decal.x, terrain->GetHeightAt(decal.x, decal.z), decal.z);
    D3DXVECTOR4 clip;
    D3DXVec3Transform(&clip, &centre, &toClip);
    // A centre with w of zero or less is not in front of the camera, and the division below would
    // give a false position.
    if (clip.w <= 0.0f) continue;
    // A quarter of the diagonal, so a 3 x 4 decal reaches 1.25. It is added before the division by
    // w, so the target shrinks with distance.
    const float reach = std::sqrt(decal.dx * decal.dx + decal.dz * decal.dz) * 0.25f;
    auto screenX = [&](float at) { return (at / clip.w + 1.0f) * 0.5f; };
    // Clip space grows upwards and the cursor's y downwards, so y is flipped, and clip.y + reach
    // gives the upper edge.
    auto screenY = [&](float at) { return (1.0f - at / clip.w) * 0.5f; };
    if (cursorX > screenX(clip.x - reach) && cursorX < screenX(clip.x + reach) &&
        cursorY > screenY(clip.y + reach) && cursorY < screenY(clip.y - reach))
      picked = static_cast<int>(i);
  }
  if (picked >= 0) selectedDecal = picked;
  return picked;
}

bool Decals::HasSelection() const {
  return selectedDecal >= 0 && selectedDecal < static_cast<int>(decals.size());
}

void Decals::FillPanelLists() {
  g_GuiRoot.ClearItemsById(kDecalList);
  // Items are added in list order, so a row's number is the decal's index, as OnPanelEvent
  // expects.
  for (const Decal& decal : decals) g_GuiRoot.AddItemById(kDecalList, decal.texture.name);
  g_GuiRoot.SetSelectionById(kDecalList, selectedDecal);
  g_GuiRoot.SetImageById("IDTDC_Tex", HasSelection() ? decals[selectedDecal].texture : TextureHandle());
  g_GuiRoot.SetTextById("IDTDC_Load", HasSelection() ? decals[selectedDecal].texture.name : "Not Loaded");
}
