// The editor's type panels without the editor, for guishow and for the
// panel tests and benchmark: the GUI root set up with the shipped skin
// (which removes every top-level widget), stand-ins of the control panel's
// type tabs (hidden) and of the node editor's window holding the panel dock
// with its docking collector, every scene type registered, and the scene's
// panel set-up run.
//
// The working folder holds the loose Data folder. The device, the texture
// manager and the effects with their material templates are the caller's
// and come first: the material rollouts are built from the templates
// loaded then.
#pragma once

#include <string>

class NodeGfx;
class SceneNode;

class PanelStage {
 public:
  static constexpr const char* SkinFile = "Data/GUI/Skin.xml";
  // The stand-in's ids are the node editor's own.
  static constexpr const char* ControlPanelId = "IDD_ControlPanel";
  static constexpr const char* EditorWindowId = "IDD_NODEED";
  static constexpr const char* DockCollectorId = "IDNE_RCL";
  static constexpr float EditorWidth = 260.0f;

  // The whole set-up; the types are registered the first time only.
  static void Build();
};

// One type's panel subject: a node of the type, or an extension of it on a
// new node of the first type it may be attached to.
class PanelSubject {
 public:
  PanelSubject() = default;
  PanelSubject(const PanelSubject&) = delete;
  PanelSubject& operator=(const PanelSubject&) = delete;
  ~PanelSubject();

  // False when the registry has no such type (or its parent type is missing).
  bool Make(const std::string& typeKey, bool extensionType);
  const char* DialogId() const;
  const char* GuiFile() const;
  // The type's operations, as the editor runs them; the node's parameter
  // table (a node type's) follows the panel as the editor's selection does.
  void OpenPanel(int show);
  void ReadPanel();
  void OnPanelEvent();
  // The extension and the node destroyed.
  void Release();

  SceneNode* node = nullptr;
  NodeGfx* extension = nullptr;
};
