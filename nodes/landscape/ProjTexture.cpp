/*
 * Lays one or two textures over an Ocean node by drawing that node's own vertex and index buffers
 * a second time. AttachTo looks up the ocean, enters the render queue and sets default layers and
 * placement; Load has to come after it, since AttachTo would overwrite what was read. The gizmo
 * and panel methods edit the same fields that Render hands to the effect at every draw, so a moved
 * or resized picture needs no further step. A changed layer name or folder does: it shows only
 * after the texture has been loaded again. Release takes back the queue entry made in AttachTo.
 */
#include "nodes/landscape/ProjTexture.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/assets/EffectManager.h"
#include "engine/files/FileDialogs.h"
#include "engine/files/LogFile.h"
#include "engine/files/XmlValues.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/Ocean.h"
#include "scene/GfxTypeDesc.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/RenderQueue.h"
#include "scene/TransformGizmo.h"
#include "scene/ViewCamera.h"

namespace {

const float kTwoPi = 6.28318531f;
const float kPatches[3] = {-128.0f, 0.0f, 128.0f};
const float kOriginPatch = -64.0f;
const char kPanelId[] = "IDD_OceanProj";
const char kFirstLayerButton[] = "IDD_OcPrjTex";
const char kSecondLayerButton[] = "IDD_OcPrjTex2";
const char kSecondLayerBox[] = "IDD_OcPrjU2";
const char kTileBox[] = "IDD_OcPrjTile";

// The render queue is given this plain function along with the object. AttachTo and Release must
// name the same pair, so that Remove matches the entry that was added.
void DrawEntry(NodeGfx* extension, float dt, int level) { extension->Render(dt, level); }

class ProjTextureType : public GfxTypeDesc {
 public:
  ProjTextureType() { AddParent("Ocean"); }
  const char* GetKey() override { return "ProjTexture"; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\GFX_OceanProj_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_OceanProj"; }
  NodeGfx* Create() override { return NewGfx<ProjTexture>(); }
  NodeGfx* Clone(NodeGfx* source) override {
    // The assignment carries over each field of ProjTexture, the ocean pointer included, so a
    // newly added field is cloned without a change here.
    ProjTexture* copy = NewGfx<ProjTexture>();
    *copy = *static_cast<ProjTexture*>(source);
    return copy;
  }
};

ProjTextureType type;

// Takes the field's size from the array type, so it works on arrays only, not on pointers. Text
// that is too long is cut to Size - 1 characters and still gets its terminator.
template <size_t Size>
void Copy(char (&target)[Size], const char* text) {
  snprintf(target, Size, "%s", text);
}

// A chosen name or folder longer than its field is cut, with a log line.
template <size_t Size>
void CopyChosen(char (&target)[Size], const char* text) {
  // Equality counts as too long because the terminator needs a place: 256 characters in a field of
  // 256 lose the last one.
  if (strlen(text) >= Size)
    g_Log.Write("Projected texture: %s cut to %i characters", text, static_cast<int>(Size) - 1);
  Copy(target, text);
}

// Touches sampler 0 only, the first layer's; the second layer on sampler 1 keeps its own
// addressing.
void SetBorder(DWORD mode) {
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, mode);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, mode);
}

}  // namespace

GfxTypeDesc* ProjTexture::Descriptor() { return &type; }

void ProjTexture::Save(TextFileWriter& writer) {
  WriteStringProperty(writer, 5, "first_layer_name", first_layer_name);
  WriteStringProperty(writer, 5, "first_layer_path", first_layer_path);
  WriteStringProperty(writer, 5, "second_layer_name", second_layer_name);
  WriteStringProperty(writer, 5, "second_layer_path", second_layer_path);
  WriteBoolProperty(writer, 5, "use_secondLayer", &use_secondLayer);
  WriteFloatProperty(writer, 5, "x", &x);
  WriteFloatProperty(writer, 5, "z", &z);
  WriteFloatProperty(writer, 5, "size", &size);
  WriteFloatProperty(writer, 5, "angle", &angle);
  WriteFloatProperty(writer, 5, "sec_layer_tile", &sec_layer_tile);
  WriteBoolProperty(writer, 5, "use_secondLayer", &use_secondLayer);
}

