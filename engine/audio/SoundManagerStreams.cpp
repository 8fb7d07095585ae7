// Stream playback. These run on the main thread and, from a sync callback, on
// the library's mixer thread: the list is read under its lock, and the
// library (which locks itself) is called after the lock is released.
#include "engine/audio/SoundManager.h"

HSTREAM SoundManager::StreamHandle(int index) const {
  if (!ready) return 0;
  std::lock_guard<std::mutex> lock(streamListMutex);
  if (index < 0 || index >= static_cast<int>(streams.size()) || !streams[index].valid) return 0;
  return streams[index].stream;
}

void SoundManager::PlayStream(int index, bool loop) {
  HSTREAM stream = StreamHandle(index);
  if (!stream) return;
  bass.ChannelPlay(stream, 1);
  bass.ChannelSetFlags(stream, loop ? BASS_SAMPLE_LOOP : 0);
}

void SoundManager::PlayStreamWithAttributes(int index, bool loop, int frequency, int volume, int pan) {
  HSTREAM stream = StreamHandle(index);
  if (!stream) return;
  bass.ChannelSetAttributes(stream, frequency, volume, pan);
  PlayStream(index, loop);
}

void SoundManager::StopStream(int index) {
  if (HSTREAM stream = StreamHandle(index)) bass.ChannelStop(stream);
}

void SoundManager::PauseStream(int index) {
  if (HSTREAM stream = StreamHandle(index)) bass.ChannelPause(stream);
}

void SoundManager::ResumeStream(int index) {
  if (HSTREAM stream = StreamHandle(index)) bass.ChannelPlay(stream, 0);
}

void SoundManager::SetStreamAttributes(int index, int frequency, int volume, int pan) {
  if (HSTREAM stream = StreamHandle(index)) bass.ChannelSetAttributes(stream, frequency, volume, pan);
}

void SoundManager::ApplyStreamAttributes(int index, int frequency, int volume, int pan) {
  SetStreamAttributes(index, frequency, volume, pan);
}

void SoundManager::SetStreamSync(int index, DWORD type, SYNCPROC* callback, void* user) {
  if (HSTREAM stream = StreamHandle(index)) bass.ChannelSetSync(stream, type, 0, callback, user);
}

void SoundManager::FreeStream(int* index) {
  HSTREAM stream = StreamHandle(*index);
  if (!stream) return;
  bass.StreamFree(stream);
  *index = -1;
}
