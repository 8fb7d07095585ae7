/*
 * Passes on the reporting widget's id, not its pointer, so the root's record can outlive the
 * widget.
 */
#include "gui/GuiListener.h"

#include "gui/GuiRoot.h"

GuiListener g_GuiListener;

void GuiListener::OnEvent(BaseWidget* widget, int code) {
  if (target) target->RecordEvent(widget->GetId(), code);
}
