// The editor's own windows from their layout files under "Data/Editor/":
// the control panel and the node editor, shown, and the move, rotate and
// scale dialogs, hidden until a command opens them. Runs after the GUI's
// Init and before the scene's, which lays them out.
#pragma once

void LoadEditorWindows();
