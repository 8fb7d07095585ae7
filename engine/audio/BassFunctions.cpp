/*
 * Looks up each audio library function by its exported name in a loaded module and stores the
 * address in the matching function pointer. Resolve passes the names one by one to ResolveOne and
 * folds the answers into a single flag. The addresses hold only while the module stays loaded, so
 * whoever unloads it must also drop them.
 */
#include "engine/audio/BassFunctions.h"

namespace {

// Proc is deduced from the field passed in, so the untyped address is cast to that field's own
// signature; the name must belong to the same function.
template <typename Proc>
bool ResolveOne(HMODULE module, const char* name, Proc*& entry) {
  entry = reinterpret_cast<Proc*>(GetProcAddress(module, name));
  return entry != nullptr;
}

}  // namespace

bool BassFunctions::Resolve(HMODULE module) {
  bool all = ResolveOne(module, "BASS_Init", Init);
  // The lookup stands left of && so that it runs even after an earlier miss: without BASS_Start,
  // all turns false here, yet BASS_Stop and the rest are still looked up.
  all = ResolveOne(module, "BASS_Start", Start) && all;
  all = ResolveOne(module, "BASS_Stop", Stop) && all;
  all = ResolveOne(module, "BASS_Free", Free) && all;
  all = ResolveOne(module, "BASS_ErrorGetCode", ErrorGetCode) && all;
  all = ResolveOne(module, "BASS_GetVolume", GetVolume) && all;
  all = ResolveOne(module, "BASS_SetVolume", SetVolume) && all;
  all = ResolveOne(module, "BASS_SetConfig", SetConfig) && all;
  all = ResolveOne(module, "BASS_Set3DFactors", Set3DFactors) && all;
  all = ResolveOne(module, "BASS_Set3DPosition", Set3DPosition) && all;
  all = ResolveOne(module, "BASS_Apply3D", Apply3D) && all;
  all = ResolveOne(module, "BASS_SampleLoad", SampleLoad) && all;
  all = ResolveOne(module, "BASS_SampleFree", SampleFree) && all;
  all = ResolveOne(module, "BASS_SampleGetInfo", SampleGetInfo) && all;
  all = ResolveOne(module, "BASS_SampleSetInfo", SampleSetInfo) && all;
  all = ResolveOne(module, "BASS_SampleGetChannel", SampleGetChannel) && all;
  all = ResolveOne(module, "BASS_SampleStop", SampleStop) && all;
  all = ResolveOne(module, "BASS_StreamCreateFile", StreamCreateFile) && all;
  all = ResolveOne(module, "BASS_StreamFree", StreamFree) && all;
  all = ResolveOne(module, "BASS_ChannelIsActive", ChannelIsActive) && all;
  all = ResolveOne(module, "BASS_ChannelPlay", ChannelPlay) && all;
  all = ResolveOne(module, "BASS_ChannelPause", ChannelPause) && all;
  all = ResolveOne(module, "BASS_ChannelStop", ChannelStop) && all;
  all = ResolveOne(module, "BASS_ChannelSetFlags", ChannelSetFlags) && all;
  all = ResolveOne(module, "BASS_ChannelSetAttributes", ChannelSetAttributes) && all;
  all = ResolveOne(module, "BASS_ChannelSet3DAttributes", ChannelSet3DAttributes) && all;
  all = ResolveOne(module, "BASS_ChannelSet3DPosition", ChannelSet3DPosition) && all;
  all = ResolveOne(module, "BASS_ChannelSetSync", ChannelSetSync) && all;
  if (!all) *this = BassFunctions();
  return all;
}
