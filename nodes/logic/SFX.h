// A sound effect: a sample started and stopped with the node's active flag,
// optionally positional, its volume falling off linearly from DistToFall to
// Distance away from the camera. Outside play the editor shows a speaker
// marker and, when selected, both ranges as circles.
#pragma once

#include "scene/FileParam.h"
#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"

class SFX : public SceneNode {
 public:
  // Fade-in gained per second after play starts.
  static constexpr float FadeInRate = 0.5f;

  void Init() override;
  void ApplyProperties() override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  void SetActive(bool active) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();
  // 1 within DistToFall, 0 at Distance and beyond, linear between.
  float DistanceFactor(float distance) const;

  FileParam SoundFile = {{}, {}, "*.*"};
  bool SND3D = true;
  float Distance = 30.0f;
  float DistToFall = 10.0f;
  bool Looped = false;
  float Volume = 100.0f;
  int sample = -1;
  MarkerMesh marker;
  float fadeIn = 0;

 private:
  void PlacePositional();
};
