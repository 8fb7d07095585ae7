// Mouse dispatch down the tree: to the capture when one is set, else to the
// topmost child under the point (the last child is on top). The wheel and
// the keys are not dispatched here: the GuiRoot sends them to the focused
// widget.
#include "gui/BaseWidget.h"

BaseWidget* BaseWidget::ChildAt(float px, float py) {
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    BaseWidget* candidate = *child;
    if (candidate->visible && candidate->HitTest(px, py) && candidate->enabled) return candidate;
  }
  return nullptr;
}

// Hover ends on the deepest widgets under the point.
void BaseWidget::OnMouseMove(float px, float py) {
  if (BaseWidget* target = CaptureTarget()) {
    target->OnMouseMove(px, py);
    return;
  }
  for (BaseWidget* child : children) child->hover = false;
  for (size_t i = children.size(); i-- > 0;) {
    BaseWidget* child = children[i];
    if (child->visible && child->HitTest(px, py) && child->enabled) {
      child->hover = true;
      hover = false;
    }
    child->OnMouseMove(px, py);
  }
}

BaseWidget* BaseWidget::MouseTarget(float px, float py) {
  BaseWidget* target = CaptureTarget();
  return target ? target : ChildAt(px, py);
}

// A press goes to the capture; without one a widget that can take the
// focus takes it, and the topmost child under the point gets the press.
void BaseWidget::DispatchPress(float px, float py, void (BaseWidget::*press)(float, float)) {
  if (BaseWidget* target = CaptureTarget()) {
    (target->*press)(px, py);
    return;
  }
  if (CanFocus()) {
    if (FocusedWidget) FocusedWidget->OnKillFocus();
    SetFocused(true);
  }
  if (BaseWidget* child = ChildAt(px, py)) (child->*press)(px, py);
}

void BaseWidget::OnLButtonDown(float px, float py) { DispatchPress(px, py, &BaseWidget::OnLButtonDown); }

void BaseWidget::OnLButtonUp(float px, float py) {
  if (BaseWidget* target = MouseTarget(px, py)) target->OnLButtonUp(px, py);
}

void BaseWidget::OnRButtonDown(float px, float py) { DispatchPress(px, py, &BaseWidget::OnRButtonDown); }

void BaseWidget::OnRButtonUp(float px, float py) {
  if (BaseWidget* target = MouseTarget(px, py)) target->OnRButtonUp(px, py);
}

void BaseWidget::OnDoubleClick(float px, float py) {
  if (BaseWidget* target = MouseTarget(px, py)) target->OnDoubleClick(px, py);
}

void BaseWidget::OnTripleClick(float px, float py) {
  if (BaseWidget* target = MouseTarget(px, py)) target->OnTripleClick(px, py);
}
