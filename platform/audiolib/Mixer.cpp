/*
 * Keeps loaded samples and voices behind integer handles and mixes the playing voices into stereo
 * blocks when the output asks. SampleLoad decodes a sample whole, and SampleGetChannel then makes
 * a voice for each playback; a stream is itself one voice that holds its decoder. One recursive
 * mutex guards the maps and settings against the audio thread, but the output is paused, resumed
 * and closed with it released, because the fill takes it too. Init comes first, and changes to 3D
 * settings wait for Apply3D.
 */
#include "platform/audiolib/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Each thread has its own code, so a sync callback that fails on the audio thread does not
// overwrite what the main thread is about to read.
thread_local DWORD lastError = BASS_OK;
// True on a thread while it mixes, sync callbacks included; Free refuses to run there.
thread_local bool insideMix = false;

const DWORD kSampleFlags = BASS_SAMPLE_MONO | BASS_SAMPLE_LOOP | BASS_SAMPLE_3D;
// The top eight bits of a sync type are ignored, so an end sync with an extra flag up there is
// still accepted.
const DWORD kSyncTypeMask = 0x00FFFFFF;

bool Fail(DWORD code) {
  lastError = code;
  return false;
}

// For calls whose failure value is not false: 0 for a handle, -1 for a volume, null for a lookup.
template <typename T>
T FailWith(DWORD code, T value) {
  lastError = code;
  return value;
}

bool Succeed() {
  lastError = BASS_OK;
  return true;
}

// One or two channels; a single one when the sample is positional or asked
// to be mono.
std::shared_ptr<Pcm> DecodeAll(Decoder& decoder, bool mono) {
  const int channels = decoder.Channels();
  std::vector<float> decoded;
  // Decoding goes on in chunks of 4096 frames until Read gives none, so the frame count in the
  // header plays no part.
  std::vector<float> chunk(4096 * channels);
  int64_t got;
  while ((got = decoder.Read(chunk.data(), 4096)) > 0) {
    decoded.insert(decoded.end(), chunk.begin(), chunk.begin() + got * channels);
  }
  auto pcm = std::make_shared<Pcm>();
  pcm->rate = decoder.Rate();
  pcm->channels = mono || channels == 1 ? 1 : 2;
  // 88200 decoded floats at 2 channels are 44100 frames, which fill 88200 values in stereo or
  // 44100 in mono. A sound without frames gives empty data.
  const int64_t frames = static_cast<int64_t>(decoded.size()) / channels;
  pcm->data.resize(frames * pcm->channels);
  for (int64_t i = 0; i < frames; ++i) {
    const float* in = &decoded[i * channels];
    if (pcm->channels == 2) {
      pcm->data[2 * i] = in[0];
      pcm->data[2 * i + 1] = in[1];
    } else {
      // Averaging keeps the result within -1..1: 0.8 and 0.6 give 0.7, where a sum would give 1.4.
      // Channels past the second are left out, as they are in stereo.
      pcm->data[i] = channels > 1 ? 0.5f * (in[0] + in[1]) : in[0];
    }
  }
  return pcm;
}

}  // namespace

void SetAudioError(DWORD code) { lastError = code; }
DWORD AudioError() { return lastError; }

Mixer& Mixer::Get() {
  static Mixer mixer;
  return mixer;
}

Mixer::~Mixer() {
  // The output's thread calls into this object, so it has to end before the members it reads are
  // destroyed.
  if (output_) output_->Close();
}

// ---- Device and global settings ----------------------------------------------

