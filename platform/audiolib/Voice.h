// One playing voice of the mixer: a channel of a sample, or a stream that
// decodes its bytes while it plays. Resamples linearly to the output rate.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audiolib/Decoder.h"
#include "platform/audiolib/Spatial.h"

// A sample's decoded sound: interleaved floats, one or two channels.
struct Pcm {
  std::vector<float> data;
  int channels = 1;
  int rate = 44100;
  int64_t Frames() const { return static_cast<int64_t>(data.size()) / channels; }
};

struct Sync {
  HSYNC handle;
  SYNCPROC* proc;
  void* user;
};

class Voice {
 public:
  // A channel of a sample, starting from the sample's defaults.
  Voice(std::shared_ptr<const Pcm> pcm, const BASS_SAMPLE& defaults);
  // A stream; bytes is the file's bytes when the stream owns them (read from
  // disk), else empty and the decoder reads the caller's memory.
  Voice(std::unique_ptr<Decoder> decoder, std::vector<unsigned char> bytes, DWORD flags);

  bool IsStream() const { return decoder_ != nullptr; }
  bool Is3D() const { return (flags_ & BASS_SAMPLE_3D) != 0; }
  DWORD State() const { return state_; }
  void Play(bool restart);
  bool Pause();
  void Stop() { state_ = BASS_ACTIVE_STOPPED; }
  void SetLoop(bool loop);
  // -1 keeps a value; others are clamped to the valid range (0 = the source's rate).
  void SetAttributes(int freq, int volume, int pan);
  Spatial& Pending3D() { return pending3D_; }
  void Apply3D() { applied3D_ = pending3D_; }
  std::vector<Sync>& Syncs() { return syncs_; }

  // Adds frames of stereo output scaled by gain; returns how often the end
  // of the sound was reached (a looping voice goes on from its start).
  int Render(float* out, int frames, int outputRate, float gain, const Listener& listener);

 private:
  struct Span {
    const float* data;
    int64_t first;
    int64_t count;
    bool last;  // no frames follow the span
  };
  Span View(int64_t index, int64_t wanted);
  void Rewind();
  int SourceRate() const { return decoder_ ? decoder_->Rate() : pcm_->rate; }
  int SourceChannels() const { return decoder_ ? decoder_->Channels() : pcm_->channels; }
  void Gains(float gain, const Listener& listener, float& left, float& right) const;
  int64_t RenderSpan(const Span& span, float* out, int frames, double step, float left, float right);

  std::shared_ptr<const Pcm> pcm_;
  std::unique_ptr<Decoder> decoder_;
  std::vector<unsigned char> bytes_;
  std::vector<float> buffer_;  // decoded stream frames from bufferFirst_
  int64_t bufferFirst_ = 0;
  int64_t bufferCount_ = 0;
  bool decoderDone_ = false;

  DWORD flags_ = 0;
  DWORD state_ = BASS_ACTIVE_STOPPED;
  double position_ = 0;  // in source frames
  int freq_ = 0;         // 0: the source's own rate
  int volume_ = 100;
  int pan_ = 0;
  Spatial pending3D_;
  Spatial applied3D_;
  std::vector<Sync> syncs_;
};
