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
  // The timeline's range follows Num_Frames.
  void ApplyProperties() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // While selected: key add and delete at the timeline, the preview, the
  // timeline's thumb and marks (not during the preview), and the time shown.
  void OnPanelEvent() override;
  // Both windows shown or hidden; the timeline holds the shot's range and a
  // mark per key, and stands at the foot of the panel area; preview and
  // look-through end, the box and the gizmo come back, the lens is 75 degrees.
  void OpenPanel(int show) override;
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
  // A key at the timeline's value (its marks follow the keys).
  void AddKeyAtSlider();
  void DeleteKeyAtSlider();
  // Starting the preview sets the time to the timeline's value.
  void SetPreview(bool on);
  // While looking through the node, its box and the gizmo are off.
  void SetLookThrough(bool on);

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
  // The timeline's value becomes the time and the scene moves to it.
  void MoveToSliderTime();
  // A mark per key time, in key order, so that mark i is key i.
  void ShowMarks();
  // The keys take their marks' times, sorted by time and kept a frame
  // apart; a mark being dragged stays with its key.
  void TakeMarkTimes();
  // The keys in time order, each at least a frame after the one before;
  // answers the old index of each key in its new place.
  std::vector<int> SortKeysAFrameApart();
  void PlaceTimeline();
  void TakeEditorCamera();
};