bool Mixer::Init(int device, DWORD freq, DWORD flags) {
  // Set for a real device only, and used once the lock is released: SDL holds its device lock
  // during a fill, and the fill waits for mutex_, so unpausing under mutex_ could leave both
  // threads waiting. The silent output stays paused until Start, which lets a test pull every
  // frame itself through AudioLibMix.
  AudioOutput* started = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (initialised_) return Fail(BASS_ERROR_ALREADY);
    // Device 0 is the silent output; -1 and 1 both open the default device.
    if (device < -1 || device > 1) return Fail(BASS_ERROR_DEVICE);
    if (freq < 8000 || freq > 192000) return Fail(BASS_ERROR_ILLPARAM);
    rate_ = static_cast<int>(freq);
    auto output = std::make_unique<AudioOutput>();
    if (device == 0) {
      output->OpenSilent(rate_, &Mixer::Fill);
    } else {
      // initialised_ is still false here, so Init can be tried again after a failure.
      if (!output->Open(rate_, &Mixer::Fill)) return Fail(BASS_ERROR_DRIVER);
      started = output.get();
    }
    output_ = std::move(output);
    initFlags_ = flags;
    // The listener starts afresh with each Init, while the volumes carry over from before.
    listener_ = pendingListener_ = Listener();
    initialised_ = true;
  }
  if (started) started->SetPaused(false);
  return Succeed();
}

bool Mixer::Start() {
  AudioOutput* output;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!initialised_) return Fail(BASS_ERROR_INIT);
    output = output_.get();
  }
  if (output) output->SetPaused(false);
  return Succeed();
}

// Only the pulling stops: the voices keep their state and place, and Start carries on from there.
bool Mixer::Stop() {
  AudioOutput* output;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!initialised_) return Fail(BASS_ERROR_INIT);
    output = output_.get();
  }
  if (output) output->SetPaused(true);
  return Succeed();
}

bool Mixer::Free() {
  std::unique_ptr<AudioOutput> output;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Closing the device from its own thread would wait for itself.
    if (insideMix) return Fail(BASS_ERROR_ILLPARAM);
    if (!initialised_) return Fail(BASS_ERROR_INIT);
    // A fill that was waiting for the lock now finds initialised_ false and returns silence.
    // Closing waits for such a fill, so it has to come after the lock is released, or neither
    // could go on.
    initialised_ = false;
    output = std::move(output_);
    voices_.clear();
    samples_.clear();
  }
  if (output) output->Close();
  return Succeed();
}

DWORD Mixer::GetVolume() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!initialised_) return FailWith<DWORD>(BASS_ERROR_INIT, static_cast<DWORD>(-1));
  Succeed();
  return outputVolume_;
}

bool Mixer::SetVolume(DWORD volume) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!initialised_) return Fail(BASS_ERROR_INIT);
  if (volume > 100) return Fail(BASS_ERROR_ILLPARAM);
  outputVolume_ = volume;
  return Succeed();
}

DWORD Mixer::SetConfig(DWORD option, DWORD value) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Needs no Init, so these volumes can be set beforehand. A value of 150 is kept and returned as
  // 100, whereas SetVolume refuses it.
  DWORD* setting = option == BASS_CONFIG_GVOL_SAMPLE   ? &sampleVolume_
                   : option == BASS_CONFIG_GVOL_STREAM ? &streamVolume_
                                                       : nullptr;
  if (!setting) return FailWith<DWORD>(BASS_ERROR_ILLTYPE, static_cast<DWORD>(-1));
  *setting = std::min<DWORD>(value, 100);
  Succeed();
  return *setting;
}

bool Mixer::Set3DFactors(float distance, float rolloff, float doppler) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!initialised_) return Fail(BASS_ERROR_INIT);
  if (!(initFlags_ & BASS_DEVICE_3D)) return Fail(BASS_ERROR_NO3D);
  // A value outside the range leaves its factor alone, so a caller can pass -1 to skip one. Zero
  // is accepted for rolloff and doppler but not for distance, and NaN fails each test and is
  // skipped too.
  if (distance > 0) pendingListener_.distanceFactor = distance;
  if (rolloff >= 0) pendingListener_.rolloff = std::min(rolloff, 10.0f);
  if (doppler >= 0) pendingListener_.doppler = std::min(doppler, 10.0f);
  return Succeed();
}

