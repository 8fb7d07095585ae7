// The exported entry points, each forwarding to the one mixer.
#include "platform/audiolib/AudioLibExports.h"
#include "platform/audiolib/Mixer.h"

extern "C" {

// The window handle and the last pointer stay unnamed because nothing uses them; device, rate and
// flags alone reach the mixer.
BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND, const void*) {
  return Mixer::Get().Init(device, freq, flags);
}
BOOL BASS_Start() { return Mixer::Get().Start(); }
BOOL BASS_Stop() { return Mixer::Get().Stop(); }
BOOL BASS_Free() { return Mixer::Get().Free(); }
// Reads the calling thread's code without the mixer's lock and does not reset it, so asking twice
// gives the same answer. Ask right after the call in question, since a later one on the same
// thread may replace the code.
DWORD BASS_ErrorGetCode() { return AudioError(); }
DWORD BASS_GetVolume() { return Mixer::Get().GetVolume(); }
BOOL BASS_SetVolume(DWORD volume) { return Mixer::Get().SetVolume(volume); }
DWORD BASS_SetConfig(DWORD option, DWORD value) { return Mixer::Get().SetConfig(option, value); }

BOOL BASS_Set3DFactors(float distance, float rolloff, float doppler) {
  return Mixer::Get().Set3DFactors(distance, rolloff, doppler);
}
BOOL BASS_Set3DPosition(const BASS_3DVECTOR* position, const BASS_3DVECTOR* velocity,
                        const BASS_3DVECTOR* front, const BASS_3DVECTOR* top) {
  return Mixer::Get().Set3DPosition(position, velocity, front, top);
}
// Returns nothing, so a caller learns of a failure, such as a call before BASS_Init, from
// BASS_ErrorGetCode alone.
void BASS_Apply3D() { Mixer::Get().Apply3D(); }

// A failed load gives 0, which is why the mixer's handles can be tested as true or false.
HSAMPLE BASS_SampleLoad(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD max, DWORD flags) {
  return Mixer::Get().SampleLoad(memory != 0, file, offset, length, max, flags);
}
BOOL BASS_SampleFree(HSAMPLE sample) { return Mixer::Get().SampleFree(sample); }
BOOL BASS_SampleGetInfo(HSAMPLE sample, BASS_SAMPLE* info) {
  return Mixer::Get().SampleGetInfo(sample, info);
}
BOOL BASS_SampleSetInfo(HSAMPLE sample, const BASS_SAMPLE* info) {
  return Mixer::Get().SampleSetInfo(sample, info);
}
// Compared with 0 rather than 1, so any nonzero BOOL counts as true.
HCHANNEL BASS_SampleGetChannel(HSAMPLE sample, BOOL onlyNew) {
  return Mixer::Get().SampleGetChannel(sample, onlyNew != 0);
}
BOOL BASS_SampleStop(HSAMPLE sample) { return Mixer::Get().SampleStop(sample); }

HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, QWORD offset, QWORD length, DWORD flags) {
  return Mixer::Get().StreamCreate(memory != 0, file, offset, length, flags);
}
BOOL BASS_StreamFree(HSTREAM stream) { return Mixer::Get().StreamFree(stream); }

DWORD BASS_ChannelIsActive(DWORD handle) { return Mixer::Get().ChannelIsActive(handle); }
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) { return Mixer::Get().ChannelPlay(handle, restart != 0); }
BOOL BASS_ChannelPause(DWORD handle) { return Mixer::Get().ChannelPause(handle); }
BOOL BASS_ChannelStop(DWORD handle) { return Mixer::Get().ChannelStop(handle); }
BOOL BASS_ChannelSetFlags(DWORD handle, DWORD flags) { return Mixer::Get().ChannelSetFlags(handle, flags); }
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
  return Mixer::Get().ChannelSetAttributes(handle, freq, volume, pan);
}
BOOL BASS_ChannelSet3DAttributes(DWORD handle, int mode, float minDistance, float maxDistance,
                                 int insideAngle, int outsideAngle, int outsideVolume) {
  return Mixer::Get().ChannelSet3DAttributes(handle, mode, minDistance, maxDistance, insideAngle,
                                             outsideAngle, outsideVolume);
}
BOOL BASS_ChannelSet3DPosition(DWORD handle, const BASS_3DVECTOR* position, const BASS_3DVECTOR* orientation,
                               const BASS_3DVECTOR* velocity) {
  return Mixer::Get().ChannelSet3DPosition(handle, position, orientation, velocity);
}
// The QWORD parameter is dropped: the one sync type the mixer accepts is the end of the sound,
// which needs no further value.
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC* proc, void* user) {
  return Mixer::Get().ChannelSetSync(handle, type, proc, user);
}

// Runs on the caller's thread and takes the same path as the output's own fill, so each call moves
// the playing voices on. If an output is pulling as well, the two share the frames out between
// them.
void AudioLibMix(float* out, int frames) { Mixer::Get().Mix(out, frames); }
}
