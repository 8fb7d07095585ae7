// The library's exported entry points, for the library itself and for tests
// that link it directly. The engine resolves them by name instead.
#pragma once

#include "platform/audiolib/AudioLib.h"

#define AUDIOLIB_EXPORT __attribute__((visibility("default")))

extern "C" {
AUDIOLIB_EXPORT BASS_InitProc BASS_Init;
AUDIOLIB_EXPORT BASS_StartProc BASS_Start;
AUDIOLIB_EXPORT BASS_StopProc BASS_Stop;
AUDIOLIB_EXPORT BASS_FreeProc BASS_Free;
AUDIOLIB_EXPORT BASS_ErrorGetCodeProc BASS_ErrorGetCode;
AUDIOLIB_EXPORT BASS_GetVolumeProc BASS_GetVolume;
AUDIOLIB_EXPORT BASS_SetVolumeProc BASS_SetVolume;
AUDIOLIB_EXPORT BASS_SetConfigProc BASS_SetConfig;
AUDIOLIB_EXPORT BASS_Set3DFactorsProc BASS_Set3DFactors;
AUDIOLIB_EXPORT BASS_Set3DPositionProc BASS_Set3DPosition;
AUDIOLIB_EXPORT BASS_Apply3DProc BASS_Apply3D;
AUDIOLIB_EXPORT BASS_SampleLoadProc BASS_SampleLoad;
AUDIOLIB_EXPORT BASS_SampleFreeProc BASS_SampleFree;
AUDIOLIB_EXPORT BASS_SampleGetInfoProc BASS_SampleGetInfo;
AUDIOLIB_EXPORT BASS_SampleSetInfoProc BASS_SampleSetInfo;
AUDIOLIB_EXPORT BASS_SampleGetChannelProc BASS_SampleGetChannel;
AUDIOLIB_EXPORT BASS_SampleStopProc BASS_SampleStop;
AUDIOLIB_EXPORT BASS_StreamCreateFileProc BASS_StreamCreateFile;
AUDIOLIB_EXPORT BASS_StreamFreeProc BASS_StreamFree;
AUDIOLIB_EXPORT BASS_ChannelIsActiveProc BASS_ChannelIsActive;
AUDIOLIB_EXPORT BASS_ChannelPlayProc BASS_ChannelPlay;
AUDIOLIB_EXPORT BASS_ChannelPauseProc BASS_ChannelPause;
AUDIOLIB_EXPORT BASS_ChannelStopProc BASS_ChannelStop;
AUDIOLIB_EXPORT BASS_ChannelSetFlagsProc BASS_ChannelSetFlags;
AUDIOLIB_EXPORT BASS_ChannelSetAttributesProc BASS_ChannelSetAttributes;
AUDIOLIB_EXPORT BASS_ChannelSet3DAttributesProc BASS_ChannelSet3DAttributes;
AUDIOLIB_EXPORT BASS_ChannelSet3DPositionProc BASS_ChannelSet3DPosition;
AUDIOLIB_EXPORT BASS_ChannelSetSyncProc BASS_ChannelSetSync;

// Mixes the next frames (interleaved stereo floats at the rate given to
// BASS_Init) as the output device would take them, running due syncs; for
// tests and benchmarks, usually with device 0.
AUDIOLIB_EXPORT void AudioLibMix(float* out, int frames);
}
