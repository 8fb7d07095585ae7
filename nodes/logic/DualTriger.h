// Walks its list of target nodes sending a first command and, after a second
// delay, a second one to each in turn (or both at once to two neighbouring
// targets), cycling for ever when CycleWork is on.
#pragma once

#include <vector>

#include "nodes/logic/TrigerSending.h"
#include "scene/NodeCommand.h"
#include "scene/SceneNode.h"

class DualTriger : public SceneNode {
 public:
  struct Target {
    char Node[kTrigerTargetSize];
  };

  // The type's descriptor, for the registration list.
  static NodeTypeDesc* Descriptor();

  void Init() override;
  void SaveProperties(TextFileWriter& writer) override;
  void LoadProperties(const TiXmlElement* properties) override;
  void Update(float dt, int code) override;
  void SetActive(bool active) override;
  // The both-commands flag, and Add, Delete and the selection of the targets.
  void OnPanelEvent() override;
  // Shows or hides the panel; the both-commands check box becomes a toggle.
  void OpenPanel(int show) override;
  // The field into the selected target (cut to the field); the check box
  // shows the both-commands flag.
  void ReadPanel() override;
  void BeginPlay() override;
  void Release() override;
  NodeTypeDesc* GetDescriptor() override;
  virtual void Fire();
  // Every target's name (or "Not set"), the selected one in its field.
  virtual void RefreshPanelList();

  char cmd1_name[256] = {};
  char cmd1_p[5][256] = {};
  char cmd2_name[256] = {};
  char cmd2_p[5][256] = {};
  float delay1 = 1.0f;
  float delay2 = 1.0f;
  bool CycleWork = true;
  // The parameters as sent, cut to 31 characters at play start.
  CommandArg sendSlots[2][5] = {};
  std::vector<Target> targets;
  int selectedTarget = -1;
  float countdown = 0.0f;
  int targetIndex = 0;
  int phase = 0;
  bool SendBothCmd = true;

 private:
  void Send(int which, int target);
  void NextTarget();
};
