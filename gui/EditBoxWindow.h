// The one-line text prompt of the GUI ("IDD_EditBoxWin"), a modal dialog the
// root builds once and opens for a caller's text buffer
// (GuiRoot::OpenEditBoxWindow): a "Text" label, the edit box and Ok and
// Cancel, under the caption the opener sets as the window's text.
#pragma once

#include "gui/DialogWindow.h"

class EditBoxWindow : public DialogWindow {
 public:
  bool ApplySkin(GuiSkin* skin) override;
  void Render(GuiSkin* skin) override;
};