void ProjTexture::Load(const TiXmlElement* properties) {
  // Without properties the layers and placement set by AttachTo stay, textures included.
  if (!properties) return;
  ReadStringProperty(properties, "first_layer_name", first_layer_name);
  ReadStringProperty(properties, "first_layer_path", first_layer_path);
  ReadStringProperty(properties, "second_layer_name", second_layer_name);
  ReadStringProperty(properties, "second_layer_path", second_layer_path);
  ReadBoolProperty(properties, "use_secondLayer", &use_secondLayer);
  ReadFloatProperty(properties, "x", &x);
  ReadFloatProperty(properties, "z", &z);
  ReadFloatProperty(properties, "size", &size);
  ReadFloatProperty(properties, "angle", &angle);
  ReadFloatProperty(properties, "sec_layer_tile", &sec_layer_tile);
  ReadBoolProperty(properties, "use_secondLayer", &use_secondLayer);
  // Must follow the reads above, because the textures are looked up by the names and folders just
  // read.
  LoadLayers();
}

// Centred at the eye, with the marking over the ocean's foam.
void ProjTexture::AttachTo(SceneNode* node) {
  parent = node;
  NodeTypeDesc* descriptor = node ? node->GetDescriptor() : nullptr;
  // The key comparison is what makes the cast valid. Under a node of another type, or none, ocean
  // stays null: Render then draws nothing and SyncGizmo takes the water level as 0.
  ocean = descriptor && strcmp(descriptor->GetKey(), "Ocean") == 0 ? static_cast<Ocean*>(node) : nullptr;
  RenderQueue::Instance().Add(this, nullptr, &DrawEntry, RenderLevel);
  Copy(first_layer_name, "cannon_plat.tga");
  Copy(first_layer_path, "Data/Textures/Decals/");
  Copy(first_layer_filter, "*.*");
  Copy(second_layer_name, "water.ifl");
  Copy(second_layer_path, "Data/Textures/Water2/");
  Copy(second_layer_filter, "*.*");
  use_secondLayer = false;
  size = 5.0f;
  // Only x and z come from the eye; the height is never stored, as the picture lies on the water.
  x = ViewCamera::xc;
  z = ViewCamera::zc;
  angle = 0.0f;
  sec_layer_tile = 1.0f;
  LoadLayers();
}

// Sets the picture's placement once for the whole draw, then goes over the nine patches in each
// effect pass and changes only the matrices from patch to patch. The technique depends on
// use_secondLayer, so the second texture and its tile are set only when they are used.
void ProjTexture::Render(float dt, int level) {
  if (!ocean || !g_RenderDevice.SupportsVertexShader(2, 0)) return;
  EffectHandle effect = g_EffectManager.Find("Ocean");
  g_EffectManager.SetFloat(effect, "proj_x", x);
  g_EffectManager.SetFloat(effect, "proj_z", z);
  g_EffectManager.SetFloat(effect, "proj_size", size);
  g_EffectManager.SetFloat(effect, "proj_angle", angle);
  g_BufferManager.SetVertexBuffer(0, ocean->vertexBuffer);
  g_BufferManager.SetIndices(ocean->indexBuffer);
  g_TextureManager.SetTexture(0, firstLayer);
  if (use_secondLayer) {
    g_EffectManager.Begin(effect, "OceanProj2Layer");
    g_TextureManager.SetTexture(1, secondLayer);
    g_EffectManager.SetFloat(effect, "proj_tile", sec_layer_tile);
  } else {
    g_EffectManager.Begin(effect, "OceanProj");
  }
  D3DXMATRIX view, projection;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  D3DXPLANE planes[6];
  // Built from view and projection without a world matrix, so the planes are in world space and
  // one set serves all nine patches, whose place matrices lead to that space.
  ExtractFrustumPlanes(view * projection, planes);
  while (g_EffectManager.BeginPass(effect)) {
    for (float px : kPatches) {
      for (float pz : kPatches) {
        // px and pz each run through -128, 0 and 128, which gives 3 x 3 = 9 patches.
        const D3DXMATRIX place = ocean->PatchPlace(px, pz, kOriginPatch, kOriginPatch);
        if (!ocean->PatchInView(place, planes)) continue;
        // Vectors are rows here, so the patch's place comes first and the projection last.
        g_EffectManager.SetMatrix(effect, "view_proj_matrix", place * view * projection);
        g_EffectManager.SetMatrix(effect, "loc_matrix", place);
        // The matrices change while a pass is already open, so they have to be committed before
        // the draw; otherwise the patch would be drawn with the values of the one before.
        g_EffectManager.CommitChanges(effect);
        // Border addressing keeps the picture from repeating over the rest of the patch: outside
        // its 0 .. 1 coordinates the sampler returns the border colour. Wrap is set again straight
        // after the draw, as other drawing that uses sampler 0 may count on tiling.
        SetBorder(D3DTADDRESS_BORDER);
        g_RenderDevice.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, ocean->vertexCount, 0,
                                            ocean->primitiveCount);
        SetBorder(D3DTADDRESS_WRAP);
      }
    }
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
  // Both stages are emptied whichever technique ran, so that neither layer stays bound for the
  // next draw.
  g_RenderDevice.SetTexture(0, nullptr);
  g_RenderDevice.SetTexture(1, nullptr);
}

