// The root's named creating operations: each makes its widget class through
// the creating steps of GuiRoot.h.
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/ComboBox.h"
#include "gui/EditBox.h"
#include "gui/GuiRoot.h"
#include "gui/ListBox.h"
#include "gui/Panel.h"
#include "gui/RollOut.h"
#include "gui/RollOutCl.h"
#include "gui/ScrollBar.h"
#include "gui/Slider.h"
#include "gui/Static.h"
#include "gui/TabSheet.h"
#include "gui/TabSheetCntrl.h"
#include "gui/TreeList.h"
#include "gui/Window.h"

namespace {

// Names for the withListener argument of AddWidget. With true, Attach hands the widget
// g_GuiListener, which is how its events reach the record that IsEvent reads.
const bool kListener = true;
const bool kNoListener = false;

}  // namespace

// No parent is looked up, as the window joins the root itself. It gets no listener here, so its
// own events are not recorded unless one is set later.
void GuiRoot::AddWindow(const char* widgetId, float px, float py, float pw, float ph) {
  AddWindowWidget<Window>(widgetId, px, py, pw, ph);
}

// An unknown parent is passed over silently: the id is not added to the missing ones. A widget id
// already in use is not checked either, and later lookups by id answer the first match in
// depth-first order.
void GuiRoot::AddButton(const char* parentId, const char* widgetId, float px, float py, float pw, float ph) {
  AddWidget<Button>(parentId, widgetId, px, py, pw, ph, kListener);
}

void GuiRoot::AddCheckBox(const char* parentId, const char* widgetId, float px, float py, float pw,
                          float ph) {
  AddWidget<CheckBox>(parentId, widgetId, px, py, pw, ph, kListener);
}

// Static text gets the listener as well, so whatever events it reports can be polled like a
// button's.
void GuiRoot::AddStatic(const char* parentId, const char* widgetId, float px, float py, float pw, float ph) {
  AddWidget<Static>(parentId, widgetId, px, py, pw, ph, kListener);
}

void GuiRoot::AddScrollBar(const char* parentId, const char* widgetId, float px, float py, float pw,
                           float ph) {
  AddWidget<ScrollBar>(parentId, widgetId, px, py, pw, ph, kListener);
}

// The missing listener concerns the panel alone; widgets created inside it get their own through
// their own creating calls.
void GuiRoot::AddPanel(const char* parentId, const char* widgetId, float px, float py, float pw, float ph) {
  AddWidget<Panel>(parentId, widgetId, px, py, pw, ph, kNoListener);
}

void GuiRoot::AddTabControl(const char* parentId, const char* widgetId, float px, float py, float pw,
                            float ph) {
  AddWidget<TabSheetCntrl>(parentId, widgetId, px, py, pw, ph, kNoListener);
}

void GuiRoot::AddEditBox(const char* parentId, const char* widgetId, float px, float py, float pw, float ph) {
  AddWidget<EditBox>(parentId, widgetId, px, py, pw, ph, kListener);
}

void GuiRoot::AddRollout(const char* parentId, const char* widgetId, float px, float py, float pw, float ph) {
  AddWidget<RollOut>(parentId, widgetId, px, py, pw, ph, kListener);
}

// The collector is given the listener, unlike the panel, although both serve as parents for layout
// sections.
void GuiRoot::AddRolloutCollector(const char* parentId, const char* widgetId, float px, float py, float pw,
                                  float ph) {
  AddWidget<RollOutCl>(parentId, widgetId, px, py, pw, ph, kListener);
}

void GuiRoot::AddSlider(const char* parentId, const char* widgetId, float px, float py, float pw, float ph) {
  AddWidget<Slider>(parentId, widgetId, px, py, pw, ph, kListener);
}

void GuiRoot::AddListBox(const char* parentId, const char* widgetId, float px, float py, float pw, float ph) {
  AddWidget<ListBox>(parentId, widgetId, px, py, pw, ph, kListener);
}

void GuiRoot::AddComboBox(const char* parentId, const char* widgetId, float px, float py, float pw,
                          float ph) {
  AddWidget<ComboBox>(parentId, widgetId, px, py, pw, ph, kListener);
}

void GuiRoot::AddTreeList(const char* parentId, const char* widgetId, float px, float py, float pw,
                          float ph) {
  AddWidget<TreeList>(parentId, widgetId, px, py, pw, ph, kListener);
}

// There is no rectangle to pass: the page's size comes from the parent's size and margins at this
// moment, so those must be set first. The page stays hidden until something shows it.
void GuiRoot::AddTabSheet(const char* parentId, const char* widgetId) {
  AddTabSheetWidget<TabSheet>(parentId, widgetId);
}
