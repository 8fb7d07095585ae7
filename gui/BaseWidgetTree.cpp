// The tree: children and their deletion, lookup by id, the keyboard focus,
// z-order and the mouse capture chain.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "gui/BaseWidget.h"

namespace {

// Keeps the widget tree consistent while widgets are added, moved, deleted, focused and captured.
// Before widgets leave the tree, their pointers are collected into a set, and the focus and
// captures naming them are cleared from the root down; this must happen while the parent links
// still stand. Focus moves between the children of one widget, and raising a widget reorders its
// siblings. A capture is recorded in each ancestor, so mouse input entering at the root finds its
// way.
void Collect(BaseWidget* widget, std::unordered_set<BaseWidget*>& into) {
  into.insert(widget);
  for (BaseWidget* child : widget->children) Collect(child, into);
}

void DropCaptures(BaseWidget* widget, const std::unordered_set<BaseWidget*>& gone) {
  if (gone.count(widget->capture)) widget->capture = nullptr;
  for (BaseWidget* child : widget->children) DropCaptures(child, gone);
}

}  // namespace

// ---- Children -----------------------------------------------------------------

bool BaseWidget::AddChild(BaseWidget* widget) {
  // The widget is not taken out of an earlier parent's list; MoveTo does that before it calls
  // this.
  widget->SetParent(this);
  children.push_back(widget);
  return true;
}

void BaseWidget::RemoveChild(BaseWidget* widget) {
  auto found = std::find(children.begin(), children.end(), widget);
  if (found == children.end()) return;
  ForgetSubtree(widget, true);
  widget->DeleteChildren();
  // Searched again because the deletions above run destructors, and a change to this list would
  // make the first iterator stale.
  children.erase(std::find(children.begin(), children.end(), widget));
}

void BaseWidget::DeleteChildren() {
  ForgetSubtree(this, false);
  std::vector<BaseWidget*> gone;
  // The list is emptied before the deletions, so code run by a destructor finds no half-deleted
  // children in it.
  gone.swap(children);
  for (BaseWidget* child : gone) delete child;
}

void BaseWidget::MoveTo(BaseWidget* newParent) {
  if (!newParent || newParent == parent) return;
  // Meeting this widget on the way up means the target lies in its own subtree, and the move would
  // close a loop.
  for (BaseWidget* above = newParent; above; above = above->parent) {
    if (above == this) return;
  }
  if (parent) {
    parent->ForgetSubtree(this, true);
    std::vector<BaseWidget*>& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  newParent->AddChild(this);
}

void BaseWidget::ForgetSubtree(BaseWidget* subtree, bool withTop) {
  std::unordered_set<BaseWidget*> gone;
  if (withTop) {
    Collect(subtree, gone);
  } else {
    for (BaseWidget* child : subtree->children) Collect(child, gone);
  }
  if (gone.empty()) return;
  if (gone.count(FocusedWidget)) FocusedWidget = nullptr;
  // Any ancestor may hold a capture, so the search starts at the root.
  BaseWidget* top = this;
  while (top->parent) top = top->parent;
  DropCaptures(top, gone);
}

int BaseWidget::IndexOfChild(BaseWidget* widget) {
  auto found = std::find(children.begin(), children.end(), widget);
  return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

BaseWidget* BaseWidget::GetChild(int index) {
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[index];
}

int BaseWidget::GetChildCount() { return static_cast<int>(children.size()); }

BaseWidget* BaseWidget::FindById(const char* wanted) {
  if (strcmp(id, wanted) == 0) return this;
  for (BaseWidget* child : children) {
    if (BaseWidget* found = child->FindById(wanted)) return found;
  }
  return nullptr;
}

// ---- Focus ----------------------------------------------------------------------

void BaseWidget::FocusFirst() {
  for (BaseWidget* child : children) {
    if (!child->CanFocus()) continue;
    child->SetFocused(true);
    return;
  }
}

void BaseWidget::FocusNext() { FocusStep(1); }

void BaseWidget::FocusPrev() { FocusStep(-1); }

void BaseWidget::FocusStep(int step) {
  if (!FocusedWidget || !FocusedWidget->parent) return;
  BaseWidget* start = FocusedWidget;
  int i = IndexOfChild(start);
  if (i < 0) return;
  int count = static_cast<int>(children.size());
  // Adding count keeps the index from going negative: from 0 of 4 with step -1 it is (0 + 4 - 1) %
  // 4 = 3. Coming back to the start ends the search with the focus unchanged.
  for (i = (i + count + step) % count; children[i] != start; i = (i + count + step) % count) {
    if (!children[i]->CanFocus()) continue;
    children[i]->SetFocused(true);
    return;
  }
}

// Called on a widget without the focus, this also takes the focus from the one that has it.
void BaseWidget::OnKillFocus() {
  if (FocusedWidget == this) {
    FocusedWidget = nullptr;
  } else if (FocusedWidget) {
    FocusedWidget->OnKillFocus();
  }
  focused = false;
}

void BaseWidget::OnSetFocus(BaseWidget* widget) {
  if (FocusedWidget && FocusedWidget != widget) FocusedWidget->OnKillFocus();
  FocusedWidget = widget;
  focused = true;
}

// ---- Z-order and capture ----------------------------------------------------------

void BaseWidget::BringToFront() {
  if (!parent) return;
  std::vector<BaseWidget*>& siblings = parent->children;
  auto found = std::find(siblings.begin(), siblings.end(), this);
  if (found == siblings.end()) return;
  siblings.erase(found);
  siblings.push_back(this);
  // This loop clears the focus wherever it is, so the widget takes its own only afterwards.
  for (BaseWidget* sibling : siblings) sibling->SetFocused(false);
  SetFocused(true);
}

// Climbs to the root, writing the widget into each ancestor, and stops at one that already has a
// capture.
void BaseWidget::SetCapture(BaseWidget* widget) {
  if (!parent) {
    capture = widget;
    return;
  }
  if (parent->capture) return;
  parent->capture = widget;
  parent->SetCapture(widget);
}

void BaseWidget::ReleaseCapture(BaseWidget* widget) {
  if (!parent) {
    capture = nullptr;
    return;
  }
  // A capture held for another widget stays, and the climb ends there.
  if (parent->capture != widget) return;
  parent->capture = nullptr;
  parent->ReleaseCapture(widget);
}

// A widget that forwarded input to itself would recurse without end.
BaseWidget* BaseWidget::CaptureTarget() const { return capture == this ? nullptr : capture; }
