// A bare spline path that other nodes follow through the track extension.
#pragma once

#include "nodes/logic/SplineMotionState.h"
#include "nodes/logic/SplinePath.h"
#include "scene/MarkerMesh.h"
#include "scene/SceneNode.h"

class Track : public SceneNode {
 public:
  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // The path buttons; the panel follows every change they make.
  void OnPanelEvent() override;
  // Shows or hides the panel and restarts the path.
  void OpenPanel(int show) override;
  // The selected key's speed and the loop check box.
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

  SplineMotionState motion;
  SplinePath path;
  MarkerMesh marker;

 private:
  void RefreshPanel();
};
