// The one owner of audio. The audio library travels inside the executable as
// resource "BASS" 471; it is written to a file in memory (no name on disk),
// loaded and called through the entry points resolved by name. Samples and
// streams live in slot lists that never shrink; an index is the slot's place,
// -1 means none. Sounds come from the archive when the packed flag is set.
// Without an output device they play on the library's no-sound device,
// unheard.
//
// Threads: everything runs on the main thread except a stream's sync
// callback, which runs on the library's mixer thread and may call the stream
// operations; the stream list is guarded for that, and no lock of ours is
// held while the library is called.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/BassFunctions.h"
#include "engine/audio/SampleSlot.h"
#include "engine/audio/StreamSlot.h"

class SoundManager {
 public:
  static const int kResourceId = 471;

  SoundManager() = default;

  // ---- Set-up and volumes ----
  bool LoadBassLibrary();
  void UnloadBassLibrary();
  void Init(HWND window);
  bool IsReady() const { return ready; }
  bool Has3D() const { return has3D; }
  void SetPacked(bool isPacked) { packed = isPacked; }
  // Percent of the output volume found at initialisation.
  void SetMasterVolume(int percent);
  void SetStreamVolume(int volume);
  void SetSampleVolume(int volume);
  void SetListener(const BASS_3DVECTOR& position, const BASS_3DVECTOR& front, const BASS_3DVECTOR& top);

  // ---- Loading (the index through *index, -1 when not ready or not found) ----
  void LoadSample(const char* name, DWORD flags, int* index);
  void LoadSampleFromMemory(const void* bytes, DWORD size, DWORD flags, int* index);
  void LoadStream(const char* name, DWORD flags, int* index);
  void LoadStreamFromMemory(const void* bytes, DWORD size, DWORD flags, int* index);

  // ---- Samples ----
  void PlaySample(int index, bool loop);
  void StopSample(int index);
  void PauseSample(int index);
  void ResumeSample(int index);
  // -1 keeps a default; so do values out of range.
  void SetSampleInfo(int index, int frequency, int volume, int pan);
  void SetSampleAttributes(int index, int frequency, int volume, int pan);
  void SetSample3DAttributes(int index, float minDistance, float maxDistance, int insideAngle,
                             int outsideAngle, int outsideVolume);
  void SetSample3DPosition(int index, const BASS_3DVECTOR& position, const BASS_3DVECTOR& velocity);
  void FreeSample(int* index);

  // ---- Streams (safe from a sync callback) ----
  void PlayStream(int index, bool loop);
  void PlayStreamWithAttributes(int index, bool loop, int frequency, int volume, int pan);
  void StopStream(int index);
  void PauseStream(int index);
  void ResumeStream(int index);
  void SetStreamAttributes(int index, int frequency, int volume, int pan);
  void ApplyStreamAttributes(int index, int frequency, int volume, int pan);
  void SetStreamSync(int index, DWORD type, SYNCPROC* callback, void* user);
  void FreeStream(int* index);
  // True when the slot holds a stream: a file that did not open keeps its
  // slot (and index) in loose-file mode, with no stream in it.
  bool HasStream(int index) const { return StreamHandle(index) != 0; }

  // ---- For the exporter ----
  int GetSampleCount() const;
  int GetStreamCount() const;
  // Null for an index out of range.
  const char* GetSampleName(int index) const;
  const char* GetStreamName(int index) const;

  void Shutdown();

 private:
  // The default output device, or without one the library's no-sound
  // device (logged once); false when neither starts.
  bool InitDevice(HWND window);
  bool ExtractFromArchive(const char* name, unsigned char** bytes, unsigned int* size) const;
  int AddSampleSlot(HSAMPLE sample, const char* name);
  int AddStreamSlot(HSTREAM stream, const char* name);
  SampleSlot* UsableSample(int index);
  // The handle of a loaded stream, 0 when there is none at that index.
  HSTREAM StreamHandle(int index) const;
  bool SampleChannelActive(const SampleSlot& slot) const;

  std::atomic<bool> ready{false};  // read by sync callbacks too
  bool has3D = true;
  int masterVolume = 100;
  unsigned int systemVolume = 100;
  uint16_t streamVolume = 100;
  uint16_t sampleVolume = 100;
  HMODULE library = nullptr;
  bool packed = false;
  std::vector<SampleSlot> samples;
  std::vector<StreamSlot> streams;

  BassFunctions bass;
  mutable std::mutex streamListMutex;
  // Archive bytes the streams read while they play; freed after the library.
  std::vector<unsigned char*> streamBytes;
};

extern SoundManager g_SoundManager;
