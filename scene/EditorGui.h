// What the nodes' and extensions' editor-mouse operations ask of the GUI in
// each input step: whether it runs, the left button's state as it tracks it,
// the widget event recorded in this step, whether the cursor is over it and
// whether a dialog is open (a built-in one or a modal window of the
// editor's), which then takes all input. The answers are the GUI root's;
// tests install answers of their own.
#pragma once

#include "scene/MouseStep.h"

class EditorGui {
 public:
  // MouseState: the left button went down in this step.
  static constexpr int MousePressed = 1;

  virtual ~EditorGui() = default;

  // The GUI root has been set up (the tools run it; the saver never does).
  virtual bool IsInitialised();
  virtual int MouseState();
  // The last event's code in this step, 0 for none.
  virtual int LastEventCode();
  // The step's cursor in the GUI's units, as its input step takes it.
  virtual bool IsMouseOverGui(const MouseStep& step);
  virtual bool IsModal();

  // The installed answers, or the GUI root's.
  static EditorGui& Current();
  // Null puts the GUI root's answers back. The caller keeps the object
  // alive while it is installed.
  static void Install(EditorGui* answers);
};
