// The one root of the widget tree, through which everything outside the GUI
// reaches widgets: its creating operations make widgets under a parent named
// by id, its by-id operations read and change them (GuiByIdOperations.h),
// and callers learn what the user did by polling IsEvent once a frame.
//
// The tools call Init once, then UpdateInput, UpdateKeyboard and Render
// every frame; the screensaver calls none of them. Each input step empties
// the last-event record first and every event overwrites it, so exactly the
// last event of a step is seen until the next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "gui/BaseWidget.h"
#include "gui/GuiByIdOperations.h"
#include "gui/GuiSkin.h"
#include "gui/LayoutTokens.h"
#include "gui/PointerRecord.h"

struct LayoutKeyword;

class GuiRoot : public BaseWidget {
 public:
  // The mouse-button machine: one state per input step.
  enum MouseState : int {
    kMouseIdle = 0,
    kLeftPressed = 1,
    kLeftHeld = 2,
    kLeftReleased = 3,
    kRightPressed = 4,
    kRightHeld = 5,
    kRightReleased = 6,
    kDoubleClicked = 7,
    kTripleClicked = 8,
  };
  // The scale from the input device's wheel value to OnMouseWheel's delta.
  static constexpr float WheelScale = 0.01f;
  // The built-in dialog that is open, if any.
  static constexpr int NoModalDialog = 0;
  static constexpr int ColorPickerOpen = 1;
  static constexpr int EditBoxWindowOpen = 2;

  GuiRoot();

  // The listener writes into this root; the root is skinned (3200 x 3200),
  // every top-level widget is deleted and the skin file is loaded.
  void Init(const char* skinFileName);
  // The per-frame mouse step with the pointer of this frame; while not
  // active only the button machine moves and the record is emptied.
  void UpdateInput(const PointerRecord& pointer, bool active);
  // The focused widget reads its keys; an open built-in dialog then sees
  // what they reported.
  void UpdateKeyboard();
  // The tree with the GUI's render states around it.
  void Render();
  using BaseWidget::Render;
  bool IsEvent(const char* widgetId, int code);
  // A dialog is open, or a visible top-level widget is under the point:
  // while a dialog is open every input is its own.
  bool IsMouseOverGui(float px, float py);
  // A modal window is shown: a built-in dialog, or a window a caller made
  // modal (SetModalById).
  bool IsDialogOpen();
  // The pointer in the GUI's units: pixels, or the virtual screen in virtual metrics.
  void ToGuiUnits(const PointerRecord& pointer, float& px, float& py) const;

  // ---- Creating widgets ---------------------------------------------------
  // The steps every creating operation takes, with a widget of the class
  // made here: it joins the parent named by id (nothing when no widget has
  // that id), takes its id and the skin, is placed and sized, gets an empty
  // text and is shown, and reports to the global listener with `withListener`.
  template <class Widget>
  void AddWidget(const char* parentId, const char* widgetId, float px, float py, float pw, float ph,
                 bool withListener) {
    if (BaseWidget* parentWidget = FindById(parentId)) {
      Attach(parentWidget, new Widget(), widgetId, px, py, pw, ph, withListener);
    }
  }
  // The same steps under a parent already found (none: nothing made),
  // answering the new widget (none when the parent refused it): for callers
  // that build many widgets into one parent and set each up as it is made,
  // without looking the parent and the widget up by id every time.
  template <class Widget>
  BaseWidget* AddWidgetTo(BaseWidget* parentWidget, const char* widgetId, float px, float py, float pw,
                          float ph, bool withListener) {
    if (!parentWidget) return nullptr;
    return Attach(parentWidget, new Widget(), widgetId, px, py, pw, ph, withListener);
  }
  // A window on the root: id and skin first, then it joins the root; no listener.
  template <class Widget>
  void AddWindowWidget(const char* widgetId, float px, float py, float pw, float ph) {
    AttachWindow(new Widget(), widgetId, px, py, pw, ph);
  }
  // A page at (0, 0) filling the parent's client area; it starts hidden,
  // without a listener.
  template <class Widget>
  void AddTabSheetWidget(const char* parentId, const char* widgetId) {
    if (BaseWidget* parentWidget = FindById(parentId)) AttachTabSheet(parentWidget, new Widget(), widgetId);
  }

