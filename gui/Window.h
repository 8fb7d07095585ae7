// The top-level frame of the GUI: a client area, a border and a title bar
// with a caption, dragged by its title bar. Children sit in the client area
// (the margins are the "ClientArea" element's offsets). A window reports no
// events. After a drag the window keeps the root's capture, so its next
// press reaches it first and releases it.
#pragma once

#include "engine/render/Color4.h"
#include "gui/BaseWidget.h"
#include "gui/SkinElement.h"

class Window : public BaseWidget {
 public:
  bool CanFocus() override;
  bool ApplySkin(GuiSkin* skin) override;
  const char* GetTypeName() override;
  void Render(GuiSkin* skin) override;
  void OnMouseMove(float px, float py) override;
  void OnLButtonDown(float px, float py) override;
  // A child that holds the window's capture gets the release first, then a
  // drag ends; without such a child the topmost enabled child under the
  // point gets it.
  void OnLButtonUp(float px, float py) override;

  bool dragging = false;
  float lastX = 0.0f, lastY = 0.0f;
  Color4 captionColour;
  float captionOffsetX = 0.0f, captionOffsetY = 0.0f;
  const SkinElement* clientArea = nullptr;
  const SkinElement* border = nullptr;
  const SkinElement* titleBar = nullptr;

 protected:
  // The client area, the border and the title bar over the window.
  void RenderFrame(GuiSkin* skin);
  // The height of the title bar's first sprite; 0 without a title bar.
  float TitleBarHeight() const;

 private:
  // The window follows the pointer's travel since the last step and, unless
  // it is modal, takes the capture (which outlasts the drag).
  void DragTo(float px, float py);
};
