// The show's director: plays every camera track, static camera and animated
// scene of the scene one after another in a shuffled order, publishes the
// running item's camera to the view camera every frame, fires the items'
// start and end trigger nodes, and hides each cut after the first behind a
// two-second cross-fade from the last frame's image.
#pragma once

#include <vector>

#include "engine/render/TextureHandle.h"
#include "nodes/logic/SplineMotionState.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "scene/SceneNode.h"

class AnimScene;
class CameraTrack;
class StaticCamera;

class SaverController : public SceneNode {
 public:
  enum ItemKind { ItemCameraTrack = 0, ItemStaticCamera = 1, ItemAnimScene = 2 };

  // One playlist item: only the pointer of its kind is set.
  struct PlaylistEntry {
    int kind;
    CameraTrack* track;
    StaticCamera* camera;
    AnimScene* scene;
  };

  static constexpr float NearPlane = 0.05f;
  static constexpr float FarPlane = 10000.0f;
  static constexpr int FadeTextureSize = 1024;
  // Fade lost per second: a cross-fade lasts two seconds.
  static constexpr float FadeRate = 0.5f;

  void Init() override;
  // The cross-fade quad over the new view.
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  void OpenPanel(int show) override;
  void BeginPlay() override;
  void EndPlay() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();
  // Starts the current item: cut, item reset, start trigger, projection.
  virtual void StartItem();
  // A new shuffled order of every camera node; a new pass never begins with
  // the item that began the previous one, unless there is only one.
  void BuildPlaylist();

  int currentItem = -1;
  std::vector<PlaylistEntry> playlist;
  SplineMotionState motion;
  D3DXMATRIX keptProjection;
  TextureHandle fadeTexture;
  int fadeQuad = -1;
  bool firstItem = true;
  float fade = 0;

 private:
  void AppendGroup(const char* group, int kind);
  void Shuffle();
  void BeginCut();
  // One frame of the running item; false once it has ended.
  bool PlayTrack(CameraTrack& track, float dt);
  bool PlayCamera(StaticCamera& camera);
  bool PlayScene(AnimScene& scene, float dt);
  // The end trigger of the current item.
  const char* EndTrigger() const;
  void NextItem();
  void FillFadeQuad();
};
