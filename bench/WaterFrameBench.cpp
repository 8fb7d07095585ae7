// The water's cost. The demo frame (sky box, the lit and animated column,
// four lights) with the flat sea mirroring the column, and with the rolling
// ocean mirroring it, each beside the same frame without water; and the
// normal-map generator's per-frame work on the CPU with its upload beside a
// plain pass writing the same 16,384 texels into the same locked texture. Prints each ratio as the median of
// interleaved pairs with its spread.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/BufferManager.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureManager.h"
#include "nodes/landscape/FlatOcean.h"
#include "nodes/landscape/Ocean.h"
#include "nodes/landscape/SkyBox.h"
#include "nodes/objects/Model.h"
#include "platform/system/System.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "scene/ViewCamera.h"
#include "tests/support/device/EngineDevice.h"

namespace {

const UINT kWidth = 640, kHeight = 480;
const float kFrameTime = 1.0f / 60.0f;
const char* const kSides[6] = {"Front.jpg", "Back.jpg", "Right.jpg", "Left.jpg", "Up.jpg", "Down.jpg"};

// The node pointers stay null until Prepare fills them, and main tests each one before destroying
// it, so a Prepare that stops half-way still gets its finished nodes cleaned up. An empty folder
// likewise means there is none for main to remove.
struct Bench {
  std::string folder;
  SkyBox* sky = nullptr;
  Model* column = nullptr;
  FlatOcean* sea = nullptr;
  Ocean* ocean = nullptr;
};

enum Water { NoWater, FlatSea, RollingOcean };

// Set by main only once Prepare has succeeded. The benchmark bodies read null as "nothing to
// measure" and skip with an error, and main takes its exit status from it.
Bench* g_bench = nullptr;

bool StartDevice() {
  if (!test::StartEngineDevice(kWidth, kHeight) || !test::PresentImmediately()) return false;
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  return true;
}

// A source that cannot be read is passed over without a message; Prepare finds the gap later,
// through its effect and controller checks. Both paths are resolved after Prepare's chdir, so a
// relative source would be looked for in the temporary folder.
void Copy(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(std::filesystem::path(to).parent_path());
  std::string bytes;
  if (ReadWholeFile(from, &bytes)) ReplaceFileAtomically(to, bytes);
}

// The content the frame draws, laid out like Data/ in the working folder.
void StageContent() {
  for (const char* file : {"Column.EMD", "Column.eap", "Bend.ESA", "Rest.ESA", "Sway.EFA"})
    Copy(std::string(DEMO_MESHES) + "/" + file, std::string("Data/Meshes/") + file);
  for (const char* file : {"EMD/Single.fx", "EMD/Single.emt", "EMD/Phong.fx", "EMD/Phong.emt", "FlatOcean.fx",
                           "Ocean.fx", "SkyBox.fx", "normalmapgen.fx"})
    Copy(std::string(TESSARY_DATA_FOLDER) + "/Shaders/" + file, std::string("Data/Shaders/") + file);
  // Must follow the Copy calls: they create Data, and this copy makes only the last folder of its
  // target path. Unlike Copy, it throws when the source is missing.
  std::filesystem::copy(ENV_TEXTURES, "Data/Textures", std::filesystem::copy_options::recursive);
}

Model* MakeColumn() {
  Model* model = static_cast<Model*>(Model::Descriptor()->Create());
  model->handle = g_ModelManager.Load("Column.EMD", "Data/Meshes/");
  model->SetPosition(0.0f, 2.0f, 0.0f);
  model->sx = 4.0f;
  // The instance the material holds is given back before its pointer is overwritten below. The
  // technique name and the instance change together, so both say Phong.
  model->materials[0].instance->Release();
  snprintf(model->materials[0].Techique, sizeof model->materials[0].Techique, "%s", "Phong");
  model->materials[0].instance = g_EffectManager.CreateMaterialInstance("Phong");
  snprintf(model->AnimGraphName, sizeof model->AnimGraphName, "Column.eap");
  model->BuildController();
  return model;
}

// Stops at the first step that fails, leaving in the bench what was made so far. The chdir comes
// before staging and loading because both use paths relative to the working folder.
bool Prepare(Bench* bench) {
  // A writable array, not a pointer to a literal, since mkdtemp replaces the six X characters in
  // place.
  char folder[] = "/tmp/waterframeXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0 || !StartDevice()) return false;
  bench->folder = folder;
  StageContent();
  g_ModelManager.quiet = true;
  g_EffectManager.Init(nullptr);
  // Each effect is looked up before any node is created, so a missing shader ends the set-up here
  // and not as a frame that draws less than it should.
  for (const char* effect : {"Phong", "FlatOcean", "Ocean", "SkyBox", "normalmapgen"})
    if (g_EffectManager.Find(effect).index < 0) return false;
  bench->sky = static_cast<SkyBox*>(SkyBox::Descriptor()->Create());
  for (int side = 0; side < 6; ++side) bench->sky->SetSide(side, kSides[side]);
  bench->column = MakeColumn();
  bench->sea = static_cast<FlatOcean*>(FlatOcean::Descriptor()->Create());
  bench->ocean = static_cast<Ocean*>(Ocean::Descriptor()->Create());
  NamedGroups::Instance().Add(bench->column, WaterReflection::Group);
  // The same eye, 0, 3, -14, goes to ViewCamera and to the render device below; change the two
  // together.
  ViewCamera::xc = 0;
  ViewCamera::yc = 3;
  ViewCamera::zc = -14;
  g_RenderDevice.SetCamera(D3DXVECTOR3(0, 3, -14), D3DXVECTOR3(0, 2, 0), D3DXVECTOR3(0, 1, 0));
  g_RenderDevice.SetPerspective(60.0f, 0.05f, 10000.0f);
  return bench->column->controller && bench->sea->generator && bench->ocean->generator &&
         bench->sky->sides[0].texture.index >= 0;
}

// DrawFrame calls this for every frame, so the frames with and without water carry the same
// lights. The records are filled by position: a field inserted into LightRecord would shift the
// values after it.
void HandOverLights() {
  g_RenderDevice.SetAmbientLight(LightRecord{0.15f, 0.15f, 0.18f, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  g_RenderDevice.AddDirectionalLight(LightRecord{1, 0.95f, 0.85f, 0.6f, 0, 0, 0, 0, -0.8f, -0.6f, 0, 0, 0});
  g_RenderDevice.AddPointLight(LightRecord{1, 0.2f, 0.1f, 1, -4, 2, -2, 0, 0, 0, 10, 0, 0});
  g_RenderDevice.AddPointLight(LightRecord{0.2f, 0.4f, 1, 1, 4, 3, -2, 0, 0, 0, 10, 0, 0});
}

// One frame: the nodes' updates, then the scene's walk of the render queue.
void DrawFrame(Water water) {
  // Needs g_bench set; the benchmark bodies check it, and main sets it before the first frames.
  Bench& bench = *g_bench;
  // All variants share the same nodes, so both flags are set on every call. Otherwise NoWater, run
  // after FlatSea, would still have the sea visible.
  bench.sea->SetVisible(water == FlatSea);
  bench.ocean->SetVisible(water == RollingOcean);
  bench.sky->Update(kFrameTime, -34);
  bench.column->Update(kFrameTime, -34);
  // Only the chosen water is updated, which keeps the other's per-frame work out of this frame's
  // time.
  if (water == FlatSea) bench.sea->Update(kFrameTime, -34);
  if (water == RollingOcean) bench.ocean->Update(kFrameTime, -34);
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
  HandOverLights();
  SceneManager::Instance().Render(kFrameTime, false);
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  // Waits until GL has carried out the frame's commands. Without it the timed loop would measure
  // little more than handing them over.
  glFinish();
}

// A frame of the water as a benchmark body.
template <Water water>
void Frames(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device, effects or content");
  for (auto _ : state) DrawFrame(water);
}

// Takes the flat sea's own generator one frame step on, builds its heights and uploads them,
// drawing nothing. The upload comes last so that it sends the heights just built.
void NormalMapHeightsAndUpload() {
  NormalMapGen& generator = *g_bench->sea->generator;
  generator.Advance(kFrameTime);
  generator.heights.Build();
  generator.Upload();
}

// The same texels written into the same texture, without the field.
void PlainTexelWrite() {
  const int index = g_bench->sea->generator->heightTexture.index;
  D3DLOCKED_RECT locked = {};
  // Aborts instead of returning, because a failed lock would otherwise be timed as a very fast
  // write and spoil the ratio.
  if (FAILED(g_TextureManager.LockRect(index, &locked, 0)) || !locked.pBits) abort();
  // Kept between calls so that each one writes different texels: the first call starts its rows at
  // 1, the second at 2. It wraps from 65535 to 0, which is well defined for an unsigned type.
  static uint16_t value = 0;
  ++value;
  for (int y = 0; y < NormalMapHeights::FieldSide; ++y) {
    // Pitch counts bytes, so the row offset is added to a byte pointer before the cast. A row may
    // be longer than its texels' 2 bytes each, so rows cannot be assumed to follow on directly.
    uint16_t* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < NormalMapHeights::FieldSide; ++x) row[x] = uint16_t(value + x);
  }
  g_TextureManager.UnlockRect(index, 0);
}

void NormalMapGenCpuAndUpload(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device, effects or content");
  for (auto _ : state) NormalMapHeightsAndUpload();
}

void PlainTexelWriteBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device, effects or content");
  for (auto _ : state) PlainTexelWrite();
}

}  // namespace

