// A camera flight along a spline path: the saver controller plays it as a
// playlist item (restart, advance every frame, publish the camera, fire the
// start and end trigger nodes); in the editor it can be looked through.
#pragma once

#include "nodes/logic/SplineMotionState.h"
#include "nodes/logic/SplinePath.h"
#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"

class CameraTrack : public SceneNode {
 public:
  static constexpr int TrigerSize = 128;

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  void ApplyGizmo() override;
  // Enabled only while selected and not looked through.
  void SyncGizmo() override;
  // The path buttons, then the trigger names from their fields.
  void OnPanelEvent() override;
  // Shows or hides the panel, restarts the path and shows the lens and triggers.
  void OpenPanel(int show) override;
  // The selected key's fields, the check boxes and the FOV (5..120).
  void ReadPanel() override;
  void OnEditorMouse(const MouseStep& step) override;
  void OnEditorKeys() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  // Restart and Advance of the path on the node motion state.
  void Restart(int segment);
  void Advance(float dt);
  // The node position and the view camera from the node motion state.
  void PublishCamera();
  // The editor preview; nothing until the path can be travelled.
  void ToggleLookThrough();

  SplineMotionState motion;
  SplinePath path;
  MarkerMesh marker;
  char cStartTriger[TrigerSize] = {};
  char cEndTriger[TrigerSize] = {};
  float FOV = 60.0f;
  bool lookThrough = false;

 private:
  void RefreshPanel();
};
