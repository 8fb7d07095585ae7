// The demo's screensaver export (copies, archiver, archive check, embed,
// icon tool, final check) beside copying the same bytes: every file the
// export writes, with its folders, into a fresh folder. Both in a copy of
// the staged working folder, with the demo scene loaded from its loose files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/RatioReporter.h"
#include "editor/LoadedFiles.h"
#include "editor/ScreensaverExport.h"
#include "platform/system/System.h"
#include "scene/SceneManager.h"
#include "tests/support/scene/DemoScene.h"
#include "tests/support/scene/EmbeddedArchive.h"

namespace fs = std::filesystem;

namespace {

// The archive's files under `folder`, as the export laid them out before packing.
void UnpackArchive(const std::string& executable, const std::string& folder) {
  for (const auto& [name, bytes] : test::EmbeddedArchiveFiles(executable)) {
    std::string path = folder + "/" + name;
    for (char& c : path) c = c == '\\' ? '/' : c;
    fs::create_directories(fs::path(path).parent_path());
    if (!ReplaceFileAtomically(path, bytes, 0644, false)) abort();
  }
}

void Export(benchmark::State& state, ScreensaverExport* exporter, const std::string& ini) {
  for (auto _ : state) {
    if (!exporter->ExportPackage(ini.c_str())) abort();
  }
}

// Baseline: the written files copied from their unpacked copy.
void CopySameFiles(benchmark::State& state, const std::string& from, const std::string& to) {
  for (auto _ : state) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string root =
      std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/export-bench-" + std::to_string(getpid());
  const std::string work = root + "/work";
  fs::create_directories(root);
  fs::copy(TESSARY_WORKING_FOLDER, work, fs::copy_options::recursive);
  if (!test::LoadDemoScene(work, TESSARY_EXECUTABLE)) {
    fprintf(stderr, "the demo scene did not load\n");
    return 1;
  }
  {
    SceneManager& scene = SceneManager::Instance();
    ScreensaverExport exporter(scene.CurrentSceneFolder, scene.CurrentSceneName, LoadedFiles::FromManagers());
    const std::string ini = work + "/SaverData/Demo.ini";
    const std::string out = work + "/SaverData/OUT";
    if (!exporter.ExportPackage(ini.c_str())) return 1;
    const std::string written = root + "/written";
    UnpackArchive(out + "/tessary", written);
    fs::copy_file(work + "/Data/Bin/Saver.scr", written + "/tessary");
    for (const char* name : {"settings.txt", "script.txt"})
      fs::copy_file(out + "/" + name, written + "/" + name);
    RatioReporter ratios;
    ratios.AddPair(
        "the demo's export beside copying what it writes",
        {"ExportPackage", [&](benchmark::State& state) { Export(state, &exporter, ini); }},
        {"CopySameFiles", [&](benchmark::State& state) { CopySameFiles(state, written, root + "/copied"); }},
        [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
    ratios.RunPairs(&argc, argv);
  }
  test::UnloadDemoScene();
  fs::remove_all(root);
  return 0;
}
