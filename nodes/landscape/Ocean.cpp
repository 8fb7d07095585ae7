/*
 * Runs a water node whose patch of vertices is recomputed on the CPU at each update. Init creates
 * the buffers and textures and enters the node in the render queue, and Release takes it out
 * again. Update advances the normal map, the ramps, the scroll offsets and the waves before it
 * writes the vertices. Script commands only set ramp targets and rates; while the scene plays, the
 * ramps move the live properties, which BeginPlay records and EndPlay restores. A type descriptor
 * at the top exposes the properties to the editor.
 */
#include "nodes/landscape/Ocean.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderMath.h"
#include "engine/render/TextureManager.h"
#include "gui/GuiRoot.h"
#include "nodes/landscape/WaterGrid.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/RenderQueue.h"
#include "scene/SceneState.h"

namespace {

// Declare and Bind must list the properties in the same order, since a running counter, not a
// name, pairs each address with its entry. A property added to one list needs the same place in
// the other.
class OceanTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFile, "Cubemap", "Textures");
    AddParam(ParamFile, "foam", "Textures");
    AddParam(ParamColor, "Water_color", "Colors");
    AddParam(ParamColor, "Env_color", "Colors");
    for (const char* name : {"Height", "scale", "Chopy", "deltaX", "deltaZ", "OffsetY", "refPow", "penaPow"})
      AddParam(ParamFloat, name, "Wave properties");
    AddParam(ParamBool, "UseFog", "Fog");
    AddParam(ParamColor, "fog_color", "Fog");
    AddParam(ParamFloat, "fog_distance", "Fog");
    AddParam(ParamFloat, "fog_begin", "Fog");
  }
  void Bind(int& counter) override {
    // One static table serves the whole type, so the addresses are taken from the current owner on
    // each call.
    Ocean* node = static_cast<Ocean*>(GetOwner());
    for (void* member : {static_cast<void*>(&node->Cubemap), static_cast<void*>(&node->foam),
                         static_cast<void*>(&node->Water_color.r), static_cast<void*>(&node->Env_color.r),
                         static_cast<void*>(&node->Height), static_cast<void*>(&node->scale),
                         static_cast<void*>(&node->Chopy), static_cast<void*>(&node->deltaX),
                         static_cast<void*>(&node->deltaZ), static_cast<void*>(&node->OffsetY),
                         static_cast<void*>(&node->refPow), static_cast<void*>(&node->penaPow),
                         static_cast<void*>(&node->UseFog), static_cast<void*>(&node->fog_color.r),
                         static_cast<void*>(&node->fog_distance), static_cast<void*>(&node->fog_begin)})
      BindNext(counter, member);
  }
};

class OceanType : public NodeTypeDesc {
 public:
  bool CanDuplicate() override { return false; }
  const char* GetKey() override { return "Ocean"; }
  const char* GetKind() override { return "GeomObj"; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Ocean_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Ocean"; }
  const char* GetCategory() override { return "Enviroment"; }
  const char* GetButtonCaption() override { return "Ocean"; }
  SceneNode* Create() override {
    Ocean* node = NewNode<Ocean>();
    node->Init();
    return node;
  }
  // Create runs Init first, so the clone has its own buffers, reflection and render queue entry
  // before the source's values are copied over.
  SceneNode* Clone(SceneNode* source) override {
    Ocean* node = static_cast<Ocean*>(Create());
    node->CopyFrom(*static_cast<Ocean*>(source));
    return node;
  }
  ParamTable* GetParamTable() override { return &table; }

  OceanTable table;
};

OceanType type;

bool HasShaders() { return g_RenderDevice.SupportsVertexShader(2, 0); }

// snprintf cuts a name or folder that is too long and still terminates it.
void SetFile(FileParam& file, const char* name, const char* folder) {
  snprintf(file.fileName, sizeof file.fileName, "%s", name);
  snprintf(file.folder, sizeof file.folder, "%s", folder);
}

// The box around the vertices' positions.
BoundingBox VertexBounds(const MeshVertex* vertices, int count) {
  // The box starts inverted so that the first vertex sets both ends of each axis. A NaN coordinate
  // fails the comparisons and leaves the box as it was.
  BoundingBox box = {-INFINITY, INFINITY, -INFINITY, INFINITY, -INFINITY, INFINITY};
  for (int i = 0; i < count; ++i) {
    box.maxX = std::max(box.maxX, vertices[i].x);
    box.minX = std::min(box.minX, vertices[i].x);
    box.maxY = std::max(box.maxY, vertices[i].y);
    box.minY = std::min(box.minY, vertices[i].y);
    box.maxZ = std::max(box.maxZ, vertices[i].z);
    box.minZ = std::min(box.minZ, vertices[i].z);
  }
  return box;
}

}  // namespace

