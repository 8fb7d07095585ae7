/*
 * Sets up, animates and draws a sea patch along one of two paths, picked by asking the device for
 * vertex shader 2.0. Init queues the node, builds the buffers and, on the shaded path alone, loads
 * the cube map and makes the normal map generator. Update hands the wave parameters to the
 * generator and has it render its map; RenderShaded samples that map together with the cube map
 * and a reflection it draws first. Both paths share one mesh placed by PatchPlace, so following
 * the eye takes a new matrix and no new vertices.
 */
#include "nodes/landscape/FlatOcean.h"

#include <cmath>
#include <cstdio>

#include "engine/assets/EffectManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/WaterGrid.h"
#include "nodes/landscape/WaterSun.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/ViewCamera.h"

namespace {

const int kPatchSide = 5;
const float kVertexSpacing = 1920.0f;
// Texture repeats per vertex step: 75 x 0.045 = 3.375 shaded, 13.5 across the patch's four steps,
// and 412.5 x 0.045 = 18.5625 fixed, 74.25 across.
const float kShadedTiling = 75.0f * 0.045f;
const float kFixedTiling = 412.5f * 0.045f;
const float kClipMargin = 0.1f;

class FlatOceanTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFile, "Cubemap", "Properties");
    AddParam(ParamColor, "Water_color", "Properties");
    AddParam(ParamBool, "Transparency", "Properties");
    AddParam(ParamFloat, "Power", "Properties");
    AddParam(ParamFloat, "freshnelK", "Properties");
    AddParam(ParamFloat, "bump_scale", "Properties");
    AddParam(ParamFloat, "bump_speed", "Properties");
    AddParam(ParamFloat, "Falloff", "Properties");
    AddParam(ParamInt, "Octaves", "Properties");
  }
  // Binds in Declare's order, since the counter and not a name ties a value to its parameter: the
  // texture group takes the first four, the rest follow one by one. A parameter added or moved in
  // one method needs the same change in the other.
  void Bind(int& counter) override {
    FlatOcean* node = static_cast<FlatOcean*>(GetOwner());
    BindTextureGroup(counter, &node->Cubemap, &node->Water_color.r, &node->Transparency, &node->Power);
    BindNext(counter, &node->freshnelK);
    BindNext(counter, &node->bump_scale);
    BindNext(counter, &node->bump_speed);
    BindNext(counter, &node->Falloff);
    BindNext(counter, &node->Octaves);
  }
};

class FlatOceanType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "FlatOcean"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\FlatOcean_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_FlatOcean"; }
  const char* GetCategory() override { return "Enviroment"; }
  const char* GetButtonCaption() override { return "FlatOcean"; }
  SceneNode* Create() override {
    FlatOcean* node = NewNode<FlatOcean>();
    node->Init();
    return node;
  }
  // Create runs Init, so the copy has its own buffers and generator before it takes over the
  // source's values.
  SceneNode* Clone(SceneNode* source) override {
    FlatOcean* node = static_cast<FlatOcean*>(Create());
    node->CopyFrom(*static_cast<FlatOcean*>(source));
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  FlatOceanTable table;
};

FlatOceanType type;

bool HasShaders() { return g_RenderDevice.SupportsVertexShader(2, 0); }

}  // namespace

NodeTypeDesc* FlatOcean::Descriptor() { return &type; }

void FlatOcean::Init() {
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  Power = freshnelK = bump_scale = 1.0f;
  Water_color = Color4(0.07f, 0.57f, 0.86f, 1.0f);
  bump_speed = 1.27f;
  Falloff = 0.607f;
  Octaves = 8;
  primitiveCount = PatchTriangles;
  vertexCount = PatchVertices;
  reflection.Create();
  g_BufferManager.CreateVertexBuffer(vertexBuffer, g_BufferManager.meshVertexFormat, PatchVertices);
  g_BufferManager.CreateIndexBuffer(indexBuffer, PatchIndices);
  // 4 x 4 quads of 2 triangles with 3 corners each make the 96 indices.
  uint16_t indices[PatchIndices];
  WaterGrid::TriangleIndices(kPatchSide, indices);
  g_BufferManager.FillIndexBuffer(indexBuffer, indices, sizeof indices);
  Transparency = false;
  // Needs the vertex buffer created above.
  FillVertices();
  baseTexture = g_TextureManager.Load("Water.ifl", "Data/Textures/Water2/", true);
  // Without shaders the generator stays null, which is how Update knows to do nothing.
  if (!HasShaders()) return;
  fresnelTexture = g_TextureManager.Load("fresnel_water_linear.bmp", "Data/Textures/", true);
  snprintf(Cubemap.fileName, sizeof Cubemap.fileName, "%s", "cubemap.dds");
  snprintf(Cubemap.folder, sizeof Cubemap.folder, "%s", "Data/Textures/");
  cubeMap = g_TextureManager.Load(Cubemap.fileName, Cubemap.folder, true);
  generator = std::make_unique<NormalMapGen>();
}

// Of the parameters only the cube map needs loading again after an edit; the others are read
// afresh by Update or the shaded draw.
void FlatOcean::ApplyProperties() { cubeMap = g_TextureManager.Load(Cubemap.fileName, Cubemap.folder, true); }

void FlatOcean::Render(float dt, int level) {
  if (HasShaders()) {
    RenderShaded();
  } else {
    RenderFixedFunction();
  }
}

void FlatOcean::Update(float dt, int code) {
  if (!generator) return;
  // Copied before Advance, so an edited value already counts in this step.
  generator->heights.falloff = Falloff;
  generator->heights.octaveSpeed = bump_speed;
  generator->heights.octaves = Octaves;
  generator->Advance(dt);
  generator->Render();
}

