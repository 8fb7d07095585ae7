// What every node and extension panel shares: the widget the editor docks the
// type panels in, the one test of a button or field the user pressed, and
// numbers shown in edit boxes and sliders and read back from them. The
// editor reads the selection's panel every frame, so reading a box or a
// slider back must give the value it was shown from.
#pragma once

// The panel layouts of every type load under this widget of the node editor.
// Type panels are rollout collectors themselves, so they stand beside the
// editor's docking collector rather than inside it.
constexpr const char* NodePanelParentId = "IDNE_Panel";

// A left click (event 2) or Enter (event 5) reported for the widget in
// this input step.
bool IsPanelPressed(const char* widgetId);

// The number as "%4.3f", or with `decimals` places.
void ShowPanelNumber(const char* widgetId, float value, int decimals = 3);
// The field's number ("%f"; `otherwise` when the text does not start with
// one or names no finite number, "inf" or "nan").
float ReadPanelNumber(const char* widgetId, float otherwise = 0);
// The field's number into `value`, as ReadPanelNumber reads it, unless the field still shows `value` as
// written with `decimals` places (as ShowPanelNumber writes it): a field the user has not edited leaves
// every digit of the value alone.
void ReadEditedNumber(const char* widgetId, float& value, float otherwise = 0, int decimals = 3);

// The position of a slider that shows `steps`: truncated, with a thousandth
// of a step to spare, so a value the slider set (v x 0.05 + 0.1, v x 0.01
// and the like) shows the position it came from despite float round-off.
int SliderPosition(float steps);
