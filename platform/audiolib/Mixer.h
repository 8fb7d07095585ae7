// The library's one state: the output, the loaded samples, the voices and the
// 3D listener, behind one recursive lock so sync callbacks on the mixer
// thread may call back into the library. Handles come from one counter and
// are never reused.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audiolib/AudioOutput.h"
#include "platform/audiolib/Spatial.h"
#include "platform/audiolib/Voice.h"

class Mixer {
 public:
  static Mixer& Get();
  ~Mixer();

  // ---- Device and global settings ----
  bool Init(int device, DWORD freq, DWORD flags);
  bool Start();
  bool Stop();
  bool Free();
  DWORD GetVolume();
  bool SetVolume(DWORD volume);
  DWORD SetConfig(DWORD option, DWORD value);
  bool Set3DFactors(float distance, float rolloff, float doppler);
  bool Set3DPosition(const BASS_3DVECTOR* position, const BASS_3DVECTOR* velocity, const BASS_3DVECTOR* front,
                     const BASS_3DVECTOR* top);
  void Apply3D();

  // ---- Samples and streams ----
  HSAMPLE SampleLoad(bool memory, const void* file, DWORD offset, DWORD length, DWORD max, DWORD flags);
  bool SampleFree(HSAMPLE sample);
  bool SampleGetInfo(HSAMPLE sample, BASS_SAMPLE* info);
  bool SampleSetInfo(HSAMPLE sample, const BASS_SAMPLE* info);
  HCHANNEL SampleGetChannel(HSAMPLE sample, bool onlyNew);
  bool SampleStop(HSAMPLE sample);
  HSTREAM StreamCreate(bool memory, const void* file, QWORD offset, QWORD length, DWORD flags);
  bool StreamFree(HSTREAM stream);

  // ---- Channels ----
  DWORD ChannelIsActive(DWORD handle);
  bool ChannelPlay(DWORD handle, bool restart);
  bool ChannelPause(DWORD handle);
  bool ChannelStop(DWORD handle);
  bool ChannelSetFlags(DWORD handle, DWORD flags);
  bool ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
  bool ChannelSet3DAttributes(DWORD handle, int mode, float minDistance, float maxDistance, int insideAngle,
                              int outsideAngle, int outsideVolume);
  bool ChannelSet3DPosition(DWORD handle, const BASS_3DVECTOR* position, const BASS_3DVECTOR* orientation,
                            const BASS_3DVECTOR* velocity);
  HSYNC ChannelSetSync(DWORD handle, DWORD type, SYNCPROC* proc, void* user);

  // Mixes the next frames and then runs the syncs that came due.
  void Mix(float* out, int frames);

 private:
  struct SampleRecord {
    std::shared_ptr<const Pcm> pcm;
    BASS_SAMPLE info;
    std::vector<HCHANNEL> channels;  // oldest first
  };
  struct DueSync {
    DWORD voice;
    int count;
  };

  Mixer() = default;
  static void Fill(float* out, int frames);
  DWORD NewHandle() { return nextHandle_++; }
  Voice* FindVoice(DWORD handle);
  SampleRecord* FindSample(HSAMPLE sample);
  bool ReadSource(bool memory, const void* file, QWORD offset, QWORD length,
                  std::vector<unsigned char>& owned, const unsigned char*& bytes, int64_t& size);
  void DropStoppedChannels(SampleRecord& record);
  void RunSyncs(const std::vector<DueSync>& due);

  std::recursive_mutex mutex_;
  bool initialised_ = false;
  DWORD initFlags_ = 0;
  int rate_ = 44100;
  std::unique_ptr<AudioOutput> output_;
  DWORD outputVolume_ = 100;  // like a system mixer, kept across Init and Free
  DWORD sampleVolume_ = 100;
  DWORD streamVolume_ = 100;
  Listener listener_;
  Listener pendingListener_;
  DWORD nextHandle_ = 1;
  std::map<HSAMPLE, SampleRecord> samples_;
  std::map<DWORD, std::unique_ptr<Voice>> voices_;
};

// The calling thread's last error (BASS_OK after a success).
void SetAudioError(DWORD code);
DWORD AudioError();
