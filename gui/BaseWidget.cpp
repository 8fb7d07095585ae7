// State, geometry, texts and the options every class may override.
#include "gui/BaseWidget.h"

#include <algorithm>
#include <cstdio>

#include "engine/files/TagTable.h"
#include "gui/SkinElement.h"

// Holds the state and default behaviour that all widget classes start from. Positions are stored
// relative to the parent and resolved on demand by climbing the parent chain, so moving a parent
// moves its subtree without touching it. Clipping climbs the same way, while drawing runs down
// from parent to children. The option methods mostly do nothing or answer a neutral value until a
// class overrides them. Focus is shared state: the flag in the widget and the one global pointer
// are kept together by SetFocused and its two focus handlers.
BaseWidget* FocusedWidget = nullptr;

namespace {

const float kUnskinnedSize = 3200.0f;

}  // namespace

// A new widget is enabled but hidden, so its parent neither draws it nor passes it clicks until
// Show is called.
BaseWidget::BaseWidget()
    : text(),
      id(),
      visible(false),
      focused(false),
      enabled(true),
      active(false),
      hover(false),
      x(0.0f),
      y(0.0f),
      w(0.0f),
      h(0.0f),
      depth(0.75f),
      marginLeft(0.0f),
      marginTop(0.0f),
      marginRight(0.0f),
      marginBottom(0.0f),
      style(0),
      selection(-1),
      checked(0),
      modal(false),
      colour(),
      parent(nullptr),
      children(),
      capture(nullptr),
      listener(nullptr) {}

// The widget is not taken out of its parent's list here, nor out of captures that name it. Go
// through the parent's RemoveChild or DeleteChildren, which do that first.
BaseWidget::~BaseWidget() {
  if (FocusedWidget == this) FocusedWidget = nullptr;
  for (BaseWidget* child : children) delete child;
}

void BaseWidget::SetListener(WidgetListener* newListener) { listener = newListener; }
bool BaseWidget::IsActive() { return active; }
bool BaseWidget::IsVisible() { return visible; }
bool BaseWidget::IsFocused() { return focused; }
bool BaseWidget::IsEnabled() { return enabled; }
bool BaseWidget::IsModal() { return modal; }
void BaseWidget::SetModal(bool flag) { modal = flag; }
float BaseWidget::GetWidth() { return w; }
float BaseWidget::GetHeight() { return h; }
float BaseWidget::GetX() { return x; }
float BaseWidget::GetY() { return y; }

void BaseWidget::GetParentPos(float& outX, float& outY) {
  if (!parent) return;
  outX = parent->x;
  outY = parent->y;
}

// Adds the parent's margins at each level but not the widget's own. With x = 10 in a root at x =
// 100 with marginLeft 4, the result is 100 + 4 + 10 = 114.
void BaseWidget::GetAbsPos(float& outX, float& outY) {
  outX = x;
  outY = y;
  if (!parent) return;
  float parentX = 0.0f, parentY = 0.0f;
  parent->GetAbsPos(parentX, parentY);
  outX += parentX + parent->marginLeft;
  outY += parentY + parent->marginTop;
}

// Works with right and bottom edges, because cutting moves edges; the size is derived at the end.
// An absolute span of 90 to 140 under a parent client area ending at 100 gives w = 10.
GuiRect BaseWidget::GetClipRect(bool inset) {
  GuiRect rect;
  GetAbsPos(rect.x, rect.y);
  float right = rect.x + w, bottom = rect.y + h;
  if (inset) {
    rect.x += marginLeft;
    rect.y += marginTop;
    right -= marginRight;
    bottom -= marginBottom;
  }
  if (parent) {
    GuiRect outer = parent->GetClipRect(true);
    rect.x = std::max(rect.x, outer.x);
    rect.y = std::max(rect.y, outer.y);
    right = std::min(right, outer.x + outer.w);
    bottom = std::min(bottom, outer.y + outer.h);
  }
  // Not clamped: a widget wholly outside its parent gets a negative size. One starting at 120
  // against a right limit of 100 gives w = -20.
  rect.w = right - rect.x;
  rect.h = bottom - rect.y;
  return rect;
}

GuiRect BaseWidget::GetParentClipRect() {
  if (!parent) return GuiRect{0.0f, 0.0f, 1.0f, 1.0f};
  return parent->GetClipRect(true);
}

