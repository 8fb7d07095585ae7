// The extension that makes its node follow a Track node's path while the
// node is active: it moves and turns the node, fires a trigger node each time
// the path wraps past its end and the actions' trigger nodes when their keys
// are passed. The node's transform is kept at play start and given back when
// play stops.
#pragma once

#include <vector>

#include "nodes/logic/SplineMotionState.h"
#include "nodes/logic/TrackAction.h"
#include "platform/d3dx9/D3DX9Math.h"
#include "scene/NodeGfx.h"

class Track;

class GFXTrack : public NodeGfx {
 public:
  static constexpr int NameSize = 128;

  void Save(TextFileWriter& writer) override;
  void Load(const TiXmlElement* properties) override;
  void AttachTo(SceneNode* node) override;
  void Update(float dt, int code) override;
  void Render(float dt, int level) override;
  void SyncGizmo() override;
  // The action list's buttons and selection, the test toggle, the track
  // chosen by name, the extra turn; the wrap trigger from its field.
  void OnPanelEvent() override;
  // Shown: the tracks listed with the followed one selected, the wrap
  // trigger and the actions; hidden: a running test stops and gives the
  // node its place back.
  void OpenPanel(int show) override;
  // The test check box, the turn slider; the selected action's trigger
  // from its field.
  void ReadPanel() override;
  // Picks the key of the selected action on the track's path.
  void OnEditorMouse(const MouseStep& step) override;
  void BeginPlay() override;
  void EndPlay() override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;
  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  // The first member of the group "Track" named exactly TrackName, found
  // afresh on every use so that a deleted Track is never reached; null for none.
  Track* FindTrack() const;

  char TrackName[NameSize] = {};
  int selectedAction = -1;
  std::vector<TrackAction> actions;
  char TrigerName[NameSize] = {};
  bool running = false;
  SplineMotionState motion;
  float Rotate = 0;
  D3DXVECTOR3 savedPosition = D3DXVECTOR3(0, 0, 0);
  D3DXMATRIX savedRotation;

 private:
  void Follow(Track& track, float dt);
  void FireActions(int key, int segmentCount) const;
  void PlaceParent();
  void RestoreParent();
  // Every Track's Name into the track list, the followed one selected.
  void ListTracks();
  // A running test stops and gives the node its place back; otherwise
  // following starts as at play start, when the track can be travelled.
  void ToggleTest();
  void RefreshActionList();
};