NodeTypeDesc* Ocean::Descriptor() { return &type; }

void Ocean::Init() {
  renderOrder = RenderLevel;
  RenderQueue::Instance().Add(this, &RenderNodeEntry, nullptr, RenderLevel);
  time = 0.0;
  wind[0] = 0.0;
  wind[1] = 7.0;
  amplitude = 0.00035f;
  UseFog = false;
  scrollX = scrollZ = 0.0f;
  InitSpectrum();
  primitiveCount = PatchTriangles;
  vertexCount = PatchVertices;
  reflection.Create();
  g_BufferManager.CreateVertexBuffer(vertexBuffer, g_BufferManager.meshVertexFormat, PatchVertices);
  g_BufferManager.CreateIndexBuffer(indexBuffer, PatchIndices);
  std::vector<uint16_t> indices(PatchIndices);
  // The patch's topology stays fixed, so the indices are written once here while Update rewrites
  // only the vertices.
  WaterGrid::TriangleIndices(VertexSide, indices.data());
  g_BufferManager.FillIndexBuffer(indexBuffer, indices.data(), UINT(indices.size() * sizeof(uint16_t)));
  SetFile(foam, "water.ifl", "Data/Textures/Water2/");
  foamTexture = g_TextureManager.Load(foam.fileName, foam.folder, true);
  // Without vertex shader 2.0 the bump, fresnel and cube textures are not loaded and generator
  // stays null, which Update tests. The foam texture is loaded before this point, so it is there
  // on either path.
  if (!HasShaders()) return;
  bumpTexture = g_TextureManager.Load("oceanBump.tga", "Data/Textures/", true);
  fresnelTexture = g_TextureManager.Load("fresnel_water_linear.bmp", "Data/Textures/", true);
  SetFile(Cubemap, "cubemap.dds", "Data/Textures/");
  cubeMap = g_TextureManager.Load(Cubemap.fileName, Cubemap.folder, true);
  generator = std::make_unique<NormalMapGen>();
}

void Ocean::ApplyProperties() {
  foamTexture = g_TextureManager.Load(foam.fileName, foam.folder, true);
  // The same condition as in Init, so a device without the shaders does not load a cube map here
  // either.
  if (HasShaders()) cubeMap = g_TextureManager.Load(Cubemap.fileName, Cubemap.folder, true);
}

void Ocean::Update(float dt, int code) {
  if (generator) {
    generator->Advance(dt);
    generator->Render();
  }
  // The ramps step before the scrolling, so a drift changed by a command takes effect in the same
  // frame.
  StepRamps(dt);
  scrollX = Scroll(scrollX, dt, deltaX);
  scrollZ = Scroll(scrollZ, dt, deltaZ);
  UpdateWaves(dt);
  MeshVertex* vertices = static_cast<MeshVertex*>(g_BufferManager.LockVertexBuffer(vertexBuffer));
  // When the lock fails, the waves and offsets have already advanced, but patchBounds keeps its
  // last value.
  if (!vertices) return;
  FillVertices(vertices);
  // The bounds are read through the locked pointer, so this must come before the unlock.
  patchBounds = VertexBounds(vertices, PatchVertices);
  patchBoundsKnown = true;
  g_BufferManager.UnlockVertexBuffer(vertexBuffer);
}

void Ocean::OpenPanel(int show) { g_GuiRoot.SetVisibleById("IDD_Ocean", show != 0); }

// Each target starts at the current value, so nothing moves until a command arrives. The two
// alphas have no ramp and are saved separately.
void Ocean::BeginPlay() {
  for (int value = 0; value < RampCount; ++value) {
    const float current = *RampedMember(value);
    ramps[value] = {current, 1.0f, current};
  }
  savedWaterAlpha = Water_color.a;
  savedEnvAlpha = Env_color.a;
}

void Ocean::EndPlay() {
  for (int value = 0; value < RampCount; ++value) *RampedMember(value) = ramps[value].saved;
  Water_color.a = savedWaterAlpha;
  Env_color.a = savedEnvAlpha;
}

