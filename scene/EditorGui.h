// What the nodes' and extensions' editor-mouse operations ask of the GUI in
// each input step: the left button's state as the GUI tracks it, the widget
// event recorded in this step, whether the cursor is over the GUI and
// whether a built-in modal dialog is open. The GUI root answers once the
// tools run it (Install); until then, and in the saver, there is no GUI:
// nothing pressed, no event, nothing in the way. Tests install their own.
#pragma once

class EditorGui {
 public:
  // MouseState: the left button went down in this step.
  static constexpr int MousePressed = 1;

  virtual ~EditorGui() = default;

  virtual bool IsInitialised() { return false; }
  virtual int MouseState() { return 0; }
  // The last event's code in this step, 0 for none.
  virtual int LastEventCode() { return 0; }
  virtual bool IsMouseOverGui(int pixelX, int pixelY) { return false; }
  virtual bool IsModal() { return false; }

  // The installed answers, or the no-GUI ones.
  static EditorGui& Current();
  // Null puts the no-GUI answers back. The caller keeps the object alive
  // while it is installed.
  static void Install(EditorGui* answers);
};
