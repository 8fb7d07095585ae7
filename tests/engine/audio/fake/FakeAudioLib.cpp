// A stand-in audio library that writes every call it gets, one line each, to
// "audiolib-calls.txt" in the working folder. Its output volume reads 80;
// FAKE_AUDIOLIB_INIT_ERROR makes BASS_Init fail with that code; a file name
// containing "bad" does not load.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/audiolib/AudioLibExports.h"

namespace {

// One counter numbers samples, streams, channels and syncs alike, so a sample loaded first is 100
// and its first channel 101. A failed load uses up no number.
DWORD nextHandle = 100;
DWORD lastError = 0;
// Handles that were played and not stopped since. Nothing ends by itself here, so a test's outcome
// does not depend on time.
std::set<DWORD> playing;
// A single record shared by all samples: what is set through one is read back through any other.
// It begins with frequency 44100, volume 100 and pan 0.
BASS_SAMPLE sampleInfo = {44100, 100, 0, 0, 0, 1, 1, 0, 1, 1e9f, 360, 360, 100};

// Declared apart from its definition to carry the attribute, which lets the compiler check the
// arguments against the format.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  // Opened for appending and closed again on every call, so each line is on disk when the test
  // reads the file, and a file the test has removed is created anew. If it cannot be opened, the
  // line is dropped.
  FILE* out = fopen("audiolib-calls.txt", "a");
  if (!out) return;
  va_list args;
  va_start(args, format);
  vfprintf(out, format, args);
  va_end(args);
  fputc('\n', out);
  fclose(out);
}

}  // namespace

