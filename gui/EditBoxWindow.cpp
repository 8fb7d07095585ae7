/*
 * Lays out the text prompt from a fixed table of parts and draws its frame and caption; each
 * skinning rebuilds the children, which puts the field's text back to "0".
 */
#include "gui/EditBoxWindow.h"

namespace {

const float kPromptWidth = 320.0f;
const float kPromptHeight = 123.0f;

const DialogWindow::Part kParts[] = {
    {DialogWindow::PartKind::kLabel, "", 20, 20, 70, 26, "Text"},
    {DialogWindow::PartKind::kField, "IDD_EBW_EDITBOX", 90, 20, 200, 26, "0"},
    {DialogWindow::PartKind::kButton, "IDD_EBW_OK", 90, 55, 70, 26, "Ok"},
    {DialogWindow::PartKind::kButton, "IDD_EBW_CANCEL", 170, 55, 70, 26, "Cancel"},
};

}  // namespace

bool EditBoxWindow::ApplySkin(GuiSkin* skin) {
  SkinDialog(skin, kPromptWidth, kPromptHeight, kParts, sizeof kParts / sizeof kParts[0]);
  return true;
}

void EditBoxWindow::Render(GuiSkin* skin) {
  // The frame is drawn first and the title after it.
  RenderFrame(skin);
  RenderTitle(skin, text);
}
