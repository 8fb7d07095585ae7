// Eight sprite emitters held at 400 live particles each (two a frame, each
// living five seconds: the 400 slots stay full), a frame being every
// emitter's Update (advance) and Render (fill and draw), beside a bare draw
// of the same 19,200 vertices from one static buffer with the same
// technique, interleaved. With a display (SDL's x11 driver, as the peer
// needs GLX) and the Irrlicht peer built, the peer doing the same work runs
// as a child: both frame times, particle counts and renderers are printed,
// and the pair ours / peer is measured only when the counts agree within 1%
// and the renderers match.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchDevice.h"
#include "bench/RatioReporter.h"
#include "engine/assets/EffectManager.h"
#include "engine/assets/ModelManager.h"
#include "nodes/objects/ParticaleEmmiter.h"
#include "scene/NodeTypeDesc.h"

namespace {

const UINT kWidth = 1024;
const UINT kHeight = 768;
const int kEmitters = 8;
const int kSpotSize = 64;
const float kFrameTime = 1.0f / 60.0f;
const float kLife = 5.0f;
const int kWarmUpFrames = 60;
const int kPeerFrames = 300;
const UINT kVertices = kEmitters * ParticaleEmmiter::VertexCount;

struct Bench {
  std::string folder;
  std::vector<ParticaleEmmiter*> emitters;
  ParticaleEmmiter* still = nullptr;
  int staticBuffer = -1;
  TextureHandle spot;
};

Bench* g_bench = nullptr;

// The soft spot the peer makes too, in a texture of the texture manager:
// white, falling off as the square of the distance from the centre.
TextureHandle MakeSpot() {
  TextureHandle spot =
      g_TextureManager.CreateTexture(kSpotSize, kSpotSize, Texture2D, D3DFMT_A8R8G8B8, false);
  D3DLOCKED_RECT locked = {};
  if (spot.index < 0 || FAILED(g_TextureManager.LockRect(spot.index, &locked, 0))) return TextureHandle();
  const float centre = (kSpotSize - 1) / 2.0f;
  for (int y = 0; y < kSpotSize; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<char*>(locked.pBits) + y * locked.Pitch);
    for (int x = 0; x < kSpotSize; ++x) {
      const float distance = std::hypot(x - centre, y - centre) / (kSpotSize / 2.0f);
      const float fall = std::max(0.0f, 1.0f - distance);
      const uint32_t level = static_cast<uint32_t>(fall * fall * 255.0f);
      row[x] = 0xFF000000u | level << 16 | level << 8 | level;
    }
  }
  g_TextureManager.UnlockRect(spot.index, 0);
  return spot;
}

ParticaleEmmiter* MakeEmitter(int index, const TextureHandle& spot) {
  ParticaleEmmiter* emitter = static_cast<ParticaleEmmiter*>(ParticaleEmmiter::Descriptor()->Create());
  emitter->SetPosition(-14.0f + 4.0f * index, 0.0f, 0.0f);
  SpawnSettings& spawn = emitter->spawn;
  spawn.TimeToSpawn = kFrameTime;
  spawn.NumPerSpawn = 2;
  spawn.SpawnMinConus = 0.0f;
  spawn.SpawnMaxConus = 30.0f;
  spawn.MinSpeed = spawn.MaxSpeed = 3.0f;
  // Two die each frame and two more are born in the next, so that 398 to
  // 400 are drawn.
  spawn.MinTimeLife = spawn.MaxTimeLife = kLife;
  spawn.InitSize = spawn.FinalSize = 0.6f;
  emitter->texture = spot;
  return emitter;
}

void EmitterFrame() {
  DrawBenchFrame([] {
    for (ParticaleEmmiter* emitter : g_bench->emitters) {
      emitter->Update(kFrameTime, 0);
      emitter->Render(kFrameTime, ParticaleEmmiter::RenderLevel);
    }
  });
}

// The emitter that only draws: the static buffer of every emitter's last fill.
void StaticFrame() {
  DrawBenchFrame([] { g_bench->still->DrawParticles(false, 0.0f, 0.0f); });
}

int DrawnParticles() {
  int drawn = 0;
  for (const ParticaleEmmiter* emitter : g_bench->emitters) drawn += emitter->drawn;
  return drawn;
}

// The emitters' last fill, every emitter's vertices one after another, in
// the buffer of an emitter that is never updated.
bool FillStaticBuffer(Bench* bench) {
  bench->still = MakeEmitter(0, bench->spot);
  g_BufferManager.CreateVertexBuffer(bench->staticBuffer, g_BufferManager.particleVertexFormat, kVertices);
  char* target = static_cast<char*>(g_BufferManager.LockVertexBuffer(bench->staticBuffer));
  if (!target) return false;
  for (ParticaleEmmiter* emitter : bench->emitters) {
    const void* source = g_BufferManager.LockVertexBuffer(emitter->vertexBuffer);
    if (source) memcpy(target, source, ParticaleEmmiter::VertexCount * sizeof(ParticleVertex));
    g_BufferManager.UnlockVertexBuffer(emitter->vertexBuffer);
    target += ParticaleEmmiter::VertexCount * sizeof(ParticleVertex);
  }
  g_BufferManager.UnlockVertexBuffer(bench->staticBuffer);
  bench->still->vertexBuffer = bench->staticBuffer;
  bench->still->drawn = kEmitters * ParticleSpawning::UsableSlots;
  return true;
}

