// Feeds arbitrary bytes to the audio library's sound file decoder, as a
// sample (decoded whole, mono for 3D) and as a stream (decoded while it
// plays, looping), and mixes them as the output would take them, at two
// playback rates. The library runs without an output device. What it mixes
// must be finite and within -1..1, as the output device takes it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audiolib/AudioLibExports.h"

namespace {

const int kFrames = 2048;

void Mix() {
  std::vector<float> out(2 * kFrames, 0.0f);
  AudioLibMix(out.data(), kFrames);
  for (float value : out) {
    if (!(std::fabs(value) <= 1.0f)) abort();
  }
}

void PlaySample(const uint8_t* data, size_t size, DWORD flags) {
  HSAMPLE sample = BASS_SampleLoad(1, data, 0, static_cast<DWORD>(size), 1, flags);
  if (!sample) return;
  BASS_SAMPLE info;
  if (!BASS_SampleGetInfo(sample, &info) || info.chans < 1 || info.chans > 2) abort();
  HCHANNEL channel = BASS_SampleGetChannel(sample, 0);
  BASS_ChannelSetAttributes(channel, 100000, 100, -50);
  BASS_ChannelPlay(channel, 1);
  Mix();
  BASS_ChannelSetAttributes(channel, 100, -1, -1);
  Mix();
  BASS_SampleFree(sample);
}

void PlayStream(const uint8_t* data, size_t size) {
  HSTREAM stream = BASS_StreamCreateFile(1, data, 0, size, BASS_SAMPLE_LOOP);
  if (!stream) return;
  BASS_ChannelPlay(stream, 1);
  Mix();
  BASS_ChannelSetAttributes(stream, 100000, 50, 100);
  Mix();
  BASS_ChannelPlay(stream, 1);
  Mix();
  BASS_StreamFree(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = BASS_Init(0, 44100, BASS_DEVICE_3D, nullptr, nullptr) != 0;
  if (!ready) abort();
  PlaySample(data, size, 0);
  PlaySample(data, size, BASS_SAMPLE_3D);
  PlayStream(data, size);
  return 0;
}
