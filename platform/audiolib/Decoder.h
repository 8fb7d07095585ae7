// Decodes one sound file held in memory (read in place) with libsndfile.
#pragma once

#include <sndfile.h>

#include <cstdint>

class Decoder {
 public:
  Decoder() = default;
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // False when the bytes are no sound file libsndfile reads, or one whose
  // rate is above 384 kHz.
  bool Open(const unsigned char* bytes, int64_t size);
  int Channels() const { return info_.channels; }
  int Rate() const { return info_.samplerate; }
  // Interleaved float frames at Channels(), each sample within -1..1; fewer
  // than asked at the end.
  int64_t Read(float* out, int64_t frames);
  void Rewind();

 private:
  static sf_count_t Length(void* self);
  static sf_count_t Seek(sf_count_t offset, int whence, void* self);
  static sf_count_t ReadBytes(void* out, sf_count_t count, void* self);
  static sf_count_t Tell(void* self);

  const unsigned char* bytes_ = nullptr;
  int64_t size_ = 0;
  int64_t position_ = 0;
  SNDFILE* file_ = nullptr;
  SF_INFO info_{};
};
