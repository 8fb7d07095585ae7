// The extension that binds the node carrying it (the owner) to another node
// (the target), found by name among the models, camera tracks and static
// cameras, and every frame places the owner at a fixed offset from the
// target's frame: the target's own, or one of a model's locators, animated
// with its skeleton. With AttachSize the owner's scale and the offset follow
// the target's scale. While attached the owner is not free to move.
#pragma once

#include "platform/d3dx9/D3DX9Math.h"
#include "scene/NodeGfx.h"

class Attach : public NodeGfx {
 public:
  static constexpr int NameSize = 128;

  void Save(TextFileWriter& writer) override;
  void Load(const TiXmlElement* properties) override;
  void AttachTo(SceneNode* node) override;
  void Update(float dt, int code) override;
  // The gizmo moves the offset from the target's frame; without a target it
  // is disabled.
  void ApplyGizmo() override;
  void SyncGizmo() override;
  // The H key (unless a text field has the focus) or the reset button puts
  // the owner on the frame itself; choosing a target or a locator keeps the
  // owner where it stands.
  void OnPanelEvent() override;
  // While the panel is shown the target does not update, so the offset is
  // set against a frame that holds still.
  void OpenPanel(int show) override;
  void ReadPanel() override;
  void Release() override;
  GfxTypeDesc* GetDescriptor() override;
  // The target's frame: its rotation with its position as the translation,
  // or the animated world matrix of a model target's locator. The output is
  // left as it was without a target.
  virtual void GetFrameMatrix(D3DXMATRIX& out);

  // The type's descriptor, for the registration list.
  static GfxTypeDesc* Descriptor();

  // The named groups searched, in order; a match in a later group replaces
  // one from an earlier group, and the owner's own Name is passed over.
  void FindTarget();
  // The parameters a copy takes: AttachName, AttachSize, Offset, LocatorIndex.
  void CopyParamsFrom(const Attach& source);

  D3DXMATRIX Offset;
  // Kept only while it is still a member of the group it was found in.
  SceneNode* target = nullptr;
  const char* targetGroup = nullptr;
  char AttachName[NameSize] = {};
  int LocatorIndex = -1;
  bool targetIsModel = false;
  bool AttachSize = true;
  float ratio[3] = {1.0f, 1.0f, 1.0f};

 private:
  bool TargetStillThere() const;
  // Switches the target's updates, when it is still there.
  void SetTargetUpdates(bool enabled);
  // Offset := the owner's transform x inverse(frame).
  void KeepOwnerPlace();
  void FillTargetList();
  // The locators of a model target's mesh; empty for any other target.
  void FillLocatorList();
  void ChooseTarget();
  void ChooseLocator();
  void FollowTargetScale();
  void TakeRatios();
};
