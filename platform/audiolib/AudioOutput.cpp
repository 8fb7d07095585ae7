/*
 * Pulls stereo float frames through one Fill callback, either for an SDL device or for a thread
 * that discards them. Both start paused, so the caller can finish its own setup before the first
 * fill. SetPaused acts on whichever is open, and a paused silent thread keeps its timing without
 * filling. Close waits for the thread or device to finish, after which no fill runs.
 */
#include "platform/audiolib/AudioOutput.h"

#include <SDL.h>

#include <chrono>
#include <vector>

namespace {

// Frames the silent output pulls at a time, as a device's buffer would.
const int kSilentBlock = 1024;

}  // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(int rate, Fill fill) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  fill_ = fill;
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = 1024;
  wanted.callback = &AudioOutput::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void AudioOutput::OpenSilent(int rate, Fill fill) {
  Close();
  fill_ = fill;
  silentPaused_ = true;
  silentClosing_ = false;
  silent_ = std::thread(&AudioOutput::RunSilent, this, rate);
}

void AudioOutput::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
  silentPaused_ = paused;
}

void AudioOutput::Close() {
  // The thread sees the flag when its sleep ends, so closing can take about a block: 1024 frames
  // at 48000 is some 21 ms.
  if (silent_.joinable()) {
    silentClosing_ = true;
    silent_.join();
  }
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void AudioOutput::Callback(void* self, uint8_t* stream, int length) {
  // A frame is two 4-byte floats, so 8192 bytes make 1024 frames.
  static_cast<AudioOutput*>(self)->fill_(reinterpret_cast<float*>(stream),
                                         length / static_cast<int>(2 * sizeof(float)));
}

// One block per block's time, on the clock rather than after each mix, so
// playback keeps the rate however long a mix takes.
void AudioOutput::RunSilent(int rate) {
  std::vector<float> block(2 * kSilentBlock);
  const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(static_cast<double>(kSilentBlock) / rate));
  auto next = std::chrono::steady_clock::now();
  while (!silentClosing_) {
    if (!silentPaused_) fill_(block.data(), kSilentBlock);
    next += period;
    std::this_thread::sleep_until(next);
  }
}
