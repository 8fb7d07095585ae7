// What the two built-in dialogs share: windows that report the type name
// "Window" (so they take the Window skin), build their children from a
// table when skinned, hand their listener to every child, so the children's
// events reach it under their own ids, and draw a centred title.
#pragma once

#include <cstddef>

#include "gui/Window.h"

class DialogWindow : public Window {
 public:
  enum class PartKind {
    kImage,   // a static showing the picture named by the text
    kSwatch,  // a static showing its colour
    kLabel,   // a static with the text
    kField,   // an edit box with the text
    kButton,  // a button with the text centred
  };
  // One child: its class, id, place and size in the client area, and text.
  struct Part {
    PartKind kind;
    const char* id;
    float x, y, w, h;
    const char* text;
  };

  // Keeps the listener and gives it to every child, last child first.
  void SetListener(WidgetListener* newListener) override;

 protected:
  // The Window skinning, the dialog's size, then the children of the table
  // (the children of an earlier skinning are deleted first).
  void SkinDialog(GuiSkin* skin, float dialogW, float dialogH, const Part* parts, size_t count);
  // Centred in the title bar (without one, in the strip above the client
  // area) at the GUI's text size and in the windows' caption colour, so it
  // reads on the bar as a window's caption does.
  void RenderTitle(GuiSkin* skin, const char* title);
  // The child with the id, or none.
  BaseWidget* PartById(const char* partId);

 private:
  static BaseWidget* MakePart(const Part& part);
};
