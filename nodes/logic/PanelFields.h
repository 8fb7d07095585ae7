// The fields of the logic nodes' editor panels, reached by widget id: the
// panel shown or hidden, texts copied into fixed-size members (cut to the
// member, never past it) and the files the panels choose through the
// open-file dialog. Numbers are shown and read back as in every panel
// (scene/NodePanel.h).
#pragma once

#include <cstddef>

#include "scene/NodePanel.h"

struct FileParam;

// Shows or hides the panel (any widget) of that id.
void ShowNodePanel(const char* dialogId, int show);
// The field's text cut to size - 1 characters.
void ReadPanelText(const char* widgetId, char* member, size_t size);
template <size_t Size>
void ReadPanelText(const char* widgetId, char (&member)[Size]) {
  ReadPanelText(widgetId, member, Size);
}
// The open-file dialog from "\Data\" with the file's filter, after the first
// buffer is brought to the front; a chosen file's name and folder are cut to
// the record's fields. False on cancel, the record untouched.
bool ChoosePanelFile(FileParam& file);