bool Mixer::Set3DPosition(const BASS_3DVECTOR* position, const BASS_3DVECTOR* velocity,
                          const BASS_3DVECTOR* front, const BASS_3DVECTOR* top) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!initialised_) return Fail(BASS_ERROR_INIT);
  if (!(initFlags_ & BASS_DEVICE_3D)) return Fail(BASS_ERROR_NO3D);
  // A null vector keeps the pending value, and Mix does not see any of these until Apply3D copies
  // them.
  if (position) pendingListener_.position = *position;
  if (velocity) pendingListener_.velocity = *velocity;
  if (front) pendingListener_.front = *front;
  if (top) pendingListener_.top = *top;
  return Succeed();
}

void Mixer::Apply3D() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!initialised_) {
    Fail(BASS_ERROR_INIT);
    return;
  }
  // Listener and voices are updated under one hold of the lock, so no block is mixed between the
  // two.
  listener_ = pendingListener_;
  for (auto& entry : voices_) entry.second->Apply3D();
  Succeed();
}

// ---- Samples and streams --------------------------------------------------------

bool Mixer::ReadSource(bool memory, const void* file, QWORD offset, QWORD length,
                       std::vector<unsigned char>& owned, const unsigned char*& bytes, int64_t& size) {
  if (!file) return Fail(BASS_ERROR_FILEOPEN);
  if (memory) {
    // A bare pointer does not tell where the data ends, so the length is required. The bytes are
    // used in place and owned stays empty.
    if (length == 0) return Fail(BASS_ERROR_ILLPARAM);
    bytes = static_cast<const unsigned char*>(file) + offset;
    size = static_cast<int64_t>(length);
    return true;
  }
  FILE* in = fopen(static_cast<const char*>(file), "rb");
  if (!in) return Fail(BASS_ERROR_FILEOPEN);
  unsigned char chunk[65536];
  size_t got;
  while ((got = fread(chunk, 1, sizeof chunk, in)) > 0) owned.insert(owned.end(), chunk, chunk + got);
  fclose(in);
  if (offset > owned.size()) return Fail(BASS_ERROR_FILEFORM);
  // This points into owned, which must therefore live, without growing, for as long as the bytes
  // are read.
  bytes = owned.data() + offset;
  size = static_cast<int64_t>(owned.size() - offset);
  // A 1000-byte file with offset 200 and length 900 gives 800 bytes; length 0 takes all that
  // follows the offset.
  if (length > 0) size = std::min<int64_t>(size, static_cast<int64_t>(length));
  return true;
}

HSAMPLE Mixer::SampleLoad(bool memory, const void* file, DWORD offset, DWORD length, DWORD max, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!initialised_) return FailWith<HSAMPLE>(BASS_ERROR_INIT, 0);
  if (max < 1 || max > 65535) return FailWith<HSAMPLE>(BASS_ERROR_ILLPARAM, 0);
  if ((flags & BASS_SAMPLE_3D) && !(initFlags_ & BASS_DEVICE_3D))
    return FailWith<HSAMPLE>(BASS_ERROR_NO3D, 0);
  std::vector<unsigned char> owned;
  const unsigned char* bytes = nullptr;
  int64_t size = 0;
  if (!ReadSource(memory, file, offset, length, owned, bytes, size)) return 0;
  Decoder decoder;
  if (!decoder.Open(bytes, size)) return FailWith<HSAMPLE>(BASS_ERROR_FILEFORM, 0);
  SampleRecord record;
  // Everything is decoded before the call returns, so neither the caller's memory nor owned is
  // needed afterwards.
  record.pcm = DecodeAll(decoder, (flags & (BASS_SAMPLE_3D | BASS_SAMPLE_MONO)) != 0);
  BASS_SAMPLE& info = record.info;
  info = BASS_SAMPLE{};
  info.freq = static_cast<DWORD>(record.pcm->rate);
  info.volume = 100;
  info.flags = flags & kSampleFlags;
  // Counted in bytes as 16-bit samples, although the data is float: one second of stereo at 44100
  // has 88200 values and reports 176400.
  info.length = static_cast<DWORD>(record.pcm->data.size() * 2);
  info.max = max;
  info.chans = static_cast<DWORD>(record.pcm->channels);
  info.mode3d = BASS_3DMODE_NORMAL;
  info.mindist = 1;
  info.maxdist = 1e9f;
  info.iangle = info.oangle = 360;
  info.outvol = 100;
  HSAMPLE handle = NewHandle();
  samples_[handle] = std::move(record);
  Succeed();
  return handle;
}

