// The base class of every widget: one fixed table of virtual operations (the
// slots below, in this order) that covers what any widget can do, each with a
// harmless default, so callers reach any widget by id and call any operation;
// a class without the operation does nothing or answers a neutral value.
//
// Widgets form a tree under the one GuiRoot. A widget owns its children
// (the last child is drawn last and is on top); deleting widgets first drops
// the keyboard focus and every mouse capture that points at them, so no
// reference outlives what it names. Coordinates are GUI units (GuiSkin.h);
// a child's position is measured from its parent's client area, the widget's
// rectangle inset by the four margins. Texts are cut at TextLength - 1
// characters after tag expansion, ids at IdLength - 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color4.h"
#include "engine/render/TextureHandle.h"
#include "gui/GuiRect.h"
#include "gui/WidgetListener.h"
#include "platform/d3d9/D3DTypes.h"

class GuiSkin;
struct SkinElement;

class BaseWidget {
 public:
  static constexpr int TextLength = 256;
  static constexpr int IdLength = 128;
  // What most classes draw with: opaque white elements, opaque black
  // texts, quads at depth 0.75.
  static constexpr D3DCOLOR OpaqueWhite = 0xFFFFFFFF;
  static constexpr D3DCOLOR OpaqueBlack = 0xFF000000;
  static constexpr float QuadDepth = 0.75f;

  BaseWidget();
  BaseWidget(const BaseWidget&) = delete;
  BaseWidget& operator=(const BaseWidget&) = delete;

  // ---- The slots ----------------------------------------------------------
  virtual void SetListener(WidgetListener* listener);
  virtual bool IsActive();
  virtual bool IsVisible();
  virtual bool IsFocused();
  virtual bool IsEnabled();
  virtual bool IsModal();
  virtual void SetModal(bool flag);
  virtual float GetWidth();
  virtual float GetHeight();
  virtual float GetX();
  virtual float GetY();
  // The parent's x and y; the outputs stay as they are without a parent.
  virtual void GetParentPos(float& outX, float& outY);
  virtual void GetAbsPos(float& outX, float& outY);
  // The absolute rectangle (with inset, the client area) cut to the parent's
  // clipped client area.
  virtual GuiRect GetClipRect(bool inset);
  // The parent's clipped client area, or (0, 0, 1, 1) without a parent.
  virtual GuiRect GetParentClipRect();
  virtual const char* GetId();
  virtual const char* GetText();
  virtual BaseWidget* GetParent();
  virtual int GetNumChildren();
  virtual bool CanFocus();
  // Strictly inside the absolute rectangle.
  virtual bool HitTest(float px, float py);
  virtual bool ApplySkin(GuiSkin* skin);
  // The class's name, which is also its key in the skin.
  virtual const char* GetTypeName();
  virtual void SetActive(bool flag);
  virtual void SetFocused(bool flag);
  virtual void SetEnabled(bool flag);
  virtual void Show();
  virtual void Hide();
  virtual void FitToParent(bool flag);
  virtual void SetId(const char* newId);
  // The text after TagTable::Expand.
  virtual void SetText(const char* newText);
  virtual void SetWidth(float newW);
  virtual void SetHeight(float newH);
  virtual void SetSize(float newW, float newH);
  virtual void SetX(float newX);
  virtual void SetY(float newY);
  virtual void SetPos(float newX, float newY);
  virtual void SetParent(BaseWidget* widget);
  virtual bool AddChild(BaseWidget* widget);
  // The child's own children are deleted; the child leaves the list and
  // goes back to the caller.
  virtual void RemoveChild(BaseWidget* widget);
  virtual void DeleteChildren();
  // The widget leaves its parent with all it holds, nothing deleted, and
  // becomes the last (topmost) child of `newParent`; focus and captures in
  // it are dropped. Nothing for no parent, its own parent or a widget of
  // its own subtree.
  void MoveTo(BaseWidget* newParent);
  virtual int IndexOfChild(BaseWidget* widget);
  virtual BaseWidget* GetChild(int index);
  virtual int GetChildCount();
  // Depth first, this widget before its children; ids compare exactly.
  virtual BaseWidget* FindById(const char* wanted);
  virtual void FocusFirst();
  virtual void FocusNext();
  virtual void FocusPrev();
  virtual void BringToFront();
  virtual void SetCapture(BaseWidget* widget);
  virtual void ReleaseCapture(BaseWidget* widget);
  virtual void RenderAll(GuiSkin* skin);
  virtual void Render(GuiSkin* skin);
  virtual void SetFrameStyle(bool flag);
  virtual bool GetFrameStyle();
  virtual void SetAuxFlag(bool flag);
  virtual bool GetAuxFlag();
  virtual void SetShowImage(bool flag);
  virtual void SetImage(TextureHandle image);
  virtual bool GetShowImage();
  virtual TextureHandle GetImage();
  virtual void SetStyle(int newStyle);
  virtual int GetStyle();
  virtual void SetChecked(int value);
  virtual int GetChecked();
  virtual void SetCenterText(bool flag);
  virtual bool GetCenterText();
  virtual void SetJustify(bool flag);
  virtual bool GetJustify();
  virtual void SetRange(int range);
  virtual int GetRange();
  virtual void SetValue(int value);
  virtual int GetValue();
  virtual void AddMark(int value);
  virtual int GetMark(int index);
  virtual void RemoveMark(int value);
  virtual void ClearMarks();
  virtual void AddItem(const char* item);
  virtual const char* GetItem(int index);
  virtual void RemoveItem(int index);
  virtual int GetItemCount();
  virtual int GetSelection();
  virtual void SetSelection(int index);
  virtual void ClearItems();
  virtual void AddFolder(const char* path);
  virtual void RenameFolder(const char* path, const char* name);
  virtual bool IsFolderExpanded(const char* path);
  virtual void SetFolderExpanded(const char* path, int state);
  // Tree entries carry a pointer-sized value (the editor keeps nodes there).
  virtual void AddEntry(const char* folderPath, const char* name, intptr_t value);
  virtual void RemoveFolder(const char* path);
  virtual void GetSelectedEntry(std::string& name, std::string& path, intptr_t& value);
  virtual void SelectEntry(const char* name, const char* folderPath);
  virtual void RemoveEntry(const char* name, const char* folderPath);
  virtual void BeginEntryEnum(const char* path);
  virtual bool NextEntry(std::string& name, std::string& path, intptr_t& value);
  virtual void SetColor(float r, float g, float b, float a);
  virtual Color4 GetColor();
  virtual void OnMouseMove(float px, float py);
  virtual void OnLButtonDown(float px, float py);
  virtual void OnLButtonUp(float px, float py);
  virtual void OnRButtonDown(float px, float py);
  virtual void OnRButtonUp(float px, float py);
  virtual void OnDoubleClick(float px, float py);
  virtual void OnTripleClick(float px, float py);
  virtual void OnMouseWheel(float delta);
  virtual void OnReserved1(int value);
  virtual void OnReserved2(int value);
  virtual void OnReserved3(int value);
  virtual void OnKeyInput();
  virtual void OnReserved4();
  virtual void OnReserved5();
  virtual void OnReserved6();
  virtual void OnKillFocus();
  virtual void OnSetFocus(BaseWidget* widget);
  virtual void OnReserved7();
  virtual void OnReserved8();

