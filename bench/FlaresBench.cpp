// A frame of the demo column lit by its four lights with 20 Flare nodes in
// the view (each drawing its two occlusion queries around the sphere and
// reading the pair of the frame before), beside the same frame with the
// flares hidden, in the same run. Prints the ratio.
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
#include "engine/render/TextureManager.h"
#include "nodes/objects/AmbientLight.h"
#include "nodes/objects/DirectionLight.h"
#include "nodes/objects/Flare.h"
#include "nodes/objects/Model.h"
#include "nodes/objects/PointLight.h"
#include "platform/system/System.h"
#include "scene/NodeTypeDesc.h"
#include "scene/SceneManager.h"
#include "tests/support/device/EngineDevice.h"

namespace {

const UINT kWidth = 400, kHeight = 300;
const int kFlares = 20;
// Update and Render get this fixed step whatever the real frame took, so both variants animate the
// column by the same amount per frame and a slow machine does not change the work measured.
const float kFrameTime = 1.0f / 60.0f;

// Every node made through Add is in nodes, and the flares are in both lists. Only nodes is used
// for destruction, so no flare is destroyed twice.
struct Bench {
  std::string folder;
  std::vector<SceneNode*> nodes;
  std::vector<Flare*> flares;
};

// Stays null unless Prepare succeeded. The benchmark functions test it before they touch the
// scene.
Bench* g_bench = nullptr;

// The camera stands at z = -12 and looks along +z, so the column at z = 0 lies nearer to it than
// the flares at z = 2.
bool StartDevice() {
  if (!test::StartEngineDevice(kWidth, kHeight) || !test::PresentImmediately()) return false;
  g_TextureManager.Init(D3DFMT_X8R8G8B8, nullptr);
  g_TextureManager.SetPacked(false);
  D3DXVECTOR3 eye(0, 3, -12), at(0, 3, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(60.0f, 0.05f, 10000.0f);
  return true;
}

// A source that cannot be read is passed over without a message and leaves no new file. Prepare
// notices a loss only through its later checks on the Phong effect and the flare's marker mesh.
void Copy(const std::string& from, const std::string& to) {
  std::string bytes;
  if (ReadWholeFile(from, &bytes)) ReplaceFileAtomically(to, bytes);
}

// The paths are joined by plain concatenation, so data must end with a slash, as in
// "/tmp/.../Data/". The folders are created before the first file is written into them.
void CopyContent(const std::string& data) {
  for (const char* folder : {"Meshes/", "Shaders/EMD/", "Editor/Meshes/", "Textures/Sun/"})
    CreateFolders(data + folder);
  for (const char* file : {"Column.EMD", "Column.eap", "Bend.ESA", "Rest.ESA", "Sway.EFA"})
    Copy(std::string(DEMO_MESHES) + "/" + file, data + "Meshes/" + file);
  for (const char* file : {"Single.fx", "Single.emt", "Phong.fx", "Phong.emt"})
    Copy(std::string(TESSARY_DATA_FOLDER) + "/Shaders/EMD/" + file, data + "Shaders/EMD/" + file);
  Copy(std::string(MARKER_MESHES) + "/Sphere.EMD", data + "Editor/Meshes/Sphere.EMD");
  for (const char* picture : {"corona.tga", "coronacircle.tga", "coronaringa.tga"})
    Copy(std::string(SCENE_PICTURES) + "/Textures/Sun/" + picture, data + "Textures/Sun/" + picture);
}

// T must be a SceneNode type whose Descriptor creates exactly a T, because the cast is unchecked.
// The raw pointer goes into two lists: the bench's for destruction at the end, and the scene's for
// updating and drawing.
template <class T>
T* Add(Bench* bench) {
  T* node = static_cast<T*>(T::Descriptor()->Create());
  bench->nodes.push_back(node);
  SceneManager::Instance().Objects().push_back(node);
  return node;
}

// The demo's animated column and its ambient, directional and two point lights.
void AddColumnAndLights(Bench* bench) {
  Model* column = Add<Model>(bench);
  // The path is relative, so this works only after Prepare has changed into the temporary folder
  // and copied the meshes there.
  column->handle = g_ModelManager.Load("Column.EMD", "Data/Meshes/");
  column->SetPosition(0.0f, 2.0f, 0.0f);
  column->sx = 4.0f;
  snprintf(column->AnimGraphName, sizeof column->AnimGraphName, "Column.eap");
  column->BuildController();
  // The instance that came with the mesh is given back before the pointer is overwritten below;
  // otherwise its reference would be lost. The mesh must therefore have at least one material with
  // an instance.
  column->materials[0].instance->Release();
  snprintf(column->materials[0].Techique, sizeof column->materials[0].Techique, "Phong");
  column->materials[0].instance = g_EffectManager.CreateMaterialInstance("Phong");
  Add<AmbientLight>(bench)->color = Color4(0.15f, 0.15f, 0.18f, 1.0f);
  // The angle is in radians, about -34 degrees around the x axis.
  D3DXMatrixRotationX(&Add<DirectionLight>(bench)->rotation, -0.6f);
  PointLight* red = Add<PointLight>(bench);
  red->SetPosition(-4.0f, 2.0f, -2.0f);
  red->color = Color4(1.0f, 0.2f, 0.1f, 1.0f);
  PointLight* blue = Add<PointLight>(bench);
  blue->SetPosition(4.0f, 3.0f, -2.0f);
  blue->color = Color4(0.2f, 0.4f, 1.0f, 1.0f);
}

// Twenty flares on two rows across the view, a few behind the column.
void AddFlares(Bench* bench) {
  // x runs from -4.5 to 4.5 in steps of one, and the row changes at i = 10. Flare 13, for example,
  // gets x = 3 - 4.5 = -1.5 and y = 2.5.
  for (int i = 0; i < kFlares; ++i) {
    Flare* flare = Add<Flare>(bench);
    flare->SetPosition(static_cast<float>(i % 10) - 4.5f, i < 10 ? 5.0f : 2.5f, 2.0f);
    flare->power = 0.5f;
    bench->flares.push_back(flare);
  }
}

// The order matters: the working folder is changed first, the files are copied before the effects
// and meshes are looked up, and the nodes come last because they need both. False at any step
// leaves g_bench null, and both benchmarks then report an error instead of a time.
bool Prepare(Bench* bench) {
  // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
  // pointer to a literal.
  char folder[] = "/tmp/flaresXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0 || !StartDevice()) return false;
  // Stored before the copying starts, so main also removes the folder when a later step fails.
  bench->folder = folder;
  CopyContent(std::string(folder) + "/Data/");
  g_ModelManager.quiet = true;
  g_EffectManager.Init(nullptr);
  if (g_EffectManager.Find("Phong").index < 0) return false;
  SceneManager::Instance().Init();
  AddColumnAndLights(bench);
  AddFlares(bench);
  SceneManager::Instance().playing = true;
  // One flare stands for all twenty, since they are created in the same way.
  return g_ModelManager.GetMesh(bench->flares[0]->marker.handle) != nullptr;
}

// Both variants run this same path, including the visibility loop, and differ only in the flag.
// Visibility is set before Update so that the whole frame sees one state.
void DrawFrame(bool flaresShown) {
  for (Flare* flare : g_bench->flares) flare->SetVisible(flaresShown);
  SceneManager& scene = SceneManager::Instance();
  scene.Update(kFrameTime);
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  g_RenderDevice.SetRenderState(D3DRS_LIGHTING, 0);
  g_RenderDevice.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  // With these factors the source colour times its alpha is added to what is already in the
  // target.
  g_RenderDevice.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  scene.Render(kFrameTime, false);
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  // Waits until the GL commands are complete, so the time covers the drawing itself and not just
  // handing over the commands.
  glFinish();
}

void FrameWithFlares(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device, effects or meshes");
  // One untimed frame switches the flares on and issues their queries, so the first timed frame
  // already has a previous pair to read.
  DrawFrame(true);
  for (auto _ : state) DrawFrame(true);
}

void FrameWithoutFlaresBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device, effects or meshes");
  // The untimed frame takes the change to hidden flares out of the measurement.
  DrawFrame(false);
  for (auto _ : state) DrawFrame(false);
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  if (Prepare(&bench)) g_bench = &bench;
  RatioReporter ratios;
  ratios.AddPair("the demo column's frame with 20 flares beside it without them",
                 {"FrameWithFlares", FrameWithFlares},
                 {"FrameWithoutFlaresBaseline", FrameWithoutFlaresBaseline},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); });
  ratios.RunPairs(&argc, argv);
  // The scene's list holds the same raw pointers as bench.nodes. It is emptied first so that it
  // never refers to destroyed nodes.
  SceneManager::Instance().Objects().clear();
  for (SceneNode* node : bench.nodes) DestroyNode(node);
  if (!bench.folder.empty()) std::filesystem::remove_all(bench.folder);
  return 0;
}