extern "C" {

BOOL BASS_Init(int device, DWORD freq, DWORD flags, HWND, const void*) {
  Log("Init %d %lu %lu", device, freq, flags);
  // Read on each call, so a test can set it just before Init. "21" gives error 21 and a false
  // result; an unset variable or text without a number gives 0, which is success.
  const char* error = getenv("FAKE_AUDIOLIB_INIT_ERROR");
  lastError = error ? strtoul(error, nullptr, 10) : 0;
  return lastError == 0;
}
BOOL BASS_Start() {
  Log("Start");
  return 1;
}
BOOL BASS_Stop() {
  Log("Stop");
  return 1;
}
BOOL BASS_Free() {
  Log("Free");
  return 1;
}
// Answers without recording, so asking for the error adds no line to the expected calls.
DWORD BASS_ErrorGetCode() { return lastError; }
// The answer stays 80 whatever BASS_SetVolume was given.
DWORD BASS_GetVolume() {
  Log("GetVolume");
  return 80;
}
BOOL BASS_SetVolume(DWORD volume) {
  Log("SetVolume %lu", volume);
  return 1;
}
DWORD BASS_SetConfig(DWORD option, DWORD value) {
  Log("SetConfig %lu %lu", option, value);
  return value;
}
BOOL BASS_Set3DFactors(float distance, float rolloff, float doppler) {
  Log("Set3DFactors %g %g %g", distance, rolloff, doppler);
  return 1;
}
BOOL BASS_Set3DPosition(const BASS_3DVECTOR*, const BASS_3DVECTOR*, const BASS_3DVECTOR*,
                        const BASS_3DVECTOR*) {
  Log("Set3DPosition");
  return 1;
}
void BASS_Apply3D() { Log("Apply3D"); }
HSAMPLE BASS_SampleLoad(BOOL memory, const void* file, DWORD, DWORD length, DWORD max, DWORD flags) {
  // With `memory` set, `file` points to raw bytes that need not end in a zero, so it is neither
  // searched here nor printed as text below.
  bool bad = !memory && strstr(static_cast<const char*>(file), "bad");
  HSAMPLE sample = bad ? 0 : nextHandle++;
  Log("SampleLoad %d %s %lu %lu %lu -> %lu", memory, memory ? "-" : static_cast<const char*>(file), length,
      max, flags, sample);
  return sample;
}
BOOL BASS_SampleFree(HSAMPLE sample) {
  Log("SampleFree %lu", sample);
  return 1;
}
BOOL BASS_SampleGetInfo(HSAMPLE sample, BASS_SAMPLE* info) {
  // Hands out the shared record whatever the handle, and does so for unknown handles too.
  Log("SampleGetInfo %lu", sample);
  *info = sampleInfo;
  return 1;
}
BOOL BASS_SampleSetInfo(HSAMPLE sample, const BASS_SAMPLE* info) {
  Log("SampleSetInfo %lu %lu %lu %d", sample, info->freq, info->volume, info->pan);
  // Kept so that the next BASS_SampleGetInfo returns it; a caller that reads, changes and writes
  // back therefore sees its earlier changes.
  sampleInfo = *info;
  return 1;
}
HCHANNEL BASS_SampleGetChannel(HSAMPLE sample, BOOL onlyNew) {
  // Every call makes a new channel, whatever `onlyNew` says, so the handle shows how often a
  // channel was asked for.
  HCHANNEL channel = nextHandle++;
  Log("SampleGetChannel %lu %d -> %lu", sample, onlyNew, channel);
  return channel;
}
BOOL BASS_SampleStop(HSAMPLE sample) {
  Log("SampleStop %lu", sample);
  return 1;
}
HSTREAM BASS_StreamCreateFile(BOOL memory, const void* file, QWORD, QWORD length, DWORD flags) {
  // Same rule as for samples: only a file name can be bad, never a stream from memory.
  bool bad = !memory && strstr(static_cast<const char*>(file), "bad");
  HSTREAM stream = bad ? 0 : nextHandle++;
  Log("StreamCreateFile %d %s %llu %lu -> %lu", memory, memory ? "-" : static_cast<const char*>(file),
      static_cast<unsigned long long>(length), flags, stream);
  return stream;
}
BOOL BASS_StreamFree(HSTREAM stream) {
  Log("StreamFree %lu", stream);
  return 1;
}
// Not recorded, so callers may ask as often as they like without changing the expected list.
DWORD BASS_ChannelIsActive(DWORD handle) { return playing.count(handle) ? BASS_ACTIVE_PLAYING : 0; }
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart) {
  Log("ChannelPlay %lu %d", handle, restart);
  // Stays in the set until BASS_ChannelStop; freeing the sample or stream does not take it out.
  playing.insert(handle);
  return 1;
}
BOOL BASS_ChannelPause(DWORD handle) {
  // A paused channel remains in the set and still reads as playing.
  Log("ChannelPause %lu", handle);
  return 1;
}
BOOL BASS_ChannelStop(DWORD handle) {
  Log("ChannelStop %lu", handle);
  playing.erase(handle);
  return 1;
}
BOOL BASS_ChannelSetFlags(DWORD handle, DWORD flags) {
  Log("ChannelSetFlags %lu %lu", handle, flags);
  return 1;
}
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan) {
  Log("ChannelSetAttributes %lu %d %d %d", handle, freq, volume, pan);
  return 1;
}
BOOL BASS_ChannelSet3DAttributes(DWORD handle, int mode, float minDistance, float maxDistance,
                                 int insideAngle, int outsideAngle, int outsideVolume) {
  Log("ChannelSet3DAttributes %lu %d %g %g %d %d %d", handle, mode, minDistance, maxDistance, insideAngle,
      outsideAngle, outsideVolume);
  return 1;
}
BOOL BASS_ChannelSet3DPosition(DWORD handle, const BASS_3DVECTOR* position, const BASS_3DVECTOR* orientation,
                               const BASS_3DVECTOR*) {
  // The position must not be null, as its fields are read here. Only the presence of an
  // orientation is recorded, not its values.
  Log("ChannelSet3DPosition %lu %g %g %g %s", handle, position->x, position->y, position->z,
      orientation ? "oriented" : "-");
  return 1;
}
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, QWORD, SYNCPROC*, void*) {
  // The callback is never kept or called, so no stream end is ever reported. The sync takes a
  // handle from the shared counter, which moves the numbers of later loads.
  Log("ChannelSetSync %lu %lu", handle, type);
  return nextHandle++;
}
// Leaves the buffer as it is and records nothing.
void AudioLibMix(float*, int) {}
}
