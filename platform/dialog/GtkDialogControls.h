// A dialog built by GtkBuilder: widget ids are control ids ("1011"), the
// top-level window has the id "dialog" and an optional GtkDrawingArea "paint"
// over the whole client area receives the WM_PAINT drawing.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <string>
#include <vector>

#include "platform/dialog/Dialog.h"
#include "platform/gdi/PaintTarget.h"

class GtkDialogControls : public DialogControls, public PaintTarget {
 public:
  // Null when the description cannot be built or has no "dialog" window.
  static GtkDialogControls* Build(const std::string& description);
  ~GtkDialogControls() override;

  // Connects the widgets to the dialog procedure behind `dialog` and shows the window.
  void Start(HWND dialog, GtkWindow* owner);
  // As the Cancel button would; a procedure that does not end the dialog on
  // it has it ended all the same.
  void Cancel();
  bool Ended() const { return ended_; }
  INT_PTR Result() const { return result_; }
  GtkWindow* Window() const { return window_; }

  bool Has(int id) const override;
  void SetCaption(const std::string& text) override;
  void SetText(int id, const std::string& text) override;
  void SetCheck(int id, bool checked) override;
  bool GetCheck(int id) const override;
  void Enable(int id, bool enabled) override;
  void Show(int id, bool shown) override;
  void ClearList(int id) override;
  int AddListItem(int id, const std::string& text) override;
  void SetItemData(int id, int index, intptr_t data) override;
  intptr_t GetItemData(int id, int index) const override;
  void SetSelection(int id, int index) override;
  int GetSelection(int id) const override;
  void SetSliderRange(int id, int minimum, int maximum) override;
  void SetSliderPage(int id, int page) override;
  void SetSliderPosition(int id, int position) override;
  int GetSliderPosition(int id) const override;
  bool GetRect(int id, RECT* rect) const override;
  void End(INT_PTR result) override;

  bool ClientSize(int* width, int* height) const override;
  void Present(const uint32_t* pixels, int width, int height) override;

 private:
  GtkDialogControls(GtkBuilder* builder, GtkWindow* window);
  GtkWidget* Widget(int id) const;
  void Connect(GtkWidget* widget, int id);
  void Command(int id, unsigned int code);
  void Scroll(int id);
  gboolean Key(GdkEventKey* event);
  gboolean Draw(cairo_t* cairo);

  static void OnClicked(GtkButton* button, gpointer self);
  static void OnChanged(GtkComboBox* box, gpointer self);
  static void OnValueChanged(GtkRange* range, gpointer self);
  static gboolean OnKey(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);
  static gboolean OnDraw(GtkWidget* widget, cairo_t* cairo, gpointer self);

  GtkBuilder* builder_;
  GtkWindow* window_;
  GtkWidget* paint_ = nullptr;
  HWND dialog_ = nullptr;
  std::map<int, std::vector<intptr_t>> itemData_;
  cairo_t* drawing_ = nullptr;
  // Windows sends no notification for changes the procedure makes itself.
  int updating_ = 0;
  bool ended_ = false;
  INT_PTR result_ = 0;
};
