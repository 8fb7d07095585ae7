// Sample playback; a sample sounds on one channel at a time, its last one.
#include "engine/audio/SoundManager.h"

// Gate for the sample calls: null when audio is not ready, for an index out of range (-1 included)
// and for a slot whose load failed. The pointer leads into the samples vector, so it must not be
// kept across a load, which may move the slots.
SampleSlot* SoundManager::UsableSample(int index) {
  if (!ready || index < 0 || index >= GetSampleCount()) return nullptr;
  SampleSlot& slot = samples[index];
  return slot.valid ? &slot : nullptr;
}

bool SoundManager::SampleChannelActive(const SampleSlot& slot) const {
  return bass.ChannelIsActive(slot.channel) != BASS_ACTIVE_STOPPED;
}

void SoundManager::PlaySample(int index, bool loop) {
  SampleSlot* slot = UsableSample(index);
  // Never restarted while it still sounds (playing, stalled or paused).
  if (!slot || SampleChannelActive(*slot)) return;
  // The stop, pause, resume, attribute and 3D calls below act on this stored channel, so they
  // reach the latest play only.
  slot->channel = bass.SampleGetChannel(slot->sample, 0);
  bass.ChannelPlay(slot->channel, 1);
  bass.ChannelSetFlags(slot->channel, loop ? BASS_SAMPLE_LOOP : 0);
}

void SoundManager::StopSample(int index) {
  SampleSlot* slot = UsableSample(index);
  if (slot && SampleChannelActive(*slot)) bass.ChannelStop(slot->channel);
}

void SoundManager::PauseSample(int index) {
  SampleSlot* slot = UsableSample(index);
  if (slot && SampleChannelActive(*slot)) bass.ChannelPause(slot->channel);
}

void SoundManager::ResumeSample(int index) {
  SampleSlot* slot = UsableSample(index);
  // A paused channel counts as active and passes the test; the 0 continues from where it paused,
  // while PlaySample's 1 starts over.
  if (slot && SampleChannelActive(*slot)) bass.ChannelPlay(slot->channel, 0);
}

// The current settings are read first so that a rejected value leaves the old one in place: volume
// 150, frequency 22050 and pan -1 change only the frequency.
void SoundManager::SetSampleInfo(int index, int frequency, int volume, int pan) {
  SampleSlot* slot = UsableSample(index);
  if (!slot) return;
  BASS_SAMPLE info;
  if (!bass.SampleGetInfo(slot->sample, &info)) return;
  if (volume != -1 && volume >= 0 && volume <= 100) info.volume = static_cast<DWORD>(volume);
  if (frequency != -1 && frequency >= 100 && frequency <= 100000) info.freq = static_cast<DWORD>(frequency);
  // -1 means "keep", so a pan of -1 cannot be set.
  if ((pan >= 0 && pan <= 100) || (pan >= -100 && pan <= -2)) info.pan = pan;
  bass.SampleSetInfo(slot->sample, &info);
}

// Acts on the channel of the last play, not on the sample's own settings, and passes the values on
// without the range checks of SetSampleInfo.
void SoundManager::SetSampleAttributes(int index, int frequency, int volume, int pan) {
  SampleSlot* slot = UsableSample(index);
  if (slot) bass.ChannelSetAttributes(slot->channel, frequency, volume, pan);
}

void SoundManager::SetSample3DAttributes(int index, float minDistance, float maxDistance, int insideAngle,
                                         int outsideAngle, int outsideVolume) {
  SampleSlot* slot = UsableSample(index);
  if (!slot) return;
  bass.ChannelSet3DAttributes(slot->channel, BASS_3DMODE_NORMAL, minDistance, maxDistance, insideAngle,
                              outsideAngle, outsideVolume);
  // The library holds 3D changes back until Apply3D is called.
  bass.Apply3D();
}

void SoundManager::SetSample3DPosition(int index, const BASS_3DVECTOR& position,
                                       const BASS_3DVECTOR& velocity) {
  SampleSlot* slot = UsableSample(index);
  if (!slot) return;
  slot->position = position;
  slot->velocity = velocity;
  bass.ChannelSet3DPosition(slot->channel, &slot->position, nullptr, &slot->velocity);
  bass.Apply3D();
}

// With the caller's index set to -1, later calls that use it stop at UsableSample. An index that
// is not usable is left as it was.
void SoundManager::FreeSample(int* index) {
  SampleSlot* slot = UsableSample(*index);
  if (!slot) return;
  bass.SampleFree(slot->sample);
  *index = -1;
}
