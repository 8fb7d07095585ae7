/*
 * Gives a tab page its type name, without focus or skin data.
 */
#include "gui/TabSheet.h"

bool TabSheet::CanFocus() { return false; }
bool TabSheet::ApplySkin(GuiSkin* skin) { return true; }
const char* TabSheet::GetTypeName() { return "TabSheet"; }