// The pairs run even when Prepare fails; each body then reports its error, and the program returns
// 1.
int main(int argc, char** argv) {
  static Bench bench;
  if (Prepare(&bench)) {
    g_bench = &bench;
    // The first frames compile the passes' programs.
    for (int frame = 0; frame < 3; ++frame) {
      // These two variants also draw everything the frame without water does, so it needs no
      // warm-up of its own.
      DrawFrame(FlatSea);
      DrawFrame(RollingOcean);
    }
  } else {
    fprintf(stderr, "water frame: no device, effects or content\n");
  }
  // Wall-clock time, because waiting in glFinish may use little of this thread's CPU time.
  auto milliseconds = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  RatioReporter ratios;
  ratios.AddPair("demo frame with the flat sea beside the frame without water",
                 {"DemoFrameWithFlatOcean", Frames<FlatSea>}, {"FrameWithoutWater", Frames<NoWater>},
                 milliseconds);
  // The baseline is the same Frames<NoWater> under a second name, so this pair has its own runs to
  // interleave with.
  ratios.AddPair("demo frame with the ocean beside the frame without water",
                 {"DemoFrameWithOcean", Frames<RollingOcean>}, {"FrameWithoutOcean", Frames<NoWater>},
                 milliseconds);
  ratios.AddPair("normal-map field and upload beside a plain write of its texels",
                 {"NormalMapGenCpuAndUpload", NormalMapGenCpuAndUpload},
                 {"PlainTexelWriteBaseline", PlainTexelWriteBaseline},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  // Reached after a failed Prepare too, hence the null test. The nodes go before the folder their
  // content was loaded from.
  for (SceneNode* node : {static_cast<SceneNode*>(bench.sky), static_cast<SceneNode*>(bench.column),
                          static_cast<SceneNode*>(bench.sea), static_cast<SceneNode*>(bench.ocean)})
    if (node) DestroyNode(node);
  if (!bench.folder.empty()) std::filesystem::remove_all(bench.folder);
  return g_bench ? 0 : 1;
}
