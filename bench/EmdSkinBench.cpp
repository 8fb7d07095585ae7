// Two measurements of EMD meshes, each beside its baseline in the same run:
// - a 10,000-vertex mesh with 18 bones skinned and drawn through the effect
//   every frame (bones sampled from a looping track, palette uploaded),
//   beside the same mesh drawn unskinned with the same effect;
// - loading a 2 MB EMD file (parse, corner lists, buffers) beside reading
//   its bytes.
// Prints both ratios.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/assets/AnimController.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/EmdMesh.h"
#include "engine/render/RenderDevice.h"
#include "platform/system/System.h"
#include "tests/support/SkinEffect.h"
#include "tests/support/device/EngineDevice.h"
#include "tools/animwriter/GraphFileWriter.h"
#include "tools/animwriter/MeshMotions.h"
#include "tools/animwriter/SequenceFileWriter.h"
#include "tools/emdconv/EmdFileWriter.h"

namespace {

// Generates a bone-driven grid mesh and a looping motion, writes them in the engine's file formats
// and loads them back through the engine. The draw pair uses one shared mesh: the skinned side
// attaches the controller and advances it each frame, the baseline detaches it, and each does so
// before its timed loop. The load pair uses a larger mesh file on disk. All four benchmarks depend
// on Prepare through g_bench and skip when it is null.
const int kBones = 18;
const UINT kSize = 256;

// A side x side grid of points in the XY plane, one normal and `channels`
// UV channels each, every row of points following the bone of its height.
EmdContents Grid(int side, int channels) {
  EmdContents contents;
  contents.materials.resize(1);
  // The bones form a chain: bone 0 has parent -1 and each later one hangs from the bone before it.
  // Bone 9 is bound at height 9 / 18 = 0.5, within the grid's own height range.
  for (int b = 0; b < kBones; ++b) {
    EmdBone bone;
    snprintf(bone.name, sizeof bone.name, "Bone%d", b);
    bone.parent = b - 1;
    D3DXMatrixTranslation(&bone.bind, 0, b / float(kBones), 0);
    D3DXMatrixInverse(&bone.inverseBind, nullptr, &bone.bind);
    contents.bones.push_back(bone);
  }
  EmdPart part;
  snprintf(part.name, sizeof part.name, "Grid");
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      EmdPoint point;
      point.position = D3DXVECTOR3(x / float(side) - 0.5f, y / float(side), 0);
      // Multiplying before the whole-number division spreads the rows over the bones: with side
      // 100, row 50 gives bone 9 and row 99 gives 17, the last. Each point follows a single bone
      // at full weight.
      point.influences = {{y * kBones / side, 1.0f}};
      point.normals = {D3DXVECTOR3(0, 0, -1)};
      point.uvChannels.assign(channels, {D3DXVECTOR2(x / float(side), y / float(side))});
      part.points.push_back(point);
    }
  }
  EmdFaceGroup group;
  group.material = 0;
  // One index list per UV channel must exist before the corners are added, since the loop below
  // appends to the lists already there.
  group.uvIndices.resize(channels);
  for (int y = 0; y + 1 < side; ++y) {
    for (int x = 0; x + 1 < side; ++x) {
      int a = y * side + x;
      // Two triangles share the diagonal of each cell. With side 100 the first cell gives 0, 100,
      // 1 and 1, 100, 101; the whole grid has 99 x 99 x 2 = 19,602 faces.
      for (int corner : {a, a + side, a + 1, a + 1, a + side, a + side + 1}) {
        group.pointIndices.push_back(corner);
        // Normals and UVs are stored per point and each point has one of each, so the index is 0
        // for every corner.
        group.normalIndices.push_back(0);
        for (std::vector<int>& channel : group.uvIndices) channel.push_back(0);
      }
      group.faceCount += 2;
    }
  }
  part.groups.push_back(group);
  contents.parts.push_back(part);
  return contents;
}

std::string Image(const EmdContents& contents, uint16_t version) {
  std::string image, error;
  EmdFileWriter(version).Write(contents, &image, &error);
  return image;
}

struct Bench {
  bool ready = false;
  EmdMesh skinned;
  AnimController controller;
  EffectHandle effect;
  std::string folder;
  std::string bigFile;
  size_t bigFileSize = 0;
};

Bench* g_bench = nullptr;