// Each command sets targets and rates |target - current| / t (1 per second
// when t is not positive); too few arguments change nothing.
void Ocean::HandleCommand(const char* command, int argCount, const CommandArg* args) {
  if (!command) return;
  struct Command {
    const char* name;
    int count;
    RampedValue first;
  };
  // The count includes the closing time argument: setWave takes three targets, for Height, scale
  // and Chopy, and then t. The targets go to consecutive ramps from `first`, so these rows depend
  // on the order in RampedMember.
  const Command commands[] = {{"setDir", 3, RampDriftX},
                              {"setWave", 4, RampHeight},
                              {"setRefl", 3, RampPena},
                              {"setWtColor", 4, RampWaterRed},
                              {"setEnvColor", 4, RampEnvRed}};
  for (const Command& known : commands) {
    if (strcasecmp(command, known.name) != 0) continue;
    if (argCount < known.count) return;
    const float t = CommandArgValue(args[known.count - 1]);
    // Colour arguments run from 0 to 255 and the members from 0 to 1, so 51 becomes 0.2.
    const bool colour = known.first == RampWaterRed || known.first == RampEnvRed;
    for (int i = 0; i + 1 < known.count; ++i)
      SetRamp(known.first + i, colour ? CommandArgValue(args[i]) / 255.0f : CommandArgValue(args[i]), t);
    return;
  }
  // Only names not in the table reach the base class; a known command with too few arguments has
  // already returned.
  SceneNode::HandleCommand(command, argCount, args);
}

// The callback and the null argument repeat those given to Add in Init, so that the entry can be
// matched.
void Ocean::Release() { RenderQueue::Instance().Remove(this, &RenderNodeEntry, nullptr); }

NodeTypeDesc* Ocean::GetDescriptor() { return &type; }

// penaPow stands before refPow, so the first argument of setRefl drives penaPow. Reordering this
// list would redirect the commands.
float* Ocean::RampedMember(int value) {
  float* const members[RampCount] = {
      &Height,        &scale,         &Chopy,         &deltaX,      &deltaZ,      &penaPow,    &refPow,
      &Water_color.r, &Water_color.g, &Water_color.b, &Env_color.r, &Env_color.g, &Env_color.b};
  return members[value];
}

void Ocean::StepRamps(float dt) {
  // Outside play the ramps may hold old targets, and stepping them would pull edited properties
  // away from their values.
  if (!IsScenePlaying()) return;
  for (int value = 0; value < RampCount; ++value)
    MoveTowards(*RampedMember(value), ramps[value].target, ramps[value].rate, dt);
}

void Ocean::SetRamp(int value, float target, float t) {
  ramps[value].target = target;
  // The rate is measured from the value at this moment: Height going from 2 to 5 with t = 3 moves
  // 1 per second. A command given in mid-ramp therefore starts from where the value is.
  ramps[value].rate = t > 0.0f ? std::fabs(target - *RampedMember(value)) / t : 1.0f;
}

float Ocean::SnapEye(float eye, float scale) {
  // The eye is divided by the scaled patch size, but the result is in unscaled units. With scale
  // 2, an eye at 5 patch sizes gives 2.5, truncated to 2, and the result is 1.5 patch sizes.
  const float unit = scale > 0.0f ? PatchSize * scale : PatchSize;
  return std::trunc(eye / unit) * PatchSize - PatchSize / 2;
}

float Ocean::Scroll(float offset, float dt, float drift) {
  // fmod keeps the sign: a quarter patch moved back by half a patch gives minus a quarter, and
  // adding PatchSize makes it three quarters. A result that is not finite restarts at 0, as it
  // would otherwise persist in every later offset.
  const float moved = std::fmod(offset + dt * drift, PatchSize);
  if (!std::isfinite(moved)) return 0.0f;
  return moved < 0.0f ? moved + PatchSize : moved;
}

// The vertex and index buffers, the reflection and the generator are not assigned here, so the
// clone keeps those its own Init made. A new property has to be added to this list by hand to
// survive cloning.
void Ocean::CopyFrom(const Ocean& source) {
  SceneNode::operator=(source);
  Cubemap = source.Cubemap;
  foam = source.foam;
  Water_color = source.Water_color;
  Env_color = source.Env_color;
  Height = source.Height;
  scale = source.scale;
  Chopy = source.Chopy;
  deltaX = source.deltaX;
  deltaZ = source.deltaZ;
  OffsetY = source.OffsetY;
  refPow = source.refPow;
  penaPow = source.penaPow;
  UseFog = source.UseFog;
  fog_color = source.fog_color;
  fog_distance = source.fog_distance;
  fog_begin = source.fog_begin;
  bumpTexture = source.bumpTexture;
  fresnelTexture = source.fresnelTexture;
  foamTexture = source.foamTexture;
  cubeMap = source.cubeMap;
  scrollX = source.scrollX;
  scrollZ = source.scrollZ;
  primitiveCount = source.primitiveCount;
  vertexCount = source.vertexCount;
  for (int value = 0; value < RampCount; ++value) ramps[value] = source.ramps[value];
  savedWaterAlpha = source.savedWaterAlpha;
  savedEnvAlpha = source.savedEnvAlpha;
  CopySimulation(source);
}