bool Mixer::SampleFree(HSAMPLE sample) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  SampleRecord* record = FindSample(sample);
  if (!record) return false;
  // The voices go first, while the record that lists them still exists.
  for (HCHANNEL channel : record->channels) voices_.erase(channel);
  samples_.erase(sample);
  return Succeed();
}

bool Mixer::SampleGetInfo(HSAMPLE sample, BASS_SAMPLE* info) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  SampleRecord* record = FindSample(sample);
  if (!record) return false;
  if (!info) return Fail(BASS_ERROR_ILLPARAM);
  *info = record->info;
  return Succeed();
}

bool Mixer::SampleSetInfo(HSAMPLE sample, const BASS_SAMPLE* info) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  SampleRecord* record = FindSample(sample);
  if (!record) return false;
  if (!info) return Fail(BASS_ERROR_ILLPARAM);
  BASS_SAMPLE& kept = record->info;
  // Length, max and chans keep their loaded values. Other numbers are brought into range, so a
  // freq of 50 becomes 100 and a pan of -150 becomes -100, while an unknown mode3d leaves the old
  // one.
  kept.freq = std::clamp<DWORD>(info->freq, 100, 100000);
  kept.volume = std::min<DWORD>(info->volume, 100);
  kept.pan = std::clamp(info->pan, -100, 100);
  // Looping is the one flag that can change, since mono and 3D already shaped the decoded data.
  kept.flags = (kept.flags & ~BASS_SAMPLE_LOOP) | (info->flags & BASS_SAMPLE_LOOP);
  kept.mode3d = info->mode3d <= BASS_3DMODE_OFF ? info->mode3d : kept.mode3d;
  kept.mindist = info->mindist;
  kept.maxdist = info->maxdist;
  kept.iangle = std::min<DWORD>(info->iangle, 360);
  kept.oangle = std::min<DWORD>(info->oangle, 360);
  kept.outvol = std::min<DWORD>(info->outvol, 100);
  return Succeed();
}

HCHANNEL Mixer::SampleGetChannel(HSAMPLE sample, bool onlyNew) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  SampleRecord* record = FindSample(sample);
  if (!record) return 0;
  // Ended playbacks must not count against max: with max 2, one channel stopped and one playing,
  // the new one fits without cutting anything off.
  DropStoppedChannels(*record);
  if (record->channels.size() >= record->info.max) {
    if (onlyNew) return FailWith<HCHANNEL>(BASS_ERROR_NOCHAN, 0);
    // The playback that has run longest makes room.
    voices_.erase(record->channels.front());
    record->channels.erase(record->channels.begin());
  }
  HCHANNEL handle = NewHandle();
  voices_[handle] = std::make_unique<Voice>(record->pcm, record->info);
  // Added at the end, which keeps the oldest channel at the front for the step above.
  record->channels.push_back(handle);
  Succeed();
  return handle;
}

bool Mixer::SampleStop(HSAMPLE sample) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  SampleRecord* record = FindSample(sample);
  if (!record) return false;
  // Indexing relies on each listed channel having a voice; the two are removed together wherever a
  // sample's voice is erased.
  for (HCHANNEL channel : record->channels) voices_[channel]->Stop();
  return Succeed();
}

HSTREAM Mixer::StreamCreate(bool memory, const void* file, QWORD offset, QWORD length, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!initialised_) return FailWith<HSTREAM>(BASS_ERROR_INIT, 0);
  if ((flags & BASS_SAMPLE_3D) && !(initFlags_ & BASS_DEVICE_3D))
    return FailWith<HSTREAM>(BASS_ERROR_NO3D, 0);
  std::vector<unsigned char> owned;
  const unsigned char* bytes = nullptr;
  int64_t size = 0;
  if (!ReadSource(memory, file, offset, length, owned, bytes, size)) return 0;
  // The decoder keeps pointing at the bytes: the caller's memory, or the
  // file's bytes, which move into the voice without being copied.
  auto decoder = std::make_unique<Decoder>();
  if (!decoder->Open(bytes, size)) return FailWith<HSTREAM>(BASS_ERROR_FILEFORM, 0);
  HSTREAM handle = NewHandle();
  voices_[handle] = std::make_unique<Voice>(std::move(decoder), std::move(owned), flags & kSampleFlags);
  Succeed();
  return handle;
}

