/*
 * Draws six textured quads around the eye from one vertex buffer, with power as their opacity.
 * Init puts the node into the render queue and the "SkyBox" group and fills the buffer; Release
 * undoes both registrations. Pictures from the scene file and from the panel both go through
 * SetSide, which keeps a side's file name and texture in step. The ramps work on power during
 * play, and Render picks its technique from the current value at each draw.
 */
#include "nodes/landscape/SkyBox.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>

#include "engine/assets/EffectManager.h"
#include "engine/files/FileDialogs.h"
#include "engine/files/LogFile.h"
#include "engine/files/XmlValues.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/PanelPicture.h"
#include "scene/NamedGroups.h"
#include "scene/NodePanel.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/TransformGizmo.h"

namespace {

const char* const kSideFolder = "Data\\Textures\\SkyBox\\";
const char* const kGroup = "SkyBox";
const char kPanelId[] = "IDD_SkyBox";
const char kSideList[] = "IDSB_Sides";
// In the order of SkyBoxMesh::Side, because a list position is used directly as the side index:
// entry 2, "Right Side", is sides[2].
const char* const kSideNames[SkyBoxMesh::SideCount] = {"Front Side", "Back Side", "Right Side",
                                                       "Left Side",  "Up Side",   "Down Side"};

class SkyBoxTable : public ParamTable {
 public:
  void Declare() override { AddParam(ParamFloat, "power", "Properties"); }
  // Binds as many fields as Declare adds, in the same order. The cast requires the table's owner
  // to be a SkyBox.
  void Bind(int& counter) override { BindNext(counter, &static_cast<SkyBox*>(GetOwner())->power); }
};

class SkyBoxType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "SkyBox"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  bool HasRotation() override { return true; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\SkyBox_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_SkyBox"; }
  const char* GetCategory() override { return "Enviroment"; }
  const char* GetButtonCaption() override { return "SkyBox"; }
  SceneNode* Create() override {
    SkyBox* node = NewNode<SkyBox>();
    node->Init();
    return node;
  }
  // Power, the sides with their textures and the ramp; the copy keeps the
  // vertex buffer it made (the same mesh).
  SceneNode* Clone(SceneNode* source) override {
    // Create already runs Init, so the copy has its own queue entry, group membership and buffer
    // before the source's fields are assigned over it.
    SkyBox* node = static_cast<SkyBox*>(Create());
    const int ownBuffer = node->vertexBuffer;
    *node = *static_cast<SkyBox*>(source);
    node->vertexBuffer = ownBuffer;
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  SkyBoxTable table;
};

SkyBoxType type;

}  // namespace

NodeTypeDesc* SkyBox::Descriptor() { return &type; }

void SkyBox::Init() {
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  transformDirty = 2;
  NamedGroups::Instance().Add(this, kGroup);
  selectedSide = 0;
  power = 1.0f;
  g_BufferManager.CreateVertexBuffer(vertexBuffer, g_BufferManager.meshVertexFormat, SkyBoxMesh::VertexCount);
  g_BufferManager.FillVertexBuffer(vertexBuffer, SkyBoxMesh::Vertices, sizeof SkyBoxMesh::Vertices);
}

// The elements carry no side number, so their order is the only link to a side, and LoadProperties
// relies on it. Names are escaped because they stand inside a quoted attribute.
void SkyBox::SaveProperties(TextFileWriter& writer) {
  for (const SideRecord& side : sides)
    writer.WriteIndented(5, "<Side val=\"%s\">\n</Side>\n", EscapeXmlAttribute(side.fileName).c_str());
}

// The "Side" children in order, one per side; a missing one leaves its side.
void SkyBox::LoadProperties(const TiXmlElement* properties) {
  if (!properties) return;
  const TiXmlElement* element = properties->FirstChildElement("Side");
  // Elements after the sixth are ignored. One without "val" still uses up its place: if the third
  // lacks it, side 2 keeps its picture and the fourth element goes to side 3.
  for (int side = 0; side < SkyBoxMesh::SideCount && element; ++side) {
    const char* name = element->Attribute("val");
    if (name) SetSide(side, name);
    element = element->NextSiblingElement("Side");
  }
}

void SkyBox::Render(float dt, int level) {
  D3DXMATRIX view;
  g_RenderDevice.GetViewMatrix(view);
  D3DXMATRIX centred = view;
  // The fourth row holds the view's translation. With it cleared only the eye's turning is left,
  // so the box never comes nearer however far the camera moves.
  centred._41 = centred._42 = centred._43 = 0.0f;
  centred._44 = 1.0f;
  // World and view must both be set before GetWorldViewProjection is called below, as the effect's
  // matrix is made from them.
  g_RenderDevice.SetWorldMatrix(rotation);
  g_RenderDevice.SetViewMatrix(centred);
  // Clamping stops filtering at a picture's edge from mixing in texels of the opposite edge, which
  // would show as lines where two sides meet.
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  EffectHandle effect = g_EffectManager.Find("SkyBox");
  g_EffectManager.SetMatrix(effect, "mWorldViewProj", g_RenderDevice.GetWorldViewProjection());
  // Power travels as the fourth component, the alpha of the colour; white leaves the picture's own
  // colours to the effect.
  const float colour[4] = {1.0f, 1.0f, 1.0f, power};
  g_EffectManager.SetFloatArray(effect, "Color", colour, 4);
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  g_EffectManager.Begin(effect, Technique());
  while (g_EffectManager.BeginPass(effect)) {
    DrawSides();
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
  // Puts back wrap addressing, an identity world matrix and the saved view with its translation,
  // since later draws would otherwise be clamped, turned or centred on the eye.
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
  g_RenderDevice.SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  g_RenderDevice.SetWorldMatrix(identity);
  g_RenderDevice.SetViewMatrix(view);
}

void SkyBox::Update(float dt, int code) { ramps.Step(dt, power, nullptr); }

// Only the rotation is taken over. The gizmo's position is set back to the origin, so dragging it
// has no effect on the box.
void SkyBox::ApplyGizmo() {
  if (!gizmo) return;
  rotation = gizmo->Rotation;
  gizmo->Position = D3DXVECTOR3(0, 0, 0);
}

void SkyBox::SyncGizmo() {
  if (!gizmo) return;
  gizmo->Enabled = true;
  gizmo->Position = D3DXVECTOR3(0, 0, 0);
  gizmo->Rotation = rotation;
}

void SkyBox::OnPanelEvent() {
  // The whole name: SetSide cuts it to the side's field, with its log line.
  char picture[kFileDialogBufferSize];
  // The dialog opens only when the button was pressed, and a cancel leaves the side as it was.
  if (IsPanelPressed("IDSB_Load") &&
      ChoosePanelPicture(picture, sizeof picture, "Select Texture", "/Data/Textures/SkyBox/")) {
    SetSide(selectedSide, picture);
    ShowSelectedSide();
  }
  // A selection outside the six sides keeps the side shown.
  if (g_GuiRoot.IsEvent(kSideList, kEventSelectionChanged)) {
    const int chosen = g_GuiRoot.GetSelectionById(kSideList);
    // selectedSide indexes sides[] without a further check in ShowSelectedSide, so it has to stay
    // within 0 .. 5.
    if (chosen >= 0 && chosen < SkyBoxMesh::SideCount) selectedSide = chosen;
    ShowSelectedSide();
  }
}

void SkyBox::OpenPanel(int show) {
  g_GuiRoot.SetVisibleById(kPanelId, show != 0);
  if (!show) return;
  // Without clearing, each opening would add the six names again. The selection is set after the
  // names, when its entry exists.
  g_GuiRoot.ClearItemsById(kSideList);
  for (const char* name : kSideNames) g_GuiRoot.AddItemById(kSideList, name);
  g_GuiRoot.SetSelectionById(kSideList, selectedSide);
  ShowSelectedSide();
}

void SkyBox::BeginPlay() { ramps.BeginPlay(power, nullptr); }

void SkyBox::EndPlay() { ramps.EndPlay(power, nullptr); }

// The ramps see a command first; what they do not take goes on to SceneNode.
void SkyBox::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  if (ramps.HandleCommand(command, argCount, args, power, nullptr)) return;
  SceneNode::HandleCommand(command, argCount, args);
}

void SkyBox::Release() {
  RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr);
  NamedGroups::Instance().Remove(this, kGroup);
}

