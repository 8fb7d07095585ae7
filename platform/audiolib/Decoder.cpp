#include "platform/audiolib/Decoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The highest rate sound files are made at. A header claiming more would
// have a stream decode its whole step, thousands of source frames for each
// frame mixed, in one buffer.
const int kHighestRate = 384000;

}  // namespace

Decoder::~Decoder() {
  if (file_) sf_close(file_);
}

bool Decoder::Open(const unsigned char* bytes, int64_t size) {
  bytes_ = bytes;
  size_ = size;
  position_ = 0;
  static SF_VIRTUAL_IO io = {&Decoder::Length, &Decoder::Seek, &Decoder::ReadBytes, nullptr, &Decoder::Tell};
  info_ = SF_INFO{};
  file_ = sf_open_virtual(&io, SFM_READ, &info_, this);
  if (file_ && info_.channels > 0 && info_.samplerate > 0 && info_.samplerate <= kHighestRate) return true;
  if (file_) sf_close(file_);
  file_ = nullptr;
  return false;
}

// A float file holds whatever floats it was given: NaN or huge samples
// would make the mix NaN or overflow it, so they are kept to -1..1 (NaN as
// silence), as the output would clip them.
int64_t Decoder::Read(float* out, int64_t frames) {
  int64_t done = 0;
  while (done < frames) {
    sf_count_t got = sf_readf_float(file_, out + done * info_.channels, frames - done);
    if (got <= 0) break;
    done += got;
  }
  for (float* sample = out; sample < out + done * info_.channels; ++sample) {
    if (!(std::fabs(*sample) <= 1.0f)) *sample = std::isnan(*sample) ? 0.0f : std::copysign(1.0f, *sample);
  }
  return done;
}

void Decoder::Rewind() { sf_seek(file_, 0, SEEK_SET); }

sf_count_t Decoder::Length(void* self) { return static_cast<Decoder*>(self)->size_; }

sf_count_t Decoder::Seek(sf_count_t offset, int whence, void* self) {
  Decoder* decoder = static_cast<Decoder*>(self);
  int64_t base = whence == SEEK_CUR ? decoder->position_ : whence == SEEK_END ? decoder->size_ : 0;
  decoder->position_ = std::clamp<int64_t>(base + offset, 0, decoder->size_);
  return decoder->position_;
}

sf_count_t Decoder::ReadBytes(void* out, sf_count_t count, void* self) {
  Decoder* decoder = static_cast<Decoder*>(self);
  int64_t available = std::min<int64_t>(count, decoder->size_ - decoder->position_);
  if (available <= 0) return 0;
  memcpy(out, decoder->bytes_ + decoder->position_, available);
  decoder->position_ += available;
  return available;
}

sf_count_t Decoder::Tell(void* self) { return static_cast<Decoder*>(self)->position_; }