const char* BaseWidget::GetId() { return id; }
const char* BaseWidget::GetText() { return text; }
BaseWidget* BaseWidget::GetParent() { return parent; }
int BaseWidget::GetNumChildren() { return static_cast<int>(children.size()); }
bool BaseWidget::CanFocus() { return false; }

// The edges do not count, so a span from 10 to 30 misses at exactly 10 and 30, and a widget of
// zero size is never hit.
bool BaseWidget::HitTest(float px, float py) {
  float absX = 0.0f, absY = 0.0f;
  GetAbsPos(absX, absY);
  return absX < px && px < absX + w && absY < py && py < absY + h;
}

// The default reads nothing from the skin and reports success.
bool BaseWidget::ApplySkin(GuiSkin* skin) {
  w = h = kUnskinnedSize;
  return true;
}

const char* BaseWidget::GetTypeName() { return "BaseWidget"; }

// Activating also raises the widget and gives it the focus, through BringToFront. Deactivating
// changes only the flag.
void BaseWidget::SetActive(bool flag) {
  active = flag;
  if (flag) BringToFront();
}

void BaseWidget::SetFocused(bool flag) {
  focused = flag;
  if (flag) {
    OnSetFocus(this);
  } else {
    OnKillFocus();
  }
}

void BaseWidget::SetEnabled(bool flag) { enabled = flag; }
void BaseWidget::Show() { visible = true; }

// The children keep their own visible flags, so they reappear with the next Show. A focused direct
// child gives up the focus.
void BaseWidget::Hide() {
  visible = false;
  if (FocusedWidget && FocusedWidget->parent == this) FocusedWidget->SetFocused(false);
}

void BaseWidget::FitToParent(bool flag) {
  if (!parent) {
    SetPos(0.0f, 0.0f);
    SetSize(1.0f, 1.0f);
  } else if (flag) {
    // The widget grows by its own margins, so its client area covers the parent's. With a parent
    // width of 100 and side margins of 4, x is -4 and the width 108, which leaves 100 inside.
    SetPos(-marginLeft, -marginTop);
    SetSize(parent->w + marginLeft + marginRight, parent->h + marginTop + marginBottom);
  } else {
    SetPos(0.0f, 0.0f);
    SetSize(parent->w, parent->h);
  }
}

// Null becomes an empty id. An id that was cut is no longer found by its full string, since
// FindById compares exactly.
void BaseWidget::SetId(const char* newId) { snprintf(id, sizeof id, "%s", newId ? newId : ""); }

void BaseWidget::SetText(const char* newText) {
  // The expanded text goes through "%s", so percent signs in it are copied and not read as format
  // codes.
  snprintf(text, sizeof text, "%s", g_TagTable.Expand(newText ? newText : ""));
}

void BaseWidget::SetWidth(float newW) { w = newW; }
void BaseWidget::SetHeight(float newH) { h = newH; }

void BaseWidget::SetSize(float newW, float newH) {
  w = newW;
  h = newH;
}

void BaseWidget::SetX(float newX) { x = newX; }
void BaseWidget::SetY(float newY) { y = newY; }

void BaseWidget::SetPos(float newX, float newY) {
  x = newX;
  y = newY;
}

// Sets only the pointer; AddChild also enters the widget in the parent's list, and the two must
// agree.
void BaseWidget::SetParent(BaseWidget* widget) { parent = widget; }

// Later children are drawn over earlier ones. The widget's own visible flag is not tested here; a
// hidden child is skipped with its whole subtree.
void BaseWidget::RenderAll(GuiSkin* skin) {
  Render(skin);
  for (BaseWidget* child : children) {
    if (child->visible) child->RenderAll(skin);
  }
}

void BaseWidget::Render(GuiSkin* skin) {}

// ---- Options of the classes that have them -----------------------------------

