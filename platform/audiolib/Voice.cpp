/*
 * Mixes one voice into a stereo buffer by stepping a fractional position through the source's
 * frames. Render asks View for a window of frames at the position, RenderSpan interpolates until
 * the window or the request runs out, and the loop repeats until the buffer is full or the voice
 * stops. A sample's window is its whole Pcm, a stream's is a sliding buffer refilled from the
 * decoder. Between rewinds the position moves only forward, which lets View discard the frames
 * before it.
 */
#include "platform/audiolib/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
const int64_t kStreamChunk = 4096;
}

Voice::Voice(std::shared_ptr<const Pcm> pcm, const BASS_SAMPLE& defaults)
    : pcm_(std::move(pcm)), flags_(defaults.flags) {
  freq_ = static_cast<int>(defaults.freq);
  volume_ = static_cast<int>(defaults.volume);
  pan_ = defaults.pan;
  pending3D_.mode = static_cast<int>(defaults.mode3d);
  pending3D_.minDistance = defaults.mindist;
  pending3D_.maxDistance = defaults.maxdist;
  pending3D_.insideAngle = static_cast<int>(defaults.iangle);
  pending3D_.outsideAngle = static_cast<int>(defaults.oangle);
  pending3D_.outsideVolume = static_cast<int>(defaults.outvol);
  // Both copies start equal, so the defaults count at once; later edits to the pending copy wait
  // for Apply3D.
  applied3D_ = pending3D_;
}

Voice::Voice(std::unique_ptr<Decoder> decoder, std::vector<unsigned char> bytes, DWORD flags)
    : decoder_(std::move(decoder)), bytes_(std::move(bytes)), flags_(flags) {}

void Voice::Play(bool restart) {
  // Stop leaves the position alone, so playing a stopped voice without restart goes on from there
  // unless it had reached the end.
  if (restart || state_ == BASS_ACTIVE_STOPPED) {
    // A voice that ran to its end starts again rather than ending at once.
    int64_t index = static_cast<int64_t>(position_);
    // On a stream this may decode, as only a read shows whether another frame exists.
    Span span = View(index, 1);
    bool atEnd = index >= span.first + span.count;
    if (restart || atEnd) Rewind();
  }
  state_ = BASS_ACTIVE_PLAYING;
}

bool Voice::Pause() {
  if (state_ != BASS_ACTIVE_PLAYING) return false;
  state_ = BASS_ACTIVE_PAUSED;
  return true;
}

void Voice::SetLoop(bool loop) { flags_ = loop ? flags_ | BASS_SAMPLE_LOOP : flags_ & ~BASS_SAMPLE_LOOP; }

void Voice::SetAttributes(int freq, int volume, int pan) {
  // Zero or a negative rate other than -1 selects the source's own rate, while 50 is raised to
  // 100.
  if (freq != -1) freq_ = freq <= 0 ? 0 : std::clamp(freq, 100, 100000);
  if (volume != -1) volume_ = std::clamp(volume, 0, 100);
  if (pan != -1) pan_ = std::clamp(pan, -100, 100);
}

int Voice::Render(float* out, int frames, int outputRate, float gain, const Listener& listener) {
  float left = 0, right = 0;
  Gains(gain, listener, left, right);
  // Source frames per output frame: a 22050 Hz sound on a 44100 Hz output steps by 0.5.
  double step = static_cast<double>(freq_ > 0 ? freq_ : SourceRate()) / outputRate;
  int ends = 0;
  int done = 0;
  bool producedSinceStart = true;
  while (done < frames && state_ == BASS_ACTIVE_PLAYING) {
    int64_t index = static_cast<int64_t>(position_);
    // The extra 2 covers the current frame and its right neighbour, so each turn can make a frame
    // unless the sound has ended; 512 frames at step 0.5 ask for 258.
    Span span = View(index, static_cast<int64_t>((frames - done) * step) + 2);
    if (index >= span.first + span.count) {
      ++ends;
      // A loop over no sound at all would never produce a frame.
      if (!(flags_ & BASS_SAMPLE_LOOP) || !producedSinceStart) {
        state_ = BASS_ACTIVE_STOPPED;
        break;
      }
      Rewind();
      producedSinceStart = false;
      continue;
    }
    int64_t made = RenderSpan(span, out + 2 * done, frames - done, step, left, right);
    if (made > 0) producedSinceStart = true;
    done += static_cast<int>(made);
  }
  return ends;
}

int64_t Voice::RenderSpan(const Span& span, float* out, int frames, double step, float left, float right) {
  const int channels = SourceChannels();
  const bool mono = channels == 1 || Is3D();
  const int64_t end = span.first + span.count;
  int64_t made = 0;
  while (made < frames) {
    int64_t index = static_cast<int64_t>(position_);
    // At the edge of a decoded chunk the last frame waits until its neighbour is loaded; at the
    // real end it is blended with itself.
    if (index >= end || (index + 1 >= end && !span.last)) break;
    const float* a = span.data + (index - span.first) * channels;
    const float* b = index + 1 < end ? a + channels : a;
    float t = static_cast<float>(position_ - index);
    float l = a[0] + (b[0] - a[0]) * t;
    float r = channels > 1 ? a[1] + (b[1] - a[1]) * t : l;
    // A 3D source is folded to mono so that its position alone decides the balance.
    if (mono) l = r = channels > 1 ? 0.5f * (l + r) : l;
    out[2 * made] += l * left;
    out[2 * made + 1] += r * right;
    position_ += step;
    ++made;
  }
  return made;
}

void Voice::Gains(float gain, const Listener& listener, float& left, float& right) const {
  left = right = gain * volume_ / 100.0f;
  // Pan counts for a 3D voice only when its mode is off.
  if (Is3D() && applied3D_.mode != BASS_3DMODE_OFF) {
    applied3D_.ApplyGains(listener, left, right);
    return;
  }
  if (pan_ > 0) left *= (100 - pan_) / 100.0f;
  if (pan_ < 0) right *= (100 + pan_) / 100.0f;
}

// For a stream, the returned pointer holds only until the next View, which may shift or reallocate
// the buffer.
Voice::Span Voice::View(int64_t index, int64_t wanted) {
  if (!decoder_) return {pcm_->data.data(), 0, pcm_->Frames(), true};
  const int channels = decoder_->Channels();
  if (index + wanted > bufferFirst_ + bufferCount_ && !decoderDone_) {
    // With frames 0 to 4095 held, index 4000 and 258 wanted, 4000 frames are dropped, 96 move to
    // the front and up to 4096 are read behind them.
    int64_t drop = std::clamp<int64_t>(index - bufferFirst_, 0, bufferCount_);
    if (drop > 0) {
      std::memmove(buffer_.data(), buffer_.data() + drop * channels,
                   (bufferCount_ - drop) * channels * sizeof(float));
    }
    bufferFirst_ += drop;
    bufferCount_ -= drop;
    int64_t asked = std::max(wanted, kStreamChunk);
    buffer_.resize((bufferCount_ + asked) * channels);
    int64_t got = decoder_->Read(buffer_.data() + bufferCount_ * channels, asked);
    bufferCount_ += got;
    // A short read is taken as the end of the stream, and nothing more is read until Rewind.
    decoderDone_ = got < asked;
  }
  return {buffer_.data(), bufferFirst_, bufferCount_, decoderDone_};
}

void Voice::Rewind() {
  position_ = 0;
  if (!decoder_) return;
  // The decoder and the window must go back together, or frames from mid-stream would be numbered
  // from 0.
  decoder_->Rewind();
  bufferFirst_ = 0;
  bufferCount_ = 0;
  decoderDone_ = false;
}