  // The named creating operations, one per widget class. AddWindow makes a
  // shown window on the root; the others do nothing for an unknown parent;
  // panels and tab controls get no listener, and a tab sheet starts hidden.
  void AddWindow(const char* widgetId, float px, float py, float pw, float ph);
  void AddButton(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddCheckBox(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddStatic(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddScrollBar(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddPanel(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddTabControl(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddEditBox(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddRollout(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddRolloutCollector(const char* parentId, const char* widgetId, float px, float py, float pw,
                           float ph);
  void AddSlider(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddListBox(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddComboBox(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddTreeList(const char* parentId, const char* widgetId, float px, float py, float pw, float ph);
  void AddTabSheet(const char* parentId, const char* widgetId);

  // ---- Layout files ---------------------------------------------------------
  // Widgets from a layout file (LayoutTokens.h): its sections, each a window
  // on the root, a panel or a rollout collector under the parent, start
  // hidden with the widgets of their blocks in them. A file that cannot be
  // read creates nothing; that, and a file that ends inside an entry, is
  // noted in the log. Words that are no keyword are skipped one at a time.
  void LoadWindowFile(const char* fileName);
  void LoadPanelFile(const char* fileName, const char* parentId);
  void LoadRolloutCollectorFile(const char* fileName, const char* parentId);
  // One "begin" ... "end" block of entries under the widget with the id; a
  // first word other than "begin" is taken and nothing is read; the end of
  // the file ends the block as "end" does. Entries under no widget create
  // nothing, their tokens are still read.
  void ReadLayoutBlock(LayoutTokens& file, const char* parentId);

  // ---- Built-in dialogs -------------------------------------------------------
  // The colour picker "IDD_ColorPicker" and the text prompt "IDD_EditBoxWin",
  // hidden on the root. While one is open it is modal: the root's capture
  // names it, and every input step runs its update.
  void CreateDialogs();
  // The picker on the caller's four values (taken as 0..1): every input step
  // writes its colour into them, so the caller sees it change live; Ok
  // leaves them so and Cancel puts back their values at opening. Enter in
  // one of its fields takes the field's number (0..255). Nothing opens
  // when the picker does not exist.
  void OpenColorPicker(float& red, float& green, float& blue, float& alpha);
  void UpdateColorPicker();
  // The prompt under the caption, with the buffer's text in its edit box of
  // the input style (EditBox.h). Ok copies the edit text into the buffer (at
  // most bufferSize - 1 characters and the terminating zero) and records
  // event 13 as "IDD_EditBoxWin"; Cancel leaves the buffer.
  void OpenEditBoxWindow(const char* caption, char* buffer, size_t bufferSize, int editStyle);
  void UpdateEditBoxWindow();

  // ---- Operations by id -----------------------------------------------------
  // Modal: the root's capture names the widget and the widget comes to the
  // front; not modal: the root's capture is released.
  void SetModalById(const char* widgetId, bool flag);
  // In the middle of the back buffer (pixel mode) or of the 1024 x 768
  // virtual screen.
  void CenterOnScreenById(const char* widgetId);
  BaseWidget* FindWidget(const char* widgetId);
  void DeleteAll();
#define GUI_DECLARE_BY_ID(Result, Name, Params, Call, Unknown) Result Name Params;
  GUI_BY_ID_OPERATIONS(GUI_DECLARE_BY_ID)
#undef GUI_DECLARE_BY_ID

  // The listener's write: the id (cut to its field) and the code.
  void RecordEvent(const char* widgetId, int code);

  // ---- Diagnostics ------------------------------------------------------------
  // The ids that a by-id operation or IsEvent was given, since Init, that
  // named no widget: a caller asking for a widget its layout file lacks.
  // Each is written to the log once, when it is first met.
  const std::set<std::string, std::less<>>& MissingIds() const { return missingIds_; }

  // ---- State ------------------------------------------------------------
  char lastEventId[IdLength];
  int lastEventCode;
  int mouseState;
  GuiSkin skin;
  // 0 none, 1 the colour picker, 2 the edit-box window.
  int modalMode;
  // The picker's colour at opening, and where it writes red, green, blue
  // and alpha.
  float keptColour[4];
  float* colourTargets[4];
  // Where the prompt's text goes on Ok, and the buffer's size.
  char* textTarget;
  size_t textTargetSize;

 private:
  // The creating steps; each answers the widget, or none when the parent
  // refused it (and it was deleted).
  BaseWidget* Attach(BaseWidget* parentWidget, BaseWidget* widget, const char* widgetId, float px, float py,
                     float pw, float ph, bool withListener);
  BaseWidget* AttachWindow(BaseWidget* window, const char* widgetId, float px, float py, float pw, float ph);
  BaseWidget* AttachTabSheet(BaseWidget* parentWidget, BaseWidget* sheet, const char* widgetId);
  // The layout reader: the file's sections of one keyword under the parent,
  // a block under a widget found already (none: nothing is created), and
  // one entry's fields, options and caption, answering the widget made.
  void ReadLayoutFile(const char* fileName, const LayoutKeyword& section, BaseWidget* parentWidget);
  void ReadBlock(LayoutTokens& file, BaseWidget* parentWidget);
  BaseWidget* ReadEntry(LayoutTokens& file, const LayoutKeyword& keyword, BaseWidget* parentWidget);
  BaseWidget* CreateEntry(const LayoutKeyword& keyword, BaseWidget* parentWidget, const char* widgetId,
                          float px, float py, float pw, float ph);
  // The open dialog's update, after the mouse and again after the keys.
  void UpdateModalDialog();
  // Ok or Cancel: the button reported a release or Enter this step.
  bool IsPressed(const char* buttonId);
  // Hides the dialog and ends its modal state.
  void CloseDialog(const char* dialogId);
  // Notes an id that named no widget, once; nothing before Init.
  void NoteMissingId(const char* widgetId);
  // The button machine, with one rule before its own: a left press among
  // the poll's events (`leftStruck`) starts a new press from every state
  // but the right button's, also while the left button reads as held, since
  // it went up and down again between two polls.
  void AdvanceMouseState(bool leftStruck);
  // The poll's left presses in order at their own times; a single press
  // that another follows in the same poll is released in between.
  void DispatchLeftPresses(float px, float py, const uint32_t* times, int count);
  // One press at `time` (ms): counted against the last one's time.
  void DispatchLeftPress(float px, float py, uint32_t time);
  // The focused widget loses the focus and the reference is cleared.
  static void Unfocus();

  bool initialised_ = false;
  std::set<std::string, std::less<>> missingIds_;
};

extern GuiRoot g_GuiRoot;