bool Mixer::StreamFree(HSTREAM stream) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(stream);
  if (!voice) return false;
  // Sample channels live in the same map, and erasing one here would leave its handle in the
  // sample's list.
  if (!voice->IsStream()) return Fail(BASS_ERROR_HANDLE);
  voices_.erase(stream);
  return Succeed();
}

// ---- Channels ---------------------------------------------------------------------

DWORD Mixer::ChannelIsActive(DWORD handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  // An unknown handle counts as stopped, but the code FindVoice set remains, which tells it from a
  // sound that has ended.
  if (!voice) return BASS_ACTIVE_STOPPED;
  Succeed();
  return voice->State();
}

bool Mixer::ChannelPlay(DWORD handle, bool restart) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  if (!voice) return false;
  voice->Play(restart);
  return Succeed();
}

bool Mixer::ChannelPause(DWORD handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  if (!voice) return false;
  return voice->Pause() ? Succeed() : Fail(BASS_ERROR_NOPLAY);
}

bool Mixer::ChannelStop(DWORD handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  if (!voice) return false;
  voice->Stop();
  return Succeed();
}

bool Mixer::ChannelSetFlags(DWORD handle, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  if (!voice) return false;
  voice->SetLoop((flags & BASS_SAMPLE_LOOP) != 0);
  return Succeed();
}

bool Mixer::ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  if (!voice) return false;
  voice->SetAttributes(freq, volume, pan);
  return Succeed();
}

bool Mixer::ChannelSet3DAttributes(DWORD handle, int mode, float minDistance, float maxDistance,
                                   int insideAngle, int outsideAngle, int outsideVolume) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  if (!voice) return false;
  if (!voice->Is3D()) return Fail(BASS_ERROR_NO3D);
  Spatial& spatial = voice->Pending3D();
  // Distances of zero or less, -1 for an angle or the volume, and an unknown mode keep the present
  // setting. Other values are clamped, so an angle of 400 becomes 360.
  if (mode >= BASS_3DMODE_NORMAL && mode <= BASS_3DMODE_OFF) spatial.mode = mode;
  if (minDistance > 0) spatial.minDistance = minDistance;
  if (maxDistance > 0) spatial.maxDistance = maxDistance;
  if (insideAngle != -1) spatial.insideAngle = std::clamp(insideAngle, 0, 360);
  if (outsideAngle != -1) spatial.outsideAngle = std::clamp(outsideAngle, 0, 360);
  if (outsideVolume != -1) spatial.outsideVolume = std::clamp(outsideVolume, 0, 100);
  return Succeed();
}

bool Mixer::ChannelSet3DPosition(DWORD handle, const BASS_3DVECTOR* position,
                                 const BASS_3DVECTOR* orientation, const BASS_3DVECTOR* velocity) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  if (!voice) return false;
  if (!voice->Is3D()) return Fail(BASS_ERROR_NO3D);
  Spatial& spatial = voice->Pending3D();
  if (position) spatial.position = *position;
  if (orientation) spatial.orientation = *orientation;
  if (velocity) spatial.velocity = *velocity;
  return Succeed();
}

HSYNC Mixer::ChannelSetSync(DWORD handle, DWORD type, SYNCPROC* proc, void* user) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Voice* voice = FindVoice(handle);
  if (!voice) return 0;
  if ((type & kSyncTypeMask) != BASS_SYNC_END) return FailWith<HSYNC>(BASS_ERROR_ILLTYPE, 0);
  if (!proc) return FailWith<HSYNC>(BASS_ERROR_ILLPARAM, 0);
  HSYNC sync = NewHandle();
  voice->Syncs().push_back({sync, proc, user});
  Succeed();
  return sync;
}

