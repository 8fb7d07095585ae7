// A key-framed camera shot played at ten frames a second: positions move
// along a spline path rebuilt from the keys with constant acceleration per
// segment; orientation, field of view and the depth-of-field focal distances
// blend between the two keys around the time. The saver controller plays it;
// the editor previews it and flies a free camera through it.
#pragma once

#include <vector>

#include "nodes/logic/AnimSceneKey.h"
#include "nodes/logic/SplinePath.h"
#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"

class AnimScene : public SceneNode {
 public:
  // Each key after the first takes three path records.
  static constexpr int MaxKeys = SplinePath::MaxSegments + 1;
  static constexpr int FramesPerSecond = 10;

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  void OnEditorKeys() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();
  virtual void EditorPreview(float dt);
  virtual void BuildPathFromKeys();

  // Position, orientation, field of view and focal distances at the time in frames.
  void SetTime(float t);
  // The shared focal distances and the projection from the current values.
  void ApplyCamera();
  // Replaces the key at exactly that time, else inserts one in time order
  // from the node's current values; false when the shot is full.
  bool AddKeyAtTime(float t);
  void DeleteKeyAtTime(float t);

  SplinePath path;
  bool lookThrough = false;
  bool preview = false;
  float currentTime = 0;
  float yaw = 0;
  float pitch = 0;
  std::vector<AnimSceneKey> keys;
  int Num_Frames = 100;
  float FOV = 75.0f;
  float FrontFocal = 2.0f;
  float FarFocal = 35.0f;
  MarkerMesh marker;

 private:
  void BlendKeys(int g, float t);
  void FreeFlight(float dt);
  void Publish();
  void AfterKeyEdit();
};