void FlatOcean::OpenPanel(int show) { g_GuiRoot.SetVisibleById("IDD_FlatOcean", show != 0); }

void FlatOcean::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* FlatOcean::GetDescriptor() { return &type; }

void FlatOcean::FillVertices() {
  MeshVertex* vertices = static_cast<MeshVertex*>(g_BufferManager.LockVertexBuffer(vertexBuffer));
  // A failed lock leaves the buffer unfilled and nothing to unlock.
  if (!vertices) return;
  const bool shaded = HasShaders();
  const float tiling = shaded ? kShadedTiling : kFixedTiling;
  for (int i = 0; i < kPatchSide; ++i) {
    for (int j = 0; j < kPatchSide; ++j) {
      // i steps along x and j along z: i = 1, j = 2 is vertex 7 at (1920, 0, 3840). The vertices
      // are white for the shaded path and pale blue for the fixed one.
      vertices[kPatchSide * i + j] = {
          kVertexSpacing * i, 0,         kVertexSpacing * j, 0, 1, 0, shaded ? 0xFFFFFFFFu : 0xFFAAAAFFu,
          i * tiling,         j * tiling};
    }
  }
  g_BufferManager.UnlockVertexBuffer(vertexBuffer);
}

// Mirrored about the sea, cut 0.1 below it, into a target cleared to the
// water colour.
void FlatOcean::RenderReflection() {
  reflection.Render(0.0f, -kClipMargin,
                    WaterReflection::ClearColour(Water_color.r, Water_color.g, Water_color.b));
}

// An eye at 1000 gives 512 - 3584 = -3072, so the patch runs from -3072 to 4608. Truncation goes
// towards zero: -1000 gives -512 - 3584 = -4096, and between -512 and 512 the patch stands still.
float FlatOcean::PatchCorner(float eye) { return std::trunc(eye / SnapStep) * SnapStep - PatchOffset; }

void FlatOcean::CopyFrom(const FlatOcean& source) {
  SceneNode::operator=(source);
  Cubemap = source.Cubemap;
  Water_color = source.Water_color;
  Transparency = source.Transparency;
  Power = source.Power;
  freshnelK = source.freshnelK;
  bump_scale = source.bump_scale;
  bump_speed = source.bump_speed;
  Falloff = source.Falloff;
  Octaves = source.Octaves;
  baseTexture = source.baseTexture;
  fresnelTexture = source.fresnelTexture;
  cubeMap = source.cubeMap;
  primitiveCount = source.primitiveCount;
  vertexCount = source.vertexCount;
}

void FlatOcean::RenderShaded() {
  // Comes first because it fills the target that stage 2 samples below.
  RenderReflection();
  EffectHandle effect = g_EffectManager.Find("FlatOcean");
  float sun[3];
  WaterSun::Direction(WaterSun::FlatOceanHeading, sun);
  g_EffectManager.SetVector(effect, "view_position",
                            D3DXVECTOR4(ViewCamera::xc, ViewCamera::yc, ViewCamera::zc, 1));
  g_EffectManager.SetFloatArray(effect, "sun_vec", sun, 3);
  // Reads r, g and b as three floats in a row; the alpha is not sent.
  g_EffectManager.SetFloatArray(effect, "waterColor", &Water_color.r, 3);
  g_EffectManager.SetFloat(effect, "power", Power);
  g_EffectManager.SetFloat(effect, "freshnelK", freshnelK);
  g_EffectManager.SetFloat(effect, "bump_scale", bump_scale);
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  g_BufferManager.SetIndices(indexBuffer);
  g_EffectManager.Begin(effect, Transparency ? "FlatOceanBlend" : "FlatOcean");
  g_TextureManager.SetTexture(0, generator ? generator->normalMap : TextureHandle());
  g_TextureManager.SetTexture(1, cubeMap);
  g_TextureManager.SetTexture(2, reflection.target);
  D3DXMATRIX view, projection;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  while (g_EffectManager.BeginPass(effect)) {
    const D3DXMATRIX place = PatchPlace();
    // Row-vector order: the patch is placed, then viewed, then projected. loc_matrix carries the
    // placing alone.
    g_EffectManager.SetMatrix(effect, "view_proj_matrix", place * view * projection);
    g_EffectManager.SetMatrix(effect, "loc_matrix", place);
    // Parameters changed inside an open pass reach the device only through this call.
    g_EffectManager.CommitChanges(effect);
    g_RenderDevice.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount, 0, primitiveCount);
    g_EffectManager.EndPass(effect);
  }
  g_EffectManager.End(effect);
  // Direct3D 9 does not allow sampling a texture that is also the render target, so the reflection
  // must not stay bound until it is next drawn into.
  for (DWORD stage = 0; stage < 3; ++stage) g_RenderDevice.SetTexture(stage, nullptr);
}

void FlatOcean::RenderFixedFunction() {
  g_BufferManager.SetVertexBuffer(0, vertexBuffer);
  g_BufferManager.SetIndices(indexBuffer);
  g_TextureManager.SetTexture(0, baseTexture);
  g_RenderDevice.SetWorldMatrix(PatchPlace());
  g_RenderDevice.DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, vertexCount, 0, primitiveCount);
  // The world matrix is left at identity, not put back to its value before the draw.
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  g_RenderDevice.SetWorldMatrix(identity);
}

D3DXMATRIX FlatOcean::PatchPlace() const {
  D3DXMATRIX place;
  D3DXMatrixTranslation(&place, PatchCorner(ViewCamera::xc), 0.0f, PatchCorner(ViewCamera::zc));
  return place;
}
