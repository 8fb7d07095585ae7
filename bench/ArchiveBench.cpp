// ExtractEntry of a 2 MB stored entry near the end of a 200-entry archive,
// beside memcpy of the same bytes; prints both rates and the ratio of the
// times.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/files/MediaArchive.h"
#include "engine/files/RarArchiveWriter.h"

namespace {

// Builds one archive in memory on first use and times two loops over it: one finds the large entry
// by name and extracts it, the other copies a block of the same length from the archive's tail.
// Both sides end up with a heap buffer that they free in each pass, so the ratio shows what lookup
// and extraction add.
const size_t kEntrySize = 2 * 1024 * 1024;
const int kEntries = 200;
const char* kLargeName = "Data\\Textures\\large.dds";

const std::string& Archive() {
  static const std::string archive = [] {
    RarArchiveWriter writer;
    writer.AddFolder("Data", 0);
    std::string large(kEntrySize, '\0');
    // The pattern moves on by one every 4,096 bytes, so blocks differ: byte 0 is 0, while byte
    // 4096 is 28672 + 1, cut to 1.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + (i >> 12));
    // The folder and the large file take the other two places: 1 + 198 + 1 = 200.
    for (int i = 0; i < kEntries - 2; ++i) {
      writer.AddFile("Data\\Meshes\\mesh" + std::to_string(i) + ".EMD", std::string(4096 + i, 'm'), 0);
    }
    writer.AddFile(kLargeName, large, 0);
    return writer.Bytes();
  }();
  return archive;
}

void ExtractLargeEntry(benchmark::State& state) {
  MemoryBlock block;
  block.data = reinterpret_cast<const unsigned char*>(Archive().data());
  block.size = static_cast<uint32_t>(Archive().size());
  for (auto _ : state) {
    unsigned char* buffer = nullptr;
    unsigned int size = 0;
    // The name differs from kLargeName in case and slashes, so the lookup has to ignore both or
    // the run ends in the error.
    if (!MediaArchive::ExtractEntry(&buffer, &size, "data/textures/LARGE.dds", &block, "")) {
      state.SkipWithError("entry missing");
      break;
    }
    benchmark::DoNotOptimize(buffer);
    free(buffer);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kEntrySize);
}

// Baseline: allocating and copying the same bytes.
void MemcpyBaseline(benchmark::State& state) {
  // The copied range stops 7 bytes before the archive's end, so the read stays inside the string.
  const char* source = Archive().data() + Archive().size() - kEntrySize - 7;
  for (auto _ : state) {
    void* buffer = malloc(kEntrySize);
    memcpy(buffer, source, kEntrySize);
    benchmark::DoNotOptimize(buffer);
    free(buffer);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kEntrySize);
}

}  // namespace

int main(int argc, char** argv) {
  RatioReporter ratios;
  ratios.AddPair("extracting the 2 MB entry beside copying its bytes",
                 {"ExtractLargeEntry", ExtractLargeEntry}, {"MemcpyBaseline", MemcpyBaseline});
  ratios.RunPairs(&argc, argv);
  benchmark::Shutdown();
  return 0;
}
