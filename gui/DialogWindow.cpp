/*
 * Builds a dialog's children from a table of parts and finds them again by id. SkinDialog replaces
 * the whole set on each call, so a pointer from PartById is good only until the next skinning.
 * SetListener reaches the children present when it is called.
 */
#include "gui/DialogWindow.h"

#include <cstring>

#include "engine/render/TextureManager.h"
#include "gui/Button.h"
#include "gui/EditBox.h"
#include "gui/GuiSkin.h"
#include "gui/Static.h"

void DialogWindow::SetListener(WidgetListener* newListener) {
  listener = newListener;
  for (auto child = children.rbegin(); child != children.rend(); ++child) (*child)->SetListener(newListener);
}

void DialogWindow::SkinDialog(GuiSkin* skin, float dialogW, float dialogH, const Part* parts, size_t count) {
  Window::ApplySkin(skin);
  SetSize(dialogW, dialogH);
  DeleteChildren();
  for (size_t i = 0; i < count; ++i) {
    const Part& part = parts[i];
    BaseWidget* widget = MakePart(part);
    AddChild(widget);
    widget->SetId(part.id);
    widget->ApplySkin(skin);
    // Set after ApplySkin, so the table has the last word on place and size.
    widget->SetPos(part.x, part.y);
    widget->SetSize(part.w, part.h);
    widget->Show();
    if (part.kind == PartKind::kImage) widget->SetImage(g_TextureManager.Load(part.text, "", true));
    if (part.kind == PartKind::kImage || part.kind == PartKind::kSwatch) {
      widget->SetShowImage(true);
      widget->SetText("");
    } else {
      widget->SetText(part.text);
    }
    if (part.kind == PartKind::kButton) widget->SetCenterText(true);
  }
}

BaseWidget* DialogWindow::MakePart(const Part& part) {
  if (part.kind == PartKind::kField) return new EditBox();
  if (part.kind == PartKind::kButton) return new Button();
  // Images, swatches and labels share one class; SkinDialog tells them apart by the picture or
  // text it sets.
  return new Static();
}

void DialogWindow::RenderTitle(GuiSkin* skin, const char* title) {
  GuiRect rect = AbsRect();
  float barHeight = TitleBarHeight();
  GuiRect strip{rect.x, rect.y, w, barHeight > 0.0f ? barHeight : marginTop};
  skin->DrawTextCentered(title, GetClipRect(false), strip, skin->fontSize, Tint(captionColour), QuadDepth);
}

BaseWidget* DialogWindow::PartById(const char* partId) {
  // Compared exactly, case included, and the first match wins, so parts to be looked up need
  // distinct ids.
  for (BaseWidget* child : children) {
    if (strcmp(child->GetId(), partId) == 0) return child;
  }
  return nullptr;
}
