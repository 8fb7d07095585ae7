#include "platform/audiolib/AudioOutput.h"

#include <SDL.h>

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

void AudioOutput::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::Close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  device_ = 0;
}

void AudioOutput::Callback(void* self, uint8_t* stream, int length) {
  static_cast<AudioOutput*>(self)->fill_(reinterpret_cast<float*>(stream),
                                         length / static_cast<int>(2 * sizeof(float)));
}