// ---- Mixing -------------------------------------------------------------------------

void Mixer::Fill(float* out, int frames) { Get().Mix(out, frames); }

void Mixer::Mix(float* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // Cleared before the check below, so the device gets silence rather than old memory when the
  // mixer is not initialised.
  std::fill(out, out + 2 * frames, 0.0f);
  if (!initialised_) return;
  insideMix = true;
  const float master = outputVolume_ / 100.0f;
  // With the output at 80 and samples at 50, a sample is scaled by 0.8 * 50 / 100 = 0.4.
  const float sampleGain = master * sampleVolume_ / 100.0f;
  const float streamGain = master * streamVolume_ / 100.0f;
  // Collected now and run after the loop, because a callback may add or free voices, which would
  // upset the walk over voices_. Handles are kept rather than pointers for the same reason.
  std::vector<DueSync> due;
  for (auto& entry : voices_) {
    Voice& voice = *entry.second;
    if (voice.State() != BASS_ACTIVE_PLAYING) continue;
    int ends = voice.Render(out, frames, rate_, voice.IsStream() ? streamGain : sampleGain, listener_);
    if (ends > 0 && !voice.Syncs().empty()) due.push_back({entry.first, ends});
  }
  // NaN (from a position that is not finite) goes out as silence.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::isnan(out[i]) ? 0.0f : std::clamp(out[i], -1.0f, 1.0f);
  // Under the lock, so a free on the main thread waits until the callbacks
  // are done; the lock is recursive, so the callbacks may call back in.
  RunSyncs(due);
  insideMix = false;
}

void Mixer::RunSyncs(const std::vector<DueSync>& due) {
  for (const DueSync& entry : due) {
    // A sound can end more than once in a block, and its syncs run for each end: a count of 3 with
    // two syncs makes six calls.
    for (int i = 0; i < entry.count; ++i) {
      Voice* voice = FindVoice(entry.voice);
      if (!voice) break;
      // Copied because a callback may add a sync to this voice or free it, and either could
      // invalidate the list being walked.
      std::vector<Sync> syncs = voice->Syncs();
      for (const Sync& sync : syncs) {
        // An earlier callback may have freed the voice.
        if (!FindVoice(entry.voice)) break;
        sync.proc(sync.handle, entry.voice, 0, sync.user);
      }
    }
  }
  // Clears whatever code the callbacks or a failed lookup left on this thread.
  lastError = BASS_OK;
}

// ---- Lookups --------------------------------------------------------------------------

Voice* Mixer::FindVoice(DWORD handle) {
  // The caller holds mutex_, and the pointer is good only until the voice is erased. The error
  // code is already set when this returns null, so callers just return.
  if (!initialised_) return FailWith<Voice*>(BASS_ERROR_INIT, nullptr);
  auto found = voices_.find(handle);
  if (found == voices_.end()) return FailWith<Voice*>(BASS_ERROR_HANDLE, nullptr);
  return found->second.get();
}

Mixer::SampleRecord* Mixer::FindSample(HSAMPLE sample) {
  if (!initialised_) return FailWith<SampleRecord*>(BASS_ERROR_INIT, nullptr);
  auto found = samples_.find(sample);
  if (found == samples_.end()) return FailWith<SampleRecord*>(BASS_ERROR_HANDLE, nullptr);
  return &found->second;
}

void Mixer::DropStoppedChannels(SampleRecord& record) {
  // remove_if tests each channel once, so the test can also erase the voice; its handle leaves the
  // list in the same pass, which keeps the two in step.
  auto stopped = [this](HCHANNEL channel) {
    if (voices_[channel]->State() != BASS_ACTIVE_STOPPED) return false;
    voices_.erase(channel);
    return true;
  };
  record.channels.erase(std::remove_if(record.channels.begin(), record.channels.end(), stopped),
                        record.channels.end());
}
