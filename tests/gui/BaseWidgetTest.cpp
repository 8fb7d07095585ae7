/*
 * Checks the base widget's layout, clipping, input dispatch, focus, capture and child ownership on
 * a small fixed widget tree. The table-driven tests build a fresh Tree for each case, act on it,
 * and compare the widgets' state or the log that the probes write as events reach them. The focus
 * pointer and the probe log outlive a Tree, so it empties the log once built and drops the focus
 * when destroyed. The deletion and move tests put focus and capture on the deepest widget, so that
 * references to it run from there up to the root before its branch is removed or moved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/files/TagTable.h"
#include "gui/BaseWidget.h"
#include "tests/gui/ProbeWidget.h"
#include "tests/support/TestSupport.h"

namespace {

using test::AddProbe;
using test::ProbeLog;
using test::ProbeWidget;

// A root skinned without a skin (3200 x 3200) holding a window at (100, 50),
// 200 x 100, whose client area is inset by (4, 20, 4, 4), with two children
// that overlap between x 40 and 50 and a grandchild in the second.
struct Tree {
  BaseWidget root;
  // These pointers only refer into the tree under root. A case that deletes or removes a branch
  // must not use the pointers into it afterwards.
  ProbeWidget* window;
  ProbeWidget* first;
  ProbeWidget* second;
  ProbeWidget* inner;

  Tree() {
    root.ApplySkin(nullptr);
    window = AddProbe(&root, "window", 100, 50, 200, 100);
    // With these margins the client area starts at (104, 70) on screen and measures 192 x 76, that
    // is 200 - 4 - 4 by 100 - 20 - 4. The expected numbers in the cases build on this.
    window->marginLeft = window->marginRight = window->marginBottom = 4;
    window->marginTop = 20;
    // On screen, first spans x 104 to 154 and second 144 to 194, both y 70 to 90; inner spans x
    // 149 to 159, y 75 to 85. The points pressed or hovered in the cases are picked from these
    // ranges.
    first = AddProbe(window, "first", 0, 0, 50, 20);
    second = AddProbe(window, "second", 40, 0, 50, 20);
    inner = AddProbe(second, "inner", 5, 5, 10, 10);
    ProbeLog().clear();
  }
  // Runs before root is destroyed, so the next case does not start with a focus pointer into this
  // tree.
  ~Tree() { FocusedWidget = nullptr; }
};

void ExpectRect(const GuiRect& rect, float x, float y, float w, float h, const char* what) {
  EXPECT_FLOAT_EQ(rect.x, x) << what;
  EXPECT_FLOAT_EQ(rect.y, y) << what;
  EXPECT_FLOAT_EQ(rect.w, w) << what;
  EXPECT_FLOAT_EQ(rect.h, h) << what;
}

std::vector<std::string> Log() { return ProbeLog(); }

TEST(BaseWidget, RulesOfTheBase) {
  // The rule is the trace label shown when a check fails; check may change its tree freely, since
  // no other case sees it.
  struct Case {
    const char* rule;
    std::function<void(Tree&)> check;
  };
  const Case cases[] = {
      {"children sit in the parent's client area",
       [](Tree& t) {
         float x = 0, y = 0;
         t.inner->GetAbsPos(x, y);
         EXPECT_FLOAT_EQ(x, 100 + 4 + 40 + 5);
         EXPECT_FLOAT_EQ(y, 50 + 20 + 0 + 5);
       }},
      {"a child hanging over the left edge clips to the client area and its own right edge",
       [](Tree& t) {
         t.first->SetPos(-10, 0);
         // The widget would span x 94 to 144; the client edge at 104 cuts 10 off the left, leaving
         // 40.
         ExpectRect(t.first->GetClipRect(false), 104, 70, 40, 20, "left overhang");
         t.first->SetPos(180, 0);
         // Starts at 104 + 180 = 284, and the client area ends at 296, so 12 of the 50 remain.
         ExpectRect(t.first->GetClipRect(false), 284, 70, 12, 20, "right overhang");
       }},
      {"a child outside the client area is clipped away",
       [](Tree& t) {
         // The top lands at 70 + 90 = 160, below the client area's end at 146. An empty clip shows
         // as a height of zero or less, so callers must not expect exactly zero.
         t.first->SetPos(0, 90);
         GuiRect clip = t.first->GetClipRect(false);
         EXPECT_LE(clip.h, 0.0f);
       }},
      {"the inset clip is the client area, within the ancestors'",
       [](Tree& t) {
         ExpectRect(t.window->GetClipRect(true), 104, 70, 192, 76, "window client");
         ExpectRect(t.window->GetParentClipRect(), 0, 0, 3200, 3200, "root");
         ExpectRect(t.root.GetParentClipRect(), 0, 0, 1, 1, "no parent");
       }},
      {"edges do not hit",
       [](Tree& t) {
         EXPECT_FALSE(t.window->HitTest(100, 60));
         EXPECT_FALSE(t.window->HitTest(300, 60));
         EXPECT_FALSE(t.window->HitTest(150, 50));
         EXPECT_FALSE(t.window->HitTest(150, 150));
         EXPECT_TRUE(t.window->HitTest(100.5f, 149.5f));
       }},
      {"a press on overlapping children goes to the later one, and to the other after BringToFront",
       [](Tree& t) {
         // x 146 lies in both children but left of inner, which starts at 149, so only the overlap
         // decides who gets the press.
         t.root.OnLButtonDown(146, 80);
         EXPECT_EQ(Log(), (std::vector<std::string>{"window:down", "second:down"}));
         ProbeLog().clear();
         t.first->BringToFront();
         // Index 1 is the last of two children: later children lie on top and are asked first.
         // BringToFront also gives the widget the focus.
         EXPECT_EQ(t.window->IndexOfChild(t.first), 1);
         EXPECT_EQ(FocusedWidget, t.first);
         t.root.OnLButtonDown(146, 80);
         EXPECT_EQ(Log(), (std::vector<std::string>{"window:down", "first:down"}));
       }},
      {"hidden and disabled children get no press",
       [](Tree& t) {
         t.second->Hide();
         t.first->SetEnabled(false);
         // With both children out of the way, the press and the release stop at the window beneath
         // them.
         t.root.OnLButtonDown(146, 80);
         t.root.OnLButtonUp(146, 80);
         EXPECT_EQ(Log(), (std::vector<std::string>{"window:down", "window:up"}));
       }},
      {"hover ends on the deepest widget under the point",
       [](Tree& t) {
         t.root.OnMouseMove(150, 80);
         EXPECT_TRUE(t.inner->hover);
         EXPECT_FALSE(t.second->hover);
         EXPECT_FALSE(t.window->hover);
         t.root.OnMouseMove(190, 80);
         EXPECT_TRUE(t.second->hover);
         EXPECT_FALSE(t.inner->hover);
       }},
      {"the first match depth first, ids compared exactly",
       [](Tree& t) {
         t.inner->SetId("first");
         // The search meets first before it descends into second, where the renamed inner sits.
         EXPECT_EQ(t.root.FindById("first"), t.first);
         t.window->SetId("first");
         // A parent is compared before its children.
         EXPECT_EQ(t.root.FindById("first"), t.window);
         EXPECT_EQ(t.root.FindById("SECOND"), nullptr);
         EXPECT_EQ(t.root.FindById("second"), t.second);
       }},
      {"SetFocused(false) anywhere leaves no widget focused",
       [](Tree& t) {
         t.first->focusable = true;
         t.first->SetFocused(true);
         // A failed ASSERT leaves only this lambda, so the remaining cases still run.
         ASSERT_EQ(FocusedWidget, t.first);
         t.second->SetFocused(false);
         EXPECT_EQ(FocusedWidget, nullptr);
         EXPECT_FALSE(t.first->IsFocused());
       }},
      {"Hide drops the focus of a direct child, not of a grandchild",
       [](Tree& t) {
         t.inner->SetFocused(true);
         t.window->Hide();
         EXPECT_EQ(FocusedWidget, t.inner);
         // The window is already hidden here, and the second Hide must still drop the focus.
         t.first->SetFocused(true);
         t.window->Hide();
         EXPECT_EQ(FocusedWidget, nullptr);
       }},
      {"FocusNext and FocusPrev wrap over the focusable children",
       [](Tree& t) {
         ProbeWidget* third = AddProbe(t.window, "third", 0, 40, 10, 10);
         // second stays unfocusable, so each step from first has to skip it to reach third.
         t.first->focusable = third->focusable = true;
         t.first->SetFocused(true);
         t.window->FocusNext();
         EXPECT_EQ(FocusedWidget, third);
         t.window->FocusNext();
         EXPECT_EQ(FocusedWidget, t.first);
         t.window->FocusPrev();
         EXPECT_EQ(FocusedWidget, third);
         t.window->FocusFirst();
         EXPECT_EQ(FocusedWidget, t.first);
       }},
      {"a press on a focusable widget takes the focus from the focused one",
       [](Tree& t) {
         t.first->SetFocused(true);
         t.second->focusable = true;
         t.root.OnLButtonDown(180, 80);
         EXPECT_EQ(FocusedWidget, t.second);
         EXPECT_FALSE(t.first->IsFocused());
       }},
      {"with a capture on the root, moves, presses and releases anywhere reach the captured widget",
       [](Tree& t) {
         t.inner->SetCapture(t.inner);
         // SetCapture records the captured widget in every ancestor, which lets the root hand
         // events straight to it.
         EXPECT_EQ(t.second->capture, t.inner);
         EXPECT_EQ(t.window->capture, t.inner);
         EXPECT_EQ(t.root.capture, t.inner);
         // The point is far outside the window, and the log shows no window entry: captured events
         // skip the widgets in between.
         t.root.OnLButtonDown(3000, 3000);
         t.root.OnRButtonUp(5, 5);
         t.root.OnDoubleClick(5, 5);
         EXPECT_EQ(Log(), (std::vector<std::string>{"inner:down", "inner:rup", "inner:double"}));
         t.inner->ReleaseCapture(t.inner);
         EXPECT_EQ(t.root.capture, nullptr);
         EXPECT_EQ(t.window->capture, nullptr);
       }},
      {"the capture chain stops at the first ancestor that captures",
       [](Tree& t) {
         t.first->SetCapture(t.first);
         t.inner->SetCapture(t.inner);
         // second had no capture and takes inner; the window already holds first, so the walk ends
         // there and the root keeps first too.
         EXPECT_EQ(t.second->capture, t.inner);
         EXPECT_EQ(t.window->capture, t.first);
         EXPECT_EQ(t.root.capture, t.first);
       }},
      {"a root that captures itself dispatches as without a capture",
       [](Tree& t) {
         t.root.SetCapture(&t.root);
         t.root.OnLButtonDown(180, 80);
         EXPECT_EQ(Log(), (std::vector<std::string>{"window:down", "second:down"}));
       }},
      {"FitToParent: the client area over the parent, the parent's size, or the unit square",
       [](Tree& t) {
         t.first->marginLeft = 2;
         t.first->marginTop = 3;
         t.first->marginRight = 5;
         t.first->marginBottom = 7;
         t.first->FitToParent(true);
         // The widget grows by its own margins around the window's full size: 200 + 2 + 5 = 207
         // and 100 + 3 + 7 = 110, starting at (-2, -3).
         ExpectRect(GuiRect{t.first->x, t.first->y, t.first->w, t.first->h}, -2, -3, 207, 110, "with flag");
         t.first->FitToParent(false);
         ExpectRect(GuiRect{t.first->x, t.first->y, t.first->w, t.first->h}, 0, 0, 200, 100, "without");
         t.root.FitToParent(true);
         ExpectRect(GuiRect{t.root.x, t.root.y, t.root.w, t.root.h}, 0, 0, 1, 1, "no parent");
       }},
      {"texts are cut at 255 characters after tag expansion, ids at 127",
       [](Tree& t) {
         t.first->SetText(std::string(300, 'x').c_str());
         EXPECT_EQ(std::string(t.first->GetText()), std::string(255, 'x'));
         t.first->SetId(std::string(200, 'i').c_str());
         EXPECT_EQ(std::string(t.first->GetId()), std::string(127, 'i'));
       }},
      {"the base answers of the options",
       [](Tree& t) {
         BaseWidget& w = *t.inner;
         EXPECT_STREQ(t.root.GetTypeName(), "BaseWidget");
         EXPECT_STREQ(w.GetImage().name, "none");
         EXPECT_EQ(w.GetImage().index, -1);
         EXPECT_EQ(w.GetItemCount(), -1);
         EXPECT_EQ(w.GetSelection(), -1);
         EXPECT_EQ(w.GetMark(0), -1);
         EXPECT_EQ(w.GetRange(), 0);
         EXPECT_STREQ(w.GetItem(3), "");
         std::string name = "kept", path = "kept";
         intptr_t value = 7;
         // Both entry calls must leave the caller's variables as they were, which the joined
         // string below checks at once.
         EXPECT_FALSE(w.NextEntry(name, path, value));
         w.GetSelectedEntry(name, path, value);
         EXPECT_EQ(name + path + std::to_string(value), "keptkept7");
         w.SetStyle(3);
         w.SetChecked(2);
         EXPECT_EQ(w.GetStyle() + w.GetChecked(), 5);
         EXPECT_EQ(w.GetChild(-1), nullptr);
         EXPECT_EQ(t.window->GetChild(2), nullptr);
         EXPECT_EQ(t.root.w, 3200.0f);
       }},
      {"RemoveChild deletes the child's children and hands the child back",
       [](Tree& t) {
         t.window->RemoveChild(t.second);
         EXPECT_EQ(t.window->GetChildCount(), 1);
         EXPECT_EQ(t.second->GetChildCount(), 0);
         EXPECT_EQ(t.root.FindById("inner"), nullptr);
         // A removed child belongs to the caller, who has to delete it.
         delete t.second;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Tree tree;
    c.check(tree);
  }
}

TEST(BaseWidget, TextsGoThroughTheTagTable) {
  test::WriteFile("tags.ini", "[tags]\r\nnumtags=1\r\ntag1=$who$world\r\n");
  g_TagTable.Load("tags.ini");
  BaseWidget widget;
  // The tag is the name between the dollar signs and its text is what follows, so $who$ becomes
  // world when the text is set, not when it is read.
  widget.SetText("hello $who$");
  EXPECT_STREQ(widget.GetText(), "hello world");
}

// Deleting widgets drops every reference into them first.
TEST(BaseWidget, DeletingASubtreeForgetsItsFocusAndCaptures) {
  struct Case {
    const char* how;
    std::function<void(Tree&)> remove;
  };
  const Case cases[] = {{"DeleteChildren", [](Tree& t) { t.window->DeleteChildren(); }},
                        {"RemoveChild", [](Tree& t) {
                           t.window->RemoveChild(t.second);
                           delete t.second;
                         }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Tree tree;
    tree.inner->SetFocused(true);
    tree.inner->SetCapture(tree.inner);
    c.remove(tree);
    EXPECT_EQ(FocusedWidget, nullptr);
    EXPECT_EQ(tree.root.capture, nullptr);
    EXPECT_EQ(tree.window->capture, nullptr);
    // The point lies where inner was, so a leftover hover, focus or capture pointer to it would be
    // followed by these two events.
    tree.root.OnMouseMove(150, 80);
    tree.root.OnLButtonDown(150, 80);
  }
}

// A moved widget keeps what it holds and goes on top of its new parent;
// a move into its own subtree, or to no parent, changes nothing.
TEST(BaseWidget, AMovedWidgetKeepsItsChildrenAndForgetsItsCaptures) {
  struct Case {
    const char* what;
    // A function rather than a pointer, because the target exists only once the case's own tree is
    // built.
    std::function<BaseWidget*(Tree&)> target;
    bool moved;
  };
  const Case cases[] = {
      {"to the root", [](Tree& t) { return &t.root; }, true},
      {"to its sibling", [](Tree& t) { return t.first; }, true},
      {"into its own child", [](Tree& t) { return t.inner; }, false},
      {"onto itself", [](Tree& t) { return t.second; }, false},
      {"to no parent", [](Tree&) { return nullptr; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tree tree;
    // Focus and capture sit on the child of the widget being moved, so the move has to forget
    // references into the whole subtree, not just to its top.
    tree.inner->SetFocused(true);
    tree.inner->SetCapture(tree.inner);
    BaseWidget* target = c.target(tree);
    tree.second->MoveTo(target);
    // Holds for refused moves as well: the subtree stays whole and reachable from the root.
    EXPECT_EQ(tree.second->GetChild(0), tree.inner);
    EXPECT_EQ(tree.root.FindById("inner"), tree.inner);
    if (!c.moved) {
      EXPECT_EQ(tree.second->GetParent(), tree.window);
      EXPECT_EQ(tree.window->GetChildCount(), 2);
      continue;
    }
    EXPECT_EQ(tree.second->GetParent(), target);
    // The last child is the topmost one, so the moved widget gets presses before its new siblings.
    EXPECT_EQ(target->GetChild(target->GetChildCount() - 1), tree.second);
    EXPECT_EQ(tree.window->IndexOfChild(tree.second), -1);
    EXPECT_EQ(FocusedWidget, nullptr);
    EXPECT_EQ(tree.window->capture, nullptr);
    EXPECT_EQ(tree.root.capture, nullptr);
  }
}

}  // namespace
