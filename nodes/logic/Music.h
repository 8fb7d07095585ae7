// Streamed music: an optional start stream played once, then a loop stream
// for ever, fading in when the node is activated and out when deactivated.
// The start stream's end is reported by the audio library on its mixer
// thread, which starts the loop stream from there.
#pragma once

#include <atomic>

#include "platform/audiolib/AudioLib.h"
#include "scene/FileParam.h"
#include "scene/SceneNode.h"

class Music : public SceneNode {
 public:
  static constexpr float ShortestFade = 0.05f;

  Music() = default;
  // Copies every value; the atomics by their current value.
  Music(const Music& other);
  Music& operator=(const Music& other);
  ~Music() = default;

  void Init() override;
  void ApplyProperties() override;
  void Update(float dt, int code) override;
  void SetActive(bool active) override;
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();
  // End-of-stream sync of the start stream (mixer thread): the loop stream
  // takes over at the current volume.
  static void OnStartStreamEnd(HSYNC sync, DWORD channel, DWORD data, void* user);

  FileParam Start = {{}, {}, "*.*"};
  FileParam Loop = {{}, {}, "*.*"};
  float Volume = 100.0f;
  float FadeTime = 2.0f;
  int startStream = -1;
  int loopStream = -1;
  std::atomic<bool> loopPlaying{false};
  float targetVolume = 0;
  std::atomic<float> currentVolume{100.0f};

 private:
  int PlayingStream() const;
};
