// Pictures over the finished frame, one at a time: while the scene plays a
// picture chosen at random waits, fades in, holds and fades out, then the
// next is chosen. In the editor the selected node shows its selected entry.
#pragma once

#include <vector>

#include "nodes/logic/MessageEntry.h"
#include "nodes/logic/WidgetQuad.h"
#include "scene/SceneNode.h"

class Messages : public SceneNode {
 public:
  static constexpr int RenderLevel = 25;

  enum Phase { Waiting = 0, FadingIn = 1, Holding = 2, FadingOut = 3 };

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Render(float dt, int level) override;
  void Update(float dt, int code) override;
  // Add, Delete and the selection of the entry list, and the selected
  // entry's picture chosen through the file dialog.
  void OnPanelEvent() override;
  // Shows or hides the panel; the place fields take unsigned decimals.
  void OpenPanel(int show) override;
  // The place fields into the selected entry.
  void ReadPanel() override;
  void BeginPlay() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  // The entry's picture at its place with the alpha (0..1); nothing for an
  // index outside the list.
  void DrawEntry(int index, float alpha);
  // The entries by number with the selected one chosen, its picture's name
  // and its place shown; all empty without a selection.
  void RefreshPanelList();

  float FideTime = 1.5f;
  float ShowTime = 3.0f;
  float DelayToShow = 3.0f;
  int selectedEntry = -1;
  std::vector<MessageEntry> entries;
  WidgetQuad quad;
  int current = -1;
  int phase = Waiting;
  float timer = 0.0f;
  float alpha = 0.0f;

 private:
  void PickEntry();
  bool HasSelection() const;
  // One fade step; a fade time of 0 or less fades at once. True when the
  // fade is done.
  bool StepFade(float dt);
};
