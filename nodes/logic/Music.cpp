/*
 * Plays a start stream followed by a looping one, and moves the volume towards a target instead of
 * switching it. BeginPlay loads both streams at volume 0, SetActive sets the target and starts
 * playback, Update moves the volume each step, and EndPlay frees the streams. The hand-over to the
 * loop happens in OnStartStreamEnd on the mixer thread, which is why loopPlaying and
 * currentVolume, used on both sides, are atomic.
 */
#include "nodes/logic/Music.h"

#include <cmath>
#include <string>

#include "engine/audio/SoundManager.h"
#include "engine/render/RenderMath.h"
#include "nodes/logic/PanelFields.h"
#include "platform/system/FloatToInteger.h"
#include "scene/NamedGroups.h"
#include "scene/NodeTypeDesc.h"
#include "scene/ParamTable.h"
#include "scene/SceneState.h"

namespace {

const float FullVolume = 100.0f;

// Folder and name are joined as they are, so the folder must end with its own separator.
std::string FilePath(const FileParam& file) { return std::string(file.folder) + file.fileName; }

// A held stream is freed before the file is loaded again, so reloading
// never keeps two copies.
void Reload(const FileParam& file, DWORD flags, int* stream) {
  g_SoundManager.FreeStream(stream);
  *stream = -1;
  if (file.fileName[0]) g_SoundManager.LoadStream(FilePath(file).c_str(), flags, stream);
}

class MusicParamTable : public ParamTable {
 public:
  void Declare() override {
    AddParam(ParamFile, "Start", "Properties");
    AddParam(ParamFile, "Loop", "Properties");
    AddParam(ParamFloat, "Volume", "Properties");
    AddParam(ParamFloat, "FadeTime", "Properties");
  }
  void Bind(int& counter) override {
    Music* music = static_cast<Music*>(GetOwner());
    BindNext(counter, &music->Start);
    BindNext(counter, &music->Loop);
    BindNext(counter, &music->Volume);
    BindNext(counter, &music->FadeTime);
  }
};

class MusicType : public NodeTypeDesc {
 public:
  const char* GetKey() override { return "Music"; }
  const char* GetKind() override { return "GeomObj"; }
  bool DrawsInPlay() override { return false; }
  bool HasPosition() override { return false; }
  bool HasScale() override { return false; }
  const char* GetGuiFile() override { return "Data\\Editor\\Node GUI\\Music_GUI.txt"; }
  const char* GetDialogId() override { return "IDD_Music"; }
  const char* GetCategory() override { return "Sound"; }
  const char* GetButtonCaption() override { return "Music"; }
  SceneNode* Create() override {
    Music* music = NewNode<Music>();
    music->Init();
    return music;
  }
  SceneNode* Clone(SceneNode* source) override {
    Music* music = static_cast<Music*>(Create());
    *music = *static_cast<Music*>(source);
    return music;
  }
  ParamTable* GetParamTable() override { return &table; }
  MusicParamTable table;
};

MusicType musicType;

}  // namespace

Music::Music(const Music& other) : SceneNode(other) { *this = other; }

// Written out because std::atomic can't be copied, which rules out the default operator. A new
// member has to be added here, or copies and clones will miss it.
Music& Music::operator=(const Music& other) {
  SceneNode::operator=(other);
  Start = other.Start;
  Loop = other.Loop;
  Volume = other.Volume;
  FadeTime = other.FadeTime;
  startStream = other.startStream;
  loopStream = other.loopStream;
  loopPlaying = other.loopPlaying.load();
  targetVolume = other.targetVolume;
  currentVolume = other.currentVolume.load();
  return *this;
}

void Music::Init() {
  NamedGroups::Instance().Add(this, "SFX");
  currentVolume = FullVolume;
  FadeTime = 2.0f;
  Volume = FullVolume;
  loopPlaying = false;
}

void Music::ApplyProperties() {
  Reload(Start, 0, &startStream);
  Reload(Loop, BASS_SAMPLE_LOOP, &loopStream);
}

void Music::OpenPanel(int show) { ShowNodePanel("IDD_Music", show); }

// The start stream's end sync is set once per load: each activation plays
// the same stream again, and one sync reports each of its ends.
void Music::BeginPlay() {
  // Update divides by FadeTime, so the sign is dropped and a floor applied: -2 becomes 2 and 0
  // becomes 0.05.
  FadeTime = std::fmax(std::fabs(FadeTime), ShortestFade);
  targetVolume = Volume;
  loopPlaying = false;
  currentVolume = 0;
  ApplyProperties();
  // The sync belongs to the stream just loaded, so it has to follow ApplyProperties, which frees
  // the old one.
  g_SoundManager.SetStreamSync(startStream, BASS_SYNC_END, &Music::OnStartStreamEnd, this);
  g_SoundManager.SetStreamAttributes(startStream, -1, 0, -1);
  g_SoundManager.SetStreamAttributes(loopStream, -1, 0, -1);
}

// Without a playable start stream (none named, or its file missing) the
// loop begins at once.
void Music::SetActive(bool isActive) {
  SceneNode::SetActive(isActive);
  if (!active) {
    // Nothing is stopped here; the lower target lets Update fade the stream out.
    targetVolume = 0;
    return;
  }
  targetVolume = Volume;
  if (g_SoundManager.HasStream(startStream)) {
    // Cleared before playback starts; done afterwards, it could overwrite the true set by the end
    // sync of a very short stream.
    loopPlaying = false;
    g_SoundManager.PlayStream(startStream, false);
  } else {
    loopPlaying = true;
    g_SoundManager.PlayStream(loopStream, true);
  }
}

void Music::Update(float dt, int code) {
  SceneNode::Update(dt, code);
  // Outside play FadeTime may still be 0, as the floor is applied in BeginPlay.
  if (!IsScenePlaying()) return;
  // MoveTowards changes a plain float, so the atomic is copied out and stored back. The rate spans
  // the full 0 to 100: with FadeTime 2 it is 50, and a Volume of 60 is reached in 1.2.
  float volume = currentVolume;
  MoveTowards(volume, targetVolume, FullVolume / FadeTime, dt);
  currentVolume = volume;
  g_SoundManager.SetStreamAttributes(PlayingStream(), -1, TruncateToInteger(volume), -1);
}

int Music::PlayingStream() const { return loopPlaying ? loopStream : startStream; }

void Music::OnStartStreamEnd(HSYNC sync, DWORD channel, DWORD data, void* user) {
  Music* music = static_cast<Music*>(user);
  // Set first, so that Update turns to the loop stream from here on. The loop then gets the
  // current volume before it plays, so it doesn't come in at the 0 from BeginPlay.
  music->loopPlaying = true;
  g_SoundManager.ApplyStreamAttributes(music->loopStream, -1, TruncateToInteger(music->currentVolume.load()),
                                       -1);
  g_SoundManager.PlayStream(music->loopStream, true);
}

void Music::EndPlay() {
  g_SoundManager.StopStream(startStream);
  g_SoundManager.StopStream(loopStream);
  FadeTime = std::fabs(FadeTime);
  currentVolume = Volume;
  g_SoundManager.FreeStream(&startStream);
  g_SoundManager.FreeStream(&loopStream);
  // Marks both as unloaded, so that HasStream and a later Reload don't work with freed handles.
  startStream = loopStream = -1;
}

// Undoes the entry made by Init; the group name has to be the same in both.
void Music::Release() { NamedGroups::Instance().Remove(this, "SFX"); }

NodeTypeDesc* Music::GetDescriptor() { return &musicType; }

NodeTypeDesc* Music::Descriptor() { return &musicType; }
