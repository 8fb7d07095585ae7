/*
 * Binds a window to its skin, draws it and moves it by the title bar. ApplySkin resets the drag
 * and finds the elements that drawing and hit-testing use; a press in the title bar starts a drag,
 * DragTo applies each step, and the release applies the last one.
 */
#include "gui/Window.h"

#include "gui/GuiSkin.h"

bool Window::CanFocus() { return false; }

bool Window::ApplySkin(GuiSkin* skin) {
  dragging = false;
  clientArea = border = titleBar = nullptr;
  const WidgetMetrics* metrics = skin->FindWidgetMetrics(GetTypeName());
  // Without metrics the elements stay null, so TitleBarHeight is 0 and no drag can start.
  if (!metrics) return true;
  captionColour = metrics->GetColor("caption_color");
  captionOffsetX = metrics->GetFloat("Caption_offset_x");
  captionOffsetY = metrics->GetFloat("Caption_offset_y");
  clientArea = metrics->FindElement("ClientArea");
  border = metrics->FindElement("Border");
  titleBar = metrics->FindElement("TitleBar");
  SetMarginsFrom(clientArea);
  return true;
}

const char* Window::GetTypeName() { return "Window"; }

void Window::Render(GuiSkin* skin) {
  RenderFrame(skin);
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  skin->DrawText(text, clip, rect.x + captionOffsetX, rect.y + captionOffsetY, skin->fontSize,
                 Tint(captionColour), false, QuadDepth);
}

void Window::OnMouseMove(float px, float py) {
  if (!dragging) {
    BaseWidget::OnMouseMove(px, py);
    return;
  }
  DragTo(px, py);
}

void Window::OnLButtonDown(float px, float py) {
  if (titleBar) {
    GuiRect rect = AbsRect();
    if (rect.x < px && px < rect.x + w && rect.y < py && py < rect.y + TitleBarHeight()) {
      dragging = true;
      lastX = px;
      lastY = py;
    }
    if (!modal) ReleaseCapture(this);
  }
  BaseWidget::OnLButtonDown(px, py);
}

void Window::OnLButtonUp(float px, float py) {
  // The holder is read before any handler runs, as its own release handler may give up the
  // capture.
  BaseWidget* holder = CaptureTarget();
  if (holder) holder->OnLButtonUp(px, py);
  if (dragging) {
    DragTo(px, py);
    dragging = false;
  }
  if (holder) return;
  if (BaseWidget* child = ChildAt(px, py)) child->OnLButtonUp(px, py);
}

void Window::RenderFrame(GuiSkin* skin) {
  GuiRect rect = AbsRect(), clip = GetClipRect(false);
  for (const SkinElement* element : {clientArea, border, titleBar}) {
    skin->DrawElement(element, clip, rect, Tint(), QuadDepth);
  }
}

float Window::TitleBarHeight() const {
  // A height of 0 makes the strict test in OnLButtonDown fail for every point.
  return titleBar && !titleBar->sprites.empty() ? titleBar->sprites[0].h : 0.0f;
}

void Window::DragTo(float px, float py) {
  // Relative steps keep the grabbed spot under the pointer: from 0.40 to 0.45 the window shifts by
  // 0.05.
  x += px - lastX;
  y += py - lastY;
  lastX = px;
  lastY = py;
  if (!modal) SetCapture(this);
}