bool Prepare(Bench* bench) {
  char folder[] = "/tmp/particlesXXXXXX";
  // With a display SDL keeps its x11 driver.
  const test::VideoDriver driver =
      getenv("DISPLAY") ? test::VideoDriver::FromEnvironment : test::VideoDriver::Offscreen;
  if (!mkdtemp(folder) || chdir(folder) != 0 ||
      !StartDrawingBench(kWidth, kHeight, D3DXVECTOR3(0, 4, -30), driver))
    return false;
  bench->folder = folder;
  CreateFolders(std::string(folder) + "/Data/Shaders");
  CopyBenchFile(std::string(TESSARY_DATA_FOLDER) + "/Shaders/Particals.fx", "Data/Shaders/Particals.fx");
  g_EffectManager.Init(nullptr);
  if (g_EffectManager.Find("Particals").index < 0) return false;
  // The editor's marker mesh is not needed here.
  g_ModelManager.quiet = true;
  bench->spot = MakeSpot();
  for (int i = 0; i < kEmitters; ++i) bench->emitters.push_back(MakeEmitter(i, bench->spot));
  g_bench = bench;
  for (ParticaleEmmiter* emitter : bench->emitters) emitter->Update(kLife, 0);
  for (int i = 0; i < kWarmUpFrames; ++i) EmitterFrame();
  return bench->spot.index >= 0 && FillStaticBuffer(bench);
}

void EmittersUpdatedAndDrawn(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  for (auto _ : state) EmitterFrame();
}

void StaticBufferBaseline(benchmark::State& state) {
  if (!g_bench) return state.SkipWithError("no device or effect");
  for (auto _ : state) StaticFrame();
}

struct PeerRun {
  double frameMs = 0;
  int particles = 0;
  std::string renderer;
};

// The peer's three lines read from its standard output; false when it did
// not run to its end.
bool RunPeer(const char* peer, PeerRun* run) {
  int output[2];
  if (pipe(output) != 0) return false;
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    dup2(output[1], STDOUT_FILENO);
    close(output[0]);
    close(output[1]);
    const std::string frames = std::to_string(kPeerFrames), width = std::to_string(kWidth),
                      height = std::to_string(kHeight);
    execl(peer, peer, frames.c_str(), width.c_str(), height.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  std::string text;
  char buffer[512];
  ssize_t read_bytes;
  while ((read_bytes = read(output[0], buffer, sizeof buffer)) > 0) text.append(buffer, read_bytes);
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  char renderer[256] = {};
  const size_t results = text.find("frame_ms ");
  const size_t at = text.find("renderer ", results);
  if (results == std::string::npos || at == std::string::npos ||
      sscanf(text.c_str() + results, "frame_ms %lf\nparticles %d", &run->frameMs, &run->particles) != 2)
    return false;
  snprintf(renderer, sizeof renderer, "%s", text.c_str() + at + 9);
  run->renderer = renderer;
  while (!run->renderer.empty() && run->renderer.back() == '\n') run->renderer.pop_back();
  return true;
}

// Our frames timed one by one, the median in milliseconds.
double OurFrameMs(int frames) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const auto before = std::chrono::steady_clock::now();
    EmitterFrame();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

const char* g_peer = nullptr;

// One run a side: our median frame beside the peer's, as manual times.
void OurParticleFrames(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(OurFrameMs(kPeerFrames) / 1000.0);
  state.counters["particles"] = DrawnParticles();
}

void IrrlichtPeerFrames(benchmark::State& state) {
  PeerRun run;
  for (auto _ : state) {
    if (!RunPeer(g_peer, &run)) return state.SkipWithError("the peer did not run");
    state.SetIterationTime(run.frameMs / 1000.0);
  }
  state.counters["particles"] = run.particles;
}

// Both sides' frame times, particle counts and renderers from a first run of
// each; the pair is measured only when the counts agree within 1% and the
// renderers match.
bool ComparableWithPeer(const char* peer) {
  PeerRun run;
  if (!RunPeer(peer, &run)) {
    printf("peer (Irrlicht 1.8): did not run\n");
    return false;
  }
  const double ours = OurFrameMs(kPeerFrames);
  const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const int particles = DrawnParticles();
  printf("ours: %.3f ms a frame, %d particles, renderer %s\n", ours, particles, renderer.c_str());
  printf("peer (Irrlicht 1.8): %.3f ms a frame, %d particles, renderer %s\n", run.frameMs, run.particles,
         run.renderer.c_str());
  fflush(stdout);
  if (std::abs(particles - run.particles) <= particles / 100 && renderer == run.renderer) return true;
  printf("no ratio to the peer: the particle counts or the renderers differ\n");
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  static Bench bench;
  if (!Prepare(&bench)) g_bench = nullptr;
  RatioReporter ratios;
  const auto drawn = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  ratios.AddPair(
      "8 emitters of 400 particles updated and drawn beside their 19,200 vertices from a static buffer",
      {"EmittersUpdatedAndDrawn", EmittersUpdatedAndDrawn}, {"StaticBufferBaseline", StaticBufferBaseline},
      drawn);
#ifdef IRRLICHT_PEER
  g_peer = IRRLICHT_PEER;
  if (g_bench && getenv("DISPLAY") && ComparableWithPeer(g_peer)) {
    ratios.AddPair("8 emitters of 400 particles, ours beside the Irrlicht 1.8 peer",
                   {"OurParticleFrames", OurParticleFrames}, {"IrrlichtPeerFrames", IrrlichtPeerFrames},
                   [](benchmark::internal::Benchmark* b) {
                     b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
                   });
  }
#endif
  ratios.RunPairs(&argc, argv);
  for (ParticaleEmmiter* emitter : bench.emitters) DestroyNode(emitter);
  if (bench.still) DestroyNode(bench.still);
  if (!bench.folder.empty()) std::filesystem::remove_all(bench.folder);
  return 0;
}