NodeTypeDesc* SkyBox::GetDescriptor() { return &type; }

// An index outside 0 .. 5 or a null name changes nothing.
void SkyBox::SetSide(int side, const char* name) {
  if (side < 0 || side >= SkyBoxMesh::SideCount || !name) return;
  SideRecord& record = sides[side];
  if (strlen(name) >= sizeof record.fileName)
    g_Log.Write("SkyBox side name cut to %i characters: %.40s...", SideNameSize - 1, name);
  snprintf(record.fileName, sizeof record.fileName, "%s", name);
  // Loads by the stored name, not the argument, so that the texture matches what is saved and
  // shown even after a cut.
  record.texture = g_TextureManager.Load(record.fileName, kSideFolder, true);
}

// The comparison is exact: 1.0f, as set by Init, draws with "SkyBox", while 0.999 already takes
// "SkyBoxBlend".
const char* SkyBox::Technique() const { return power == 1.0f ? "SkyBox" : "SkyBoxBlend"; }

// Front, Back, Right, Left, Up, Down, each with its own picture.
void SkyBox::DrawSides() {
  for (int side = 0; side < SkyBoxMesh::SideCount; ++side) {
    g_TextureManager.SetTexture(0, sides[side].texture);
    // Two triangles use six vertices. The start comes from the table because sides and vertices
    // differ in order: side 2, Right, starts at 18 and side 3, Left, at 12.
    g_RenderDevice.DrawPrimitive(D3DPT_TRIANGLELIST, SkyBoxMesh::FirstVertex[side], 2);
  }
}

// The load button doubles as the label for the side's file name.
void SkyBox::ShowSelectedSide() {
  g_GuiRoot.SetImageById("IDSB_Tex", sides[selectedSide].texture);
  g_GuiRoot.SetTextById("IDSB_Load", sides[selectedSide].fileName);
}