  // Deleting a widget deletes its subtree; each class releases its own
  // members with it.
  virtual ~BaseWidget();

  // ---- Fields -------------------------------------------------------------
  char text[TextLength];
  char id[IdLength];
  bool visible;
  bool focused;
  bool enabled;
  bool active;
  // The mouse is over this widget and over none of its children.
  bool hover;
  float x, y;
  float w, h;
  // The z of the widget's screen quads where its class passes it on.
  float depth;
  float marginLeft, marginTop, marginRight, marginBottom;
  int style;
  int selection;
  int checked;
  bool modal;
  Color4 colour;
  BaseWidget* parent;
  std::vector<BaseWidget*> children;
  // The descendant that receives this widget's mouse input.
  BaseWidget* capture;
  WidgetListener* listener;

 protected:
  // Sends the event to the listener, when there is one.
  void Report(int code);
  // The capture that takes this widget's mouse input: none when it names
  // the widget itself.
  BaseWidget* CaptureTarget() const;
  // The topmost child (last to first) that is visible, hit and enabled.
  BaseWidget* ChildAt(float px, float py);
  // Where a release or a click goes: the capture, else ChildAt.
  BaseWidget* MouseTarget(float px, float py);
  // Passes a press of either button on down the tree.
  void DispatchPress(float px, float py, void (BaseWidget::*press)(float, float));
  // The focus to the next focusable child after the focused one, `step`
  // places at a time (1 or -1), wrapping round.
  void FocusStep(int step);
  // The absolute rectangle (x, y, w, h).
  GuiRect AbsRect();
  // The widget colour packed, or a skin colour times it channel by channel.
  D3DCOLOR Tint() const;
  D3DCOLOR Tint(const Color4& skinColour) const;
  // The margins become the element's offsets; nothing without an element.
  void SetMarginsFrom(const SkinElement* element);
  // A row height of 0 or less falls back to the font size, then to 1.
  static float PositiveRowHeight(float wanted, float fontSize);

 private:
  // Drops the focus and every capture in the whole tree that names one of
  // the subtree's descendants, or the subtree's top too with `withTop`.
  void ForgetSubtree(BaseWidget* subtree, bool withTop);
};

// The widget that holds the keyboard focus; none at start.
extern BaseWidget* FocusedWidget;
