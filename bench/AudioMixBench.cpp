// Mixing one second of audio from 32 playing channels (looping one-second
// tones at assorted rates, volumes and pans, a quarter of them positional)
// beside a plain sum of 32 ready-made stereo buffers of the same length.
// Prints the ratio and the share of one core the mixer needs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "platform/audiolib/AudioLibExports.h"

namespace {

// Generates tones as WAV files in memory, starts them once on looping channels and times the mixer
// rendering them in blocks. The channels outlive a single benchmark run, so a later run carries on
// from where the mixer stands. The baseline walks the same block sizes over buffers computed
// before its timed loop. After the pairs have run, main turns the mixer's time into a share of a
// core and then frees the library.
const int kRate = 44100;
const int kChannels = 32;
const int kBlock = 1024;  // frames per device callback

std::string ToneWave(float hertz) {
  std::string bytes = "RIFF";
  // Appends the low `size` bytes of the value, lowest first, as RIFF needs: put(16, 4) appends 10
  // 00 00 00 in hex.
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  // The RIFF size leaves out its own 8 leading bytes: 36 + 88,200 = 88,236 for a file of 88,244.
  put(36 + kRate * 2, 4);
  bytes += "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
  bytes += "data";
  put(kRate * 2, 4);
  // The tones are whole numbers of hertz, so a second holds whole cycles and the loop has no jump
  // at its seam.
  for (int i = 0; i < kRate; ++i)
    put(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(6.2831853f * hertz * i / kRate))), 2);
  return bytes;
}

void StartChannels() {
  // The benchmark library may call a benchmark function several times; the flag keeps a later call
  // from adding 32 more channels.
  static bool started = false;
  if (started) return;
  started = true;
  BASS_Init(0, kRate, BASS_DEVICE_3D, nullptr, nullptr);
  for (int i = 0; i < kChannels; ++i) {
    std::string wave = ToneWave(110.0f + 20 * i);
    bool positional = i % 4 == 0;
    HSAMPLE sample = BASS_SampleLoad(1, wave.data(), 0, static_cast<DWORD>(wave.size()), 1,
                                     BASS_SAMPLE_LOOP | (positional ? BASS_SAMPLE_3D : 0));
    HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
    BASS_ChannelSetAttributes(channel, 22050 + 1000 * i, 20 + 2 * i, -90 + 6 * i);
    if (positional) {
      BASS_3DVECTOR position = {static_cast<float>(i % 7) - 3, 0, 2};
      BASS_ChannelSet3DPosition(channel, &position, nullptr, nullptr);
    }
    BASS_ChannelPlay(channel, 1);
  }
  // In BASS, 3D positions take effect only once they are applied.
  BASS_Apply3D();
}

void MixOneSecond(benchmark::State& state) {
  StartChannels();
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      // The last block is shorter: 43 blocks of 1,024 frames leave 68 of the 44,100.
      AudioLibMix(out.data(), std::min(kBlock, kRate - done));
      benchmark::DoNotOptimize(out.data());
    }
  }
}

// Baseline: the same amount of stereo data summed buffer by buffer.
void PlainSumOneSecond(benchmark::State& state) {
  std::vector<std::vector<float>> sources(kChannels, std::vector<float>(2 * kRate));
  for (int c = 0; c < kChannels; ++c) {
    for (int i = 0; i < 2 * kRate; ++i) sources[c][i] = 0.2f * std::sin(0.001f * (c + 1) * i);
  }
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) {
      int frames = std::min(kBlock, kRate - done);
      std::fill(out.begin(), out.end(), 0.0f);
      for (const std::vector<float>& source : sources) {
        // A frame is two floats, so frame 1,024 starts at float 2,048.
        const float* in = source.data() + 2 * done;
        for (int i = 0; i < 2 * frames; ++i) out[i] += in[i];
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* what = "mixing 32 channels beside summing ready buffers";
  RatioReporter ratios;
  ratios.AddPair(what, {"MixOneSecond", MixOneSecond}, {"PlainSumOneSecond", PlainSumOneSecond},
                 [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); });
  ratios.RunPairs(&argc, argv);
  RatioReporter::Ratio mix = ratios.Result(what);
  // One iteration mixes one second of audio, so its time is the share itself: 0.004 s prints as
  // 0.40 %.
  if (mix.pairs > 0)
    printf("Share of one core for %d channels: %.2f %%\n", kChannels, mix.measuredSeconds * 100.0);
  BASS_Free();
  return 0;
}
