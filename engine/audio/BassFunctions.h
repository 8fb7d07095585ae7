// The audio library's entry points, resolved by name from the loaded module.
#pragma once

#include "platform/audiolib/AudioLib.h"

struct BassFunctions {
  BASS_InitProc* Init = nullptr;
  BASS_StartProc* Start = nullptr;
  BASS_StopProc* Stop = nullptr;
  BASS_FreeProc* Free = nullptr;
  BASS_ErrorGetCodeProc* ErrorGetCode = nullptr;
  BASS_GetVolumeProc* GetVolume = nullptr;
  BASS_SetVolumeProc* SetVolume = nullptr;
  BASS_SetConfigProc* SetConfig = nullptr;
  BASS_Set3DFactorsProc* Set3DFactors = nullptr;
  BASS_Set3DPositionProc* Set3DPosition = nullptr;
  BASS_Apply3DProc* Apply3D = nullptr;
  BASS_SampleLoadProc* SampleLoad = nullptr;
  BASS_SampleFreeProc* SampleFree = nullptr;
  BASS_SampleGetInfoProc* SampleGetInfo = nullptr;
  BASS_SampleSetInfoProc* SampleSetInfo = nullptr;
  BASS_SampleGetChannelProc* SampleGetChannel = nullptr;
  BASS_SampleStopProc* SampleStop = nullptr;
  BASS_StreamCreateFileProc* StreamCreateFile = nullptr;
  BASS_StreamFreeProc* StreamFree = nullptr;
  BASS_ChannelIsActiveProc* ChannelIsActive = nullptr;
  BASS_ChannelPlayProc* ChannelPlay = nullptr;
  BASS_ChannelPauseProc* ChannelPause = nullptr;
  BASS_ChannelStopProc* ChannelStop = nullptr;
  BASS_ChannelSetFlagsProc* ChannelSetFlags = nullptr;
  BASS_ChannelSetAttributesProc* ChannelSetAttributes = nullptr;
  BASS_ChannelSet3DAttributesProc* ChannelSet3DAttributes = nullptr;
  BASS_ChannelSet3DPositionProc* ChannelSet3DPosition = nullptr;
  BASS_ChannelSetSyncProc* ChannelSetSync = nullptr;

  // Fills every entry point from the module; false (all null again) when
  // one of them is missing, so a half-resolved library is never called.
  bool Resolve(HMODULE module);
};
