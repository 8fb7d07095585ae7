// The output: SDL2 audio pulling stereo float frames from a callback on
// SDL's audio thread, or a silent output, which pulls them at the rate on a
// thread of its own as a device would and drops them.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

class AudioOutput {
 public:
  typedef void (*Fill)(float* out, int frames);

  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the default device at the rate, paused. SDL converts when the
  // device itself runs another format.
  bool Open(int rate, Fill fill);
  // Starts the silent output at the rate, paused.
  void OpenSilent(int rate, Fill fill);
  // Neither may be called while the caller holds a lock the fill takes.
  void SetPaused(bool paused);
  void Close();

 private:
  static void Callback(void* self, uint8_t* stream, int length);
  void RunSilent(int rate);

  uint32_t device_ = 0;
  Fill fill_ = nullptr;
  std::thread silent_;
  std::atomic<bool> silentPaused_{true};
  std::atomic<bool> silentClosing_{false};
};
