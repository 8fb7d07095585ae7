// Set-up, global volumes and shutdown.
#include "engine/audio/SoundManager.h"

#include <cstdlib>

#include "engine/files/LogFile.h"
#include "platform/system/MemoryFile.h"

SoundManager g_SoundManager;

namespace {

const int kDefaultDevice = 1, kNoSoundDevice = 0;
const DWORD kRate = 44100;

}  // namespace

bool SoundManager::LoadBassLibrary() {
  if (library) return true;
  HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(kResourceId), "BASS");
  if (!resource) return false;
  DWORD size = SizeofResource(nullptr, resource);
  const void* bytes = LockResource(LoadResource(nullptr, resource));
  if (!bytes || size == 0) return false;
  // Loaded from memory: no file of it is left on disk, whatever ends the
  // process; the library stays mapped once the file is closed.
  MemoryFile file("bas", bytes, size, true);
  if (!file.Good()) return false;
  library = LoadLibraryA(file.Path());
  if (library && bass.Resolve(library)) return true;
  // Without every entry point the library is never called.
  UnloadBassLibrary();
  return false;
}

void SoundManager::UnloadBassLibrary() {
  if (library) FreeLibrary(library);
  library = nullptr;
  bass = BassFunctions();
}

// Without an output device (a machine with no sound card) the library's
// no-sound device takes its place: the sounds still load and play, silently,
// so the scene keeps them and an export carries their files.
bool SoundManager::InitDevice(HWND window) {
  if (bass.Init(kDefaultDevice, kRate, BASS_DEVICE_3D, window, nullptr)) return true;
  if (bass.ErrorGetCode() != BASS_ERROR_DRIVER && bass.ErrorGetCode() != BASS_ERROR_DEVICE) return false;
  g_Log.Write("No audio device could be opened: sounds load and play silently.");
  return bass.Init(kNoSoundDevice, kRate, BASS_DEVICE_3D, window, nullptr);
}

void SoundManager::Init(HWND window) {
  if (!LoadBassLibrary()) return;
  if (InitDevice(window)) {
    ready = true;
    bass.Start();
    // An error reads as (DWORD)-1; the volume then stays at full.
    DWORD volume = bass.GetVolume();
    systemVolume = volume <= 100 ? static_cast<unsigned int>(volume) : 100;
    masterVolume = static_cast<int>(masterVolume * systemVolume * 0.01);
    bass.SetVolume(masterVolume);
  } else if (bass.ErrorGetCode() == BASS_ERROR_NO3D) {
    has3D = false;
  }
  bass.Set3DFactors(-1, 1.0f, -1);
  bass.Apply3D();
  // Sound stays off: nothing of the library is left loaded.
  if (!ready) UnloadBassLibrary();
}

void SoundManager::SetMasterVolume(int percent) {
  if (!ready) return;
  masterVolume = static_cast<int>(systemVolume * percent * 0.01);
  bass.SetVolume(masterVolume);
}

void SoundManager::SetStreamVolume(int volume) {
  if (!ready) return;
  streamVolume = static_cast<uint16_t>(volume);
  bass.SetConfig(BASS_CONFIG_GVOL_STREAM, volume);
}

void SoundManager::SetSampleVolume(int volume) {
  if (!ready) return;
  sampleVolume = static_cast<uint16_t>(volume);
  bass.SetConfig(BASS_CONFIG_GVOL_SAMPLE, volume);
}

void SoundManager::SetListener(const BASS_3DVECTOR& position, const BASS_3DVECTOR& front,
                               const BASS_3DVECTOR& top) {
  if (!ready) return;
  bass.Set3DPosition(&position, nullptr, &front, &top);
}

int SoundManager::GetSampleCount() const { return static_cast<int>(samples.size()); }

int SoundManager::GetStreamCount() const {
  std::lock_guard<std::mutex> lock(streamListMutex);
  return static_cast<int>(streams.size());
}

const char* SoundManager::GetSampleName(int index) const {
  if (index < 0 || index >= GetSampleCount()) return nullptr;
  return samples[index].name;
}

const char* SoundManager::GetStreamName(int index) const {
  std::lock_guard<std::mutex> lock(streamListMutex);
  if (index < 0 || index >= static_cast<int>(streams.size())) return nullptr;
  return streams[index].name;
}

void SoundManager::Shutdown() {
  if (!ready) return;
  masterVolume = static_cast<int>(systemVolume);
  bass.SetVolume(masterVolume);
  for (const SampleSlot& slot : samples) {
    bass.SampleStop(slot.sample);
    bass.SampleFree(slot.sample);
  }
  for (int i = 0; i < GetStreamCount(); ++i) {
    HSTREAM stream;
    {
      std::lock_guard<std::mutex> lock(streamListMutex);
      stream = streams[i].stream;
    }
    bass.StreamFree(stream);
  }
  bass.Stop();
  bass.Free();
  UnloadBassLibrary();
  ready = false;
  for (unsigned char* bytes : streamBytes) free(bytes);
  streamBytes.clear();
}
