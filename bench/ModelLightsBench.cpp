// Fifty animated models of the demo column lit by four lights each frame
// (two directional and two point lights: a first and an added batch per
// model, skinned), beside the same fifty meshes drawn unlit and unanimated
// in the same run. Prints the ratio of the frame times.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/MaterialInstance.h"
#include "engine/assets/ModelManager.h"
#include "engine/render/RenderDevice.h"
#include "nodes/objects/Model.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "tests/support/device/EngineDevice.h"

namespace {

const UINT kSize = 256;
const int kModels = 50;
const float kFrameTime = 1.0f / 60.0f;

// The fallback effect without lights: the baseline's material.
const char* kUnlitTemplate =
    "[material]\ntechnique = Single\nsupportDL = 0\nnumparams = 1\nname0 = Color\ntype0 = color\n"
    "value0 = 1.0%1.0%1.0%1.0\n";

// The two lists hold separate models at the same fifty positions. They are never put into a scene,
// so DrawFrame updates and renders them itself and main destroys them.
struct Bench {
  std::string folder;
  std::vector<Model*> lit;
  std::vector<Model*> unlit;
};

Bench* g_bench = nullptr;

bool StartDevice() {
  if (!test::StartEngineDevice(kSize, kSize) || !test::PresentImmediately()) return false;
  D3DXVECTOR3 eye(0, 6, -22), at(0, 2, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(45.0f, 0.5f, 100.0f);
  return true;
}

// An unreadable source is skipped silently; a missing effect shows up later, when Prepare looks
// for Phong and Single.
void Copy(const std::string& from, const std::string& to) {
  std::string bytes;
  if (ReadWholeFile(from, &bytes)) ReplaceFileAtomically(to, bytes);
}

// One column in a 10 x 5 grid, with its material and, when animated, the
// bending graph.
Model* MakeModel(int index, const char* material, bool animated) {
  Model* model = static_cast<Model*>(Model::Descriptor()->Create());
  model->handle = g_ModelManager.Load("Column.EMD", "Data/Meshes/");
  // The integer division picks the row and the remainder the column. Index 27 gives x = 7 * 2 - 9
  // = 5 and z = 2 * 2 = 4; over all fifty, x spans -9 to 9 and z spans 0 to 8.
  model->SetPosition(static_cast<float>(index % 10) * 2.0f - 9.0f, 1.0f,
                     static_cast<float>(index / 10) * 2.0f);
  model->sx = 2.0f;
  // The mesh's own instance is released before its pointer is replaced, or the reference would be
  // lost. The name and the new instance must refer to the same material.
  model->materials[0].instance->Release();
  snprintf(model->materials[0].Techique, sizeof model->materials[0].Techique, "%s", material);
  model->materials[0].instance = g_EffectManager.CreateMaterialInstance(material);
  // Only the lit models get an animation graph. The baseline shares the mesh and the placement but
  // has no controller built.
  if (animated) {
    snprintf(model->AnimGraphName, sizeof model->AnimGraphName, "Column.eap");
    model->BuildController();
  }
  model->Update(0.0f, 0);
  return model;
}

// Changes into a fresh temporary folder before anything is loaded, because MakeModel uses paths
// relative to it. The models are made last, once the effects they name are known to exist.
bool Prepare(Bench* bench) {
  char folder[] = "/tmp/modellightsXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0 || !StartDevice()) return false;
  // From here on main removes the folder at the end, even if a later check fails.
  bench->folder = folder;
  const std::string meshes = std::string(folder) + "/Data/Meshes/";
  const std::string shaders = std::string(folder) + "/Data/Shaders/EMD/";
  CreateFolders(meshes);
  CreateFolders(shaders);
  for (const char* file : {"Column.EMD", "Column.eap", "Bend.ESA", "Rest.ESA", "Sway.EFA"})
    Copy(std::string(DEMO_MESHES) + "/" + file, meshes + file);
  for (const char* file : {"Single.fx", "Single.emt", "Phong.fx", "Phong.emt"})
    Copy(std::string(TESSARY_DATA_FOLDER) + "/Shaders/EMD/" + file, shaders + file);
  // Written next to the copied templates before the effect manager starts, so that "Unlit" can be
  // found by name like the others. It draws with the Single technique, which is why Single is
  // checked below as well.
  ReplaceFileAtomically(shaders + "Unlit.emt", kUnlitTemplate);
  g_ModelManager.quiet = true;
  g_EffectManager.Init(nullptr);
  if (g_EffectManager.Find("Phong").index < 0 || g_EffectManager.Find("Single").index < 0) return false;
  for (int i = 0; i < kModels; ++i) {
    bench->lit.push_back(MakeModel(i, "Phong", true));
    bench->unlit.push_back(MakeModel(i, "Unlit", false));
  }
  // The first model of each list stands for the rest, as all are built alike: the lit one must
  // have its animation controller and the unlit one its material.
  return bench->lit[0]->controller && bench->unlit[0]->materials[0].instance;
}

// One ambient light plus the four that count. The directions are unit vectors: 0, -0.6, 0.8 has
// the length 1, since 0.36 + 0.64 = 1.
void HandOverLights() {
  g_RenderDevice.SetAmbientLight(LightRecord{0.1f, 0.1f, 0.1f, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  g_RenderDevice.AddDirectionalLight(LightRecord{1, 1, 1, 0.6f, 0, 0, 0, 0, -0.6f, 0.8f, 0, 0, 0});
  g_RenderDevice.AddDirectionalLight(LightRecord{0.3f, 0.3f, 0.5f, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0});
  g_RenderDevice.AddPointLight(LightRecord{1, 0.2f, 0.1f, 1, -4, 2, -2, 0, 0, 0, 10, 0, 0});
  g_RenderDevice.AddPointLight(LightRecord{0.2f, 0.4f, 1, 1, 4, 3, -2, 0, 0, 0, 10, 0, 0});
}

// Update is called for both lists, so the ratio covers animation as well as drawing. The lights
// are handed over anew in each lit frame, after BeginScene and before the first model is rendered.
void DrawFrame(const std::vector<Model*>& models, bool lit) {
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  if (lit) HandOverLights();
  for (Model* model : models) {
    model->Update(kFrameTime, 0);
    model->Render(kFrameTime, 0);
  }
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  // Blocks until the GL work is complete; without it the timer could stop while models were still
  // being drawn.
  glFinish();
}

void AnimatedLitModels(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effects");
  // An untimed first frame keeps one-off costs of first use out of the measured ones.
  DrawFrame(g_bench->lit, true);
  for (auto _ : state) DrawFrame(g_bench->lit, true);
}

void StillUnlitModelsBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effects");
  DrawFrame(g_bench->unlit, false);
  for (auto _ : state) DrawFrame(g_bench->unlit, false);
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  // If preparation fails, g_bench stays null, the pair still runs and each side reports the error.
  if (Prepare(&bench)) g_bench = &bench;
  RatioReporter ratios;
  ratios.AddPair("50 animated models with 4 lights beside 50 still unlit",
                 {"AnimatedLitModels", AnimatedLitModels},
                 {"StillUnlitModelsBaseline", StillUnlitModelsBaseline},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  // Destroying the nodes directly is enough, as no scene list holds these pointers.
  for (Model* model : bench.lit) DestroyNode(model);
  for (Model* model : bench.unlit) DestroyNode(model);
  if (!bench.folder.empty()) std::filesystem::remove_all(bench.folder);
  return 0;
}