void BaseWidget::SetFrameStyle(bool flag) {}
bool BaseWidget::GetFrameStyle() { return false; }
void BaseWidget::SetAuxFlag(bool flag) {}
bool BaseWidget::GetAuxFlag() { return false; }
void BaseWidget::SetShowImage(bool flag) {}
void BaseWidget::SetImage(TextureHandle image) {}
bool BaseWidget::GetShowImage() { return false; }
TextureHandle BaseWidget::GetImage() { return TextureHandle(); }
// Style and the checked value are stored in the base class, unlike the options around them.
void BaseWidget::SetStyle(int newStyle) { style = newStyle; }
int BaseWidget::GetStyle() { return style; }
void BaseWidget::SetChecked(int value) { checked = value; }
int BaseWidget::GetChecked() { return checked; }
void BaseWidget::SetCenterText(bool flag) {}
bool BaseWidget::GetCenterText() { return false; }
void BaseWidget::SetJustify(bool flag) {}
bool BaseWidget::GetJustify() { return false; }
void BaseWidget::SetRange(int range) {}
int BaseWidget::GetRange() { return 0; }
void BaseWidget::SetValue(int value) {}
int BaseWidget::GetValue() { return 0; }
void BaseWidget::AddMark(int value) {}
int BaseWidget::GetMark(int index) { return -1; }
void BaseWidget::RemoveMark(int value) {}
void BaseWidget::ClearMarks() {}
void BaseWidget::AddItem(const char* item) {}
// An empty string and not null, so the result can be read without a check.
const char* BaseWidget::GetItem(int index) { return ""; }
void BaseWidget::RemoveItem(int index) {}
// With -1 a loop that counts up to the result does not run.
int BaseWidget::GetItemCount() { return -1; }
int BaseWidget::GetSelection() { return -1; }
void BaseWidget::SetSelection(int index) {}
void BaseWidget::ClearItems() {}
void BaseWidget::AddFolder(const char* path) {}
void BaseWidget::RenameFolder(const char* path, const char* name) {}
bool BaseWidget::IsFolderExpanded(const char* path) { return false; }
void BaseWidget::SetFolderExpanded(const char* path, int state) {}
void BaseWidget::AddEntry(const char* folderPath, const char* name, intptr_t value) {}
void BaseWidget::RemoveFolder(const char* path) {}
// The outputs stay as they were, so a caller must set them beforehand.
void BaseWidget::GetSelectedEntry(std::string& name, std::string& path, intptr_t& value) {}
void BaseWidget::SelectEntry(const char* name, const char* folderPath) {}
void BaseWidget::RemoveEntry(const char* name, const char* folderPath) {}
void BaseWidget::BeginEntryEnum(const char* path) {}
// Ends an enumeration loop at its first step, with the outputs untouched.
bool BaseWidget::NextEntry(std::string& name, std::string& path, intptr_t& value) { return false; }

void BaseWidget::SetColor(float r, float g, float b, float a) { colour = Color4(r, g, b, a); }
Color4 BaseWidget::GetColor() { return colour; }

void BaseWidget::OnMouseWheel(float delta) {}
void BaseWidget::OnReserved1(int value) {}
void BaseWidget::OnReserved2(int value) {}
void BaseWidget::OnReserved3(int value) {}
void BaseWidget::OnKeyInput() {}
void BaseWidget::OnReserved4() {}
void BaseWidget::OnReserved5() {}
void BaseWidget::OnReserved6() {}
void BaseWidget::OnReserved7() {}
void BaseWidget::OnReserved8() {}

// The listener runs inside this call, before the widget's own code goes on.
void BaseWidget::Report(int code) {
  if (listener) listener->OnEvent(this, code);
}

// Not cut to the parent, unlike GetClipRect.
GuiRect BaseWidget::AbsRect() {
  GuiRect rect;
  GetAbsPos(rect.x, rect.y);
  rect.w = w;
  rect.h = h;
  return rect;
}

D3DCOLOR BaseWidget::Tint() const { return colour.ToArgb(1.0f); }

// A skin channel of 0.5 times a widget channel of 0.5 gives 0.25; a widget colour of all ones
// leaves the skin colour as it is.
D3DCOLOR BaseWidget::Tint(const Color4& skinColour) const {
  return Color4(skinColour.r * colour.r, skinColour.g * colour.g, skinColour.b * colour.b,
                skinColour.a * colour.a)
      .ToArgb(1.0f);
}

// The second pair is used as distances inward from the right and bottom edges, not as coordinates:
// GetClipRect subtracts them.
void BaseWidget::SetMarginsFrom(const SkinElement* element) {
  if (!element) return;
  marginLeft = element->x1;
  marginTop = element->y1;
  marginRight = element->x2;
  marginBottom = element->y2;
}

// The result is always above 0, so callers can divide by it. A wanted height of 0 gives 16 with a
// font size of 16, and 1 with a font size of 0.
float BaseWidget::PositiveRowHeight(float wanted, float fontSize) {
  if (wanted > 0.0f) return wanted;
  return fontSize > 0.0f ? fontSize : 1.0f;
}
