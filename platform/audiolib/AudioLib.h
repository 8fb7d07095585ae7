// The audio library's interface (version 2.1 shape): handles, records, flags,
// error codes and the types of its 28 entry points. The engine loads the
// library at run time and resolves each entry point by name; it never links
// it. The library mixes with SDL2 audio and decodes WAV, OGG Vorbis, FLAC and
// MP3 through libsndfile.
#pragma once

#include <cstdint>

#include "platform/system/System.h"

typedef uint64_t QWORD;
typedef DWORD HSAMPLE;   // a loaded sample
typedef DWORD HCHANNEL;  // one playback of a sample
typedef DWORD HSTREAM;   // a stream decoded while it plays
typedef DWORD HSYNC;     // a callback set on a channel or stream

// Handles are never 0 and never reused, so a stale handle is always rejected.

// ---- Records ----------------------------------------------------------------
struct BASS_3DVECTOR {
  float x, y, z;
};

// A sample's defaults, given to each channel taken from it.
struct BASS_SAMPLE {
  DWORD freq;     // playback rate, 100..100000 Hz
  DWORD volume;   // 0..100
  int pan;        // -100 (left) .. 100 (right)
  DWORD flags;    // BASS_SAMPLE_*
  DWORD length;   // bytes of 16-bit data (read only)
  DWORD max;      // simultaneous playbacks (read only)
  DWORD chans;    // channels after loading (read only)
  DWORD mode3d;   // BASS_3DMODE_*
  float mindist;  // full volume within this distance
  float maxdist;  // no further attenuation beyond it
  DWORD iangle;   // inside cone angle in degrees, 0..360
  DWORD oangle;   // outside cone angle in degrees, 0..360
  DWORD outvol;   // volume outside the outer cone, 0..100
};

// Runs on the mixer thread; the library's functions may be called from it.
typedef void SYNCPROC(HSYNC sync, DWORD channel, DWORD data, void* user);

// ---- Values -----------------------------------------------------------------
const DWORD BASS_DEVICE_3D = 4;
const DWORD BASS_SAMPLE_MONO = 2, BASS_SAMPLE_LOOP = 4, BASS_SAMPLE_3D = 8;
const DWORD BASS_CONFIG_GVOL_SAMPLE = 4, BASS_CONFIG_GVOL_STREAM = 5;
const int BASS_3DMODE_NORMAL = 0, BASS_3DMODE_RELATIVE = 1, BASS_3DMODE_OFF = 2;
const DWORD BASS_ACTIVE_STOPPED = 0, BASS_ACTIVE_PLAYING = 1, BASS_ACTIVE_STALLED = 2, BASS_ACTIVE_PAUSED = 3;
const DWORD BASS_SYNC_END = 2;

const DWORD BASS_OK = 0, BASS_ERROR_MEM = 1, BASS_ERROR_FILEOPEN = 2, BASS_ERROR_DRIVER = 3,
            BASS_ERROR_HANDLE = 5, BASS_ERROR_INIT = 8, BASS_ERROR_ALREADY = 14, BASS_ERROR_NOCHAN = 18,
            BASS_ERROR_ILLTYPE = 19, BASS_ERROR_ILLPARAM = 20, BASS_ERROR_NO3D = 21, BASS_ERROR_DEVICE = 23,
            BASS_ERROR_NOPLAY = 24, BASS_ERROR_FILEFORM = 41;

// ---- Entry points, as resolved by name ("BASS_Init" has type BASS_InitProc) --
// Device 0 is the no-sound device: nothing is heard, but from BASS_Start on
// a silent output pulls the mix at the rate, so channels play and end as on
// a device (until then the caller may pull the mix itself, as tests do).
// 1 or -1 is the default output device; without one, BASS_Init fails with
// BASS_ERROR_DRIVER. The window is not needed here.
typedef BOOL BASS_InitProc(int device, DWORD freq, DWORD flags, HWND window, const void* guid);
typedef BOOL BASS_StartProc();
typedef BOOL BASS_StopProc();
typedef BOOL BASS_FreeProc();
typedef DWORD BASS_ErrorGetCodeProc();
// The program's own output gain, 0..100; the desktop mixer is never touched.
typedef DWORD BASS_GetVolumeProc();
typedef BOOL BASS_SetVolumeProc(DWORD volume);
// Returns the new value, or (DWORD)-1 on error.
typedef DWORD BASS_SetConfigProc(DWORD option, DWORD value);

// 3D: a negative factor or a null vector keeps the current value; changes
// take effect at BASS_Apply3D.
typedef BOOL BASS_Set3DFactorsProc(float distance, float rolloff, float doppler);
typedef BOOL BASS_Set3DPositionProc(const BASS_3DVECTOR* position, const BASS_3DVECTOR* velocity,
                                    const BASS_3DVECTOR* front, const BASS_3DVECTOR* top);
typedef void BASS_Apply3DProc();

// Samples: decoded and copied at load.
typedef HSAMPLE BASS_SampleLoadProc(BOOL memory, const void* file, DWORD offset, DWORD length, DWORD max,
                                    DWORD flags);
typedef BOOL BASS_SampleFreeProc(HSAMPLE sample);
typedef BOOL BASS_SampleGetInfoProc(HSAMPLE sample, BASS_SAMPLE* info);
typedef BOOL BASS_SampleSetInfoProc(HSAMPLE sample, const BASS_SAMPLE* info);
typedef HCHANNEL BASS_SampleGetChannelProc(HSAMPLE sample, BOOL onlyNew);
typedef BOOL BASS_SampleStopProc(HSAMPLE sample);

// Streams: memory is read in place while the stream lives.
typedef HSTREAM BASS_StreamCreateFileProc(BOOL memory, const void* file, QWORD offset, QWORD length,
                                          DWORD flags);
typedef BOOL BASS_StreamFreeProc(HSTREAM stream);

// Channels (a sample's channel or a stream); -1 keeps an attribute.
typedef DWORD BASS_ChannelIsActiveProc(DWORD handle);
typedef BOOL BASS_ChannelPlayProc(DWORD handle, BOOL restart);
typedef BOOL BASS_ChannelPauseProc(DWORD handle);
typedef BOOL BASS_ChannelStopProc(DWORD handle);
typedef BOOL BASS_ChannelSetFlagsProc(DWORD handle, DWORD flags);
typedef BOOL BASS_ChannelSetAttributesProc(DWORD handle, int freq, int volume, int pan);
typedef BOOL BASS_ChannelSet3DAttributesProc(DWORD handle, int mode, float minDistance, float maxDistance,
                                             int insideAngle, int outsideAngle, int outsideVolume);
typedef BOOL BASS_ChannelSet3DPositionProc(DWORD handle, const BASS_3DVECTOR* position,
                                           const BASS_3DVECTOR* orientation, const BASS_3DVECTOR* velocity);
typedef HSYNC BASS_ChannelSetSyncProc(DWORD handle, DWORD type, QWORD param, SYNCPROC* proc, void* user);