// Puts the image in a malloc block for EmdMesh::Load; Prepare hands the pointer straight over and
// keeps none to free.
unsigned char* MallocCopy(const std::string& bytes) {
  unsigned char* copy = static_cast<unsigned char*>(malloc(bytes.size()));
  memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

bool StartDevice() {
  if (!test::StartEngineDevice(kSize, kSize) || !test::PresentImmediately()) return false;
  D3DXVECTOR3 eye(0, 0.5f, -2), at(0, 0.5f, 0), up(0, 1, 0);
  g_RenderDevice.SetCamera(eye, at, up);
  g_RenderDevice.SetPerspective(45.0f, 0.5f, 50.0f);
  return true;
}

// The effect, the skinned mesh and its bending graph, written as loose files
// under a private working folder; the 2 MB file beside them.
bool Prepare(Bench* bench) {
  char folder[] = "/tmp/emdskinXXXXXX";
  // The working folder changes before the device and managers start, so relative Data paths
  // resolve inside the private folder.
  if (!mkdtemp(folder) || chdir(folder) != 0 || !StartDevice()) return false;
  bench->folder = folder;
  CreateFolders(std::string(folder) + "/Data/Shaders/EMD");
  CreateFolders(std::string(folder) + "/Data/Meshes");
  // The effect file must be on disk before the effect manager starts and looks up "Skin".
  ReplaceFileAtomically(std::string(folder) + "/Data/Shaders/EMD/Skin.fx", test::kSkinEffect);
  g_EffectManager.Init(nullptr);
  bench->effect = g_EffectManager.Find("Skin");
  // 100 x 100 points give the 10,000 vertices. The motion below is made from this same grid, so
  // its bones agree with the mesh's.
  EmdContents grid = Grid(100, 1);
  MotionTiming timing;
  ReplaceFileAtomically(std::string(folder) + "/Data/Meshes/Bend.ESA",
                        SequenceFileWriter::WriteEsa(timing.length, timing.frameTime,
                                                     MeshMotions::Bend(grid, 1, 2, 45.0f, timing)));
  GraphDescription graph;
  graph.startNode = "Bend";
  graph.nodes.resize(1);
  snprintf(graph.nodes[0].Name, sizeof graph.nodes[0].Name, "Bend");
  // Looping keeps the bones moving however many frames the benchmark runs.
  graph.nodes[0].Looped = true;
  graph.sequences = {{"\\Data\\Meshes\\", "Bend.ESA"}};
  GraphFileWriter::Write(graph, (std::string(folder) + "/Data/Meshes/Bend.eap").c_str());
  std::string image = Image(grid, 0x0303);
  if (!bench->skinned.Load("Grid.EMD", MallocCopy(image), image.size())) return false;
  if (!bench->controller.LoadGraph((std::string(folder) + "/Data/Meshes/Bend.eap").c_str())) return false;
  bench->bigFile = std::string(folder) + "/Data/Meshes/Big.EMD";
  // 108 x 108 gives 11,664 points and 107 x 107 x 2 = 22,898 faces, with a second UV channel
  // adding to the file's size.
  std::string big = Image(Grid(108, 2), 0x0306);
  bench->bigFileSize = big.size();
  ReplaceFileAtomically(bench->bigFile, big);
  // A motion whose bone count differs from the mesh's would make the comparison meaningless, so it
  // counts as a failed preparation.
  return bench->effect.index >= 0 && bench->controller.GetBoneCount() == kBones;
}

void DrawFrame(Bench* bench) {
  D3DXMATRIX view, projection;
  g_RenderDevice.GetViewMatrix(view);
  g_RenderDevice.GetProjectionMatrix(projection);
  // World, view, projection is the order for Direct3D's row vectors: the point is moved into the
  // world first and projected last.
  g_EffectManager.SetMatrix(bench->effect, "matWorldViewProj", bench->skinned.world * view * projection);
  g_RenderDevice.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  g_RenderDevice.BeginScene();
  bench->skinned.RenderWithEffect(bench->effect, "RenderEMD", false, 0);
  g_RenderDevice.EndScene();
  g_RenderDevice.Present(nullptr, nullptr, nullptr, nullptr);
  glFinish();
}

void SkinnedDraw(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  // The other draw benchmark detaches the controller from the same mesh, so it has to be attached
  // again on every call.
  g_bench->skinned.SetAnimController(&g_bench->controller);
  DrawFrame(g_bench);
  for (auto _ : state) {
    // Time advances by a fixed sixtieth of a second per iteration, not by the clock, so the
    // animation steps don't depend on the speed of the machine.
    g_bench->controller.Update(1.0f / 60.0f);
    DrawFrame(g_bench);
  }
}

void UnskinnedDrawBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  // Without this, a preceding SkinnedDraw would leave its controller attached and the baseline
  // would be skinned too.
  g_bench->skinned.SetAnimController(nullptr);
  DrawFrame(g_bench);
  for (auto _ : state) DrawFrame(g_bench);
}

void LoadBigMesh(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  EmdMesh mesh;
  // This overload takes a path, so reading the file is part of the time; the ratio to the baseline
  // shows what parsing and building buffers cost on top.
  for (auto _ : state) benchmark::DoNotOptimize(mesh.Load(g_bench->bigFile.c_str()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bench->bigFileSize));
}

void ReadBigMeshBytesBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  std::string bytes;
  for (auto _ : state) benchmark::DoNotOptimize(ReadWholeFile(g_bench->bigFile, &bytes));
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  // When preparation fails g_bench stays null, and the four benchmarks report the error instead of
  // touching a half-built mesh.
  if (Prepare(&bench)) g_bench = &bench;
  RatioReporter ratios;
  auto options = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
  ratios.AddPair("skinned beside unskinned draw", {"SkinnedDraw", SkinnedDraw},
                 {"UnskinnedDrawBaseline", UnskinnedDrawBaseline}, options);
  ratios.AddPair("2 MB mesh load beside reading its bytes", {"LoadBigMesh", LoadBigMesh},
                 {"ReadBigMeshBytesBaseline", ReadBigMeshBytesBaseline}, options);
  ratios.RunPairs(&argc, argv);
  if (!bench.folder.empty()) std::filesystem::remove_all(bench.folder);
  return 0;
}
