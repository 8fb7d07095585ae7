// What every node and extension panel shares: the widget the editor docks the
// type panels in, and the one test of a button or field the user pressed.
#pragma once

// The panel layouts of every type load under this widget of the node editor.
// Type panels are rollout collectors themselves, so they stand beside the
// editor's docking collector rather than inside it.
constexpr const char* NodePanelParentId = "IDNE_Panel";

// A left click (event 2) or Enter (event 5) reported for the widget in
// this input step.
bool IsPanelPressed(const char* widgetId);
