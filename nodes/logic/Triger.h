// Sends its command list (or one random command of it) TimeToSend seconds
// after it is activated, then deactivates itself.
#pragma once

#include <vector>

#include "nodes/logic/TrigerCommand.h"
#include "scene/SceneNode.h"

class Triger : public SceneNode {
 public:
  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Update(float dt, int code) override;
  void SetActive(bool active) override;
  // Add, Delete and the selection of the command list, and the random flag.
  void OnPanelEvent() override;
  // Shown: the list, the delay and the random flag.
  void OpenPanel(int show) override;
  // The fields into the selected command (each cut to its field) and the delay.
  void ReadPanel() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  virtual void Fire();
  // Every command's target (or "Not set") with the selected one chosen and
  // its fields shown; all empty without a selection.
  virtual void RefreshPanelList();

  std::vector<TrigerCommand> commands;
  int selectedCommand = -1;
  float TimeToSend = 0.0f;
  float countdown = 0.0f;
  bool IsRND = false;
  int lastRandom = -1;

 private:
  int DrawRandomCommand();
};