// Takes the picture's size from the x scale alone, and drops the gizmo's height, which SyncGizmo
// works out from the ocean again.
void ProjTexture::ApplyGizmo() {
  if (!gizmo) return;
  x = gizmo->Position.x;
  z = gizmo->Position.z;
  size = gizmo->Scale.x;
  angle = AxisAngle(gizmo->Rotation._11, gizmo->Rotation._13);
}

// Half a unit above the ocean's water level, turned by the picture's angle.
void ProjTexture::SyncGizmo() {
  if (!gizmo) return;
  gizmo->Enabled = true;
  gizmo->Position = D3DXVECTOR3(x, (ocean ? ocean->OffsetY : 0.0f) + 0.5f, z);
  gizmo->Scale = D3DXVECTOR3(size, size, size);
  // The minus sign makes this the inverse of ApplyGizmo. A rotation about y by -angle has
  // cos(angle) in _11 and sin(angle) in _13, from which AxisAngle gets angle back: pi / 2 gives 0
  // and 1, and atan2(1, 0) is pi / 2.
  D3DXMatrixRotationY(&gizmo->Rotation, -angle);
}

// The && order matters: ChooseLayer opens a dialog and may run only when its button was pressed.
// After a choice just that layer's texture is loaded, and the panel is filled again to show the
// new name.
void ProjTexture::OnPanelEvent() {
  if (IsPanelPressed(kFirstLayerButton) &&
      ChooseLayer(first_layer_name, first_layer_path, first_layer_filter)) {
    firstLayer = g_TextureManager.Load(first_layer_name, first_layer_path, true);
    FillPanel();
  }
  if (IsPanelPressed(kSecondLayerButton) &&
      ChooseLayer(second_layer_name, second_layer_path, second_layer_filter)) {
    secondLayer = g_TextureManager.Load(second_layer_name, second_layer_path, true);
    FillPanel();
  }
  if (IsPanelPressed(kSecondLayerBox)) use_secondLayer = !use_secondLayer;
  // 1 unless the box holds a finite number.
  if (g_GuiRoot.IsEvent(kTileBox, kEventEnter)) sec_layer_tile = ReadPanelNumber(kTileBox, 1.0f);
}

void ProjTexture::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(kPanelId, show != 0);
  if (show) FillPanel();
}

void ProjTexture::Release() { RenderQueue::Instance().Remove(this, nullptr, &DrawEntry); }

GfxTypeDesc* ProjTexture::GetDescriptor() { return &type; }

float ProjTexture::AxisAngle(float vx, float vz) {
  const float turned = std::atan2(vz, vx);
  // atan2 gives -pi .. pi, so negative results move up a full turn: (0, -1) gives -pi / 2, which
  // becomes 3 pi / 2.
  return turned < 0.0f ? turned + kTwoPi : turned;
}

void ProjTexture::LoadLayers() {
  firstLayer = g_TextureManager.Load(first_layer_name, first_layer_path, true);
  secondLayer = g_TextureManager.Load(second_layer_name, second_layer_path, true);
}

void ProjTexture::FillPanel() {
  g_GuiRoot.SetTextById(kFirstLayerButton, first_layer_name);
  g_GuiRoot.SetTextById(kSecondLayerButton, second_layer_name);
  g_GuiRoot.SetCheckedById(kSecondLayerBox, use_secondLayer ? 1 : 0);
  char tile[32];
  // The box shows two decimals while the field keeps its full value: 2.346 appears as 2.35, and
  // becomes 2.35 only if Enter reads the box back.
  snprintf(tile, sizeof tile, "%4.2f", static_cast<double>(sec_layer_tile));
  g_GuiRoot.SetTextById(kTileBox, tile);
}

// Name and folder are written together after the dialog succeeds, so a cancel leaves the old pair,
// which still matches the loaded texture.
bool ProjTexture::ChooseLayer(char (&name)[256], char (&path)[256], const char* filter) {
  g_RenderDevice.PresentIfOddFrame(nullptr, nullptr, nullptr, nullptr);
  char chosenName[kFileDialogBufferSize] = {}, chosenFolder[kFileDialogBufferSize] = {};
  if (!ShowOpenFileDialog(chosenName, chosenFolder, "\\Data\\", filter, g_RenderDevice.focusWindow))
    return false;
  CopyChosen(name, chosenName);
  CopyChosen(path, chosenFolder);
  return true;
}
