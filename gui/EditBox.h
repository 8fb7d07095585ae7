// The one-line text field: a caret (at the end of the text when the box
// takes the focus, -1 without the focus), a selection from the anchor to the
// caret made with Shift, copy and paste through the clipboard, and input
// styles (the base's style):
//   0 any text, 1 read-only, 2 signed decimal, 3 signed integer,
//   4 unsigned decimal, 5 unsigned integer.
// A paste into a numeric box is taken only when typing its characters at
// the caret would take every one of them (blanks around it aside);
// otherwise the box keeps its text. Typing does not replace a selection. The text
// holds at most TextLength - 1 characters: typing stops there and a paste is
// cut there. Caret and anchor are kept within the text at every key step
// and draw, since a text set while the box has the focus can be shorter.
// The keys struck since the last poll act in the order struck; Enter (or
// keypad Enter) reports 5 and drops the focus, and the keys after it do
// nothing.
#pragma once

#include "engine/render/Color4.h"
#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class EditBox : public BaseWidget {
 public:
  enum InputStyle : int {
    kAnyText = 0,
    kReadOnly = 1,
    kSignedDecimal = 2,
    kSignedInteger = 3,
    kUnsignedDecimal = 4,
    kUnsignedInteger = 5,
  };

  bool CanFocus() override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  void OnKeyInput() override;
  void OnKillFocus() override;
  void OnSetFocus(BaseWidget* widget) override;

  Color4 normalColour;
  Color4 activeColour;
  float textOffsetX = 0.0f;
  const SkinElement* back = nullptr;
  const SkinElement* selText = nullptr;
  const SkinElement* border = nullptr;
  float fontSize = 0.0f;
  // Characters before the caret; -1 = no caret.
  int caret = -1;
  // The other end of the selection; -1 = no selection.
  int anchor = -1;

 private:
  int Length() const;
  void ClampCaret();
  // With Shift the selection starts at the caret unless it has begun;
  // without, it ends.
  void MoveAnchor(bool shift);
  // Inserts at the caret as much of `insert` as fits and moves the caret
  // past it.
  void InsertText(const char* insert);
  // One key struck, with Shift and Ctrl as held at the poll; Enter aside.
  void ApplyKey(int key, bool shift, bool ctrl);
  void RemoveAt(int index);
  void CopySelection();
  // The clipboard's text at the caret, as the style takes it.
  void Paste();
  // The typed character when the style accepts it.
  void Type(int character);
  // Whether a numeric style takes `character` typed into `current`.
  bool Accepts(const char* current, char character) const;
};
