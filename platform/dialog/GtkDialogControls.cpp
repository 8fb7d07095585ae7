/*
 * Lets a Win32-style dialog procedure drive a window made by GtkBuilder. GTK signals reach static
 * handlers, which pass them to Command, Scroll, Key or Draw, and those send WM_COMMAND, WM_HSCROLL
 * or WM_PAINT through the dialog handle. The procedure answers through the DialogControls methods,
 * which find the widget by id and change it. Build comes first, then Start, which stores the
 * handle the messages need. Two members hold messages back: updating_ while the program itself
 * changes a widget, and ended_ once End was called.
 */
#include "platform/dialog/GtkDialogControls.h"

#include <cstdlib>
#include <cstring>

namespace {

// Only names made wholly of digits are ids: "1011" gives 1011, "dialog" gives 0. As 0 means no id,
// a widget named "0" is never connected.
int ControlId(GObject* object) {
  if (!GTK_IS_BUILDABLE(object)) return 0;
  const char* name = gtk_buildable_get_name(GTK_BUILDABLE(object));
  if (!name || !*name || strspn(name, "0123456789") != strlen(name)) return 0;
  return atoi(name);
}

// Reads back what Connect stored on the widget.
int IdOf(gpointer widget) { return GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), "control-id")); }

}  // namespace

GtkDialogControls* GtkDialogControls::Build(const std::string& description) {
  GtkBuilder* builder = gtk_builder_new();
  GError* error = nullptr;
  if (!gtk_builder_add_from_string(builder, description.data(), description.size(), &error)) {
    g_error_free(error);
    g_object_unref(builder);
    return nullptr;
  }
  GObject* window = gtk_builder_get_object(builder, "dialog");
  if (!window || !GTK_IS_WINDOW(window)) {
    g_object_unref(builder);
    return nullptr;
  }
  // The new object takes over the builder reference; the failing paths above release it
  // themselves.
  return new GtkDialogControls(builder, GTK_WINDOW(window));
}

GtkDialogControls::GtkDialogControls(GtkBuilder* builder, GtkWindow* window)
    : builder_(builder), window_(window) {
  GObject* paint = gtk_builder_get_object(builder, "paint");
  if (paint && GTK_IS_DRAWING_AREA(paint)) paint_ = GTK_WIDGET(paint);
}

GtkDialogControls::~GtkDialogControls() {
  // Painting is unregistered before the window goes, so the handle no longer leads to this object.
  // The window needs its own destroy because GTK keeps top-level windows alive after the builder
  // is released.
  SetPaintTarget(dialog_, nullptr);
  gtk_widget_destroy(GTK_WIDGET(window_));
  g_object_unref(builder_);
}

// Call it once for each dialog: a second call would connect the signals again, and one click would
// send two commands.
void GtkDialogControls::Start(HWND dialog, GtkWindow* owner) {
  dialog_ = dialog;
  SetPaintTarget(dialog, this);
  gtk_window_set_modal(window_, TRUE);
  if (owner) gtk_window_set_transient_for(window_, owner);
  // The list belongs to the caller but the objects in it do not, so only the list is freed.
  GSList* objects = gtk_builder_get_objects(builder_);
  for (GSList* item = objects; item; item = item->next) {
    int id = ControlId(G_OBJECT(item->data));
    if (id && GTK_IS_WIDGET(item->data)) Connect(GTK_WIDGET(item->data), id);
  }
  g_slist_free(objects);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  if (paint_) g_signal_connect(paint_, "draw", G_CALLBACK(OnDraw), this);
}

void GtkDialogControls::Connect(GtkWidget* widget, int id) {
  // Kept on the widget so that the static handlers can get the id from the widget they are given.
  g_object_set_data(G_OBJECT(widget), "control-id", GINT_TO_POINTER(id));
  if (GTK_IS_COMBO_BOX(widget)) {
    g_signal_connect(widget, "changed", G_CALLBACK(OnChanged), this);
  } else if (GTK_IS_RANGE(widget)) {
    g_signal_connect(widget, "value-changed", G_CALLBACK(OnValueChanged), this);
  } else if (GTK_IS_BUTTON(widget)) {
    // Check and radio buttons are GtkButtons as well, so they report through this signal too.
    g_signal_connect(widget, "clicked", G_CALLBACK(OnClicked), this);
  }
}

GtkWidget* GtkDialogControls::Widget(int id) const {
  // Builder names are the decimal ids, so 1011 is looked up as "1011". A missing name or an object
  // that is no widget gives null, which the callers treat as no such control.
  GObject* object = gtk_builder_get_object(builder_, std::to_string(id).c_str());
  return object && GTK_IS_WIDGET(object) ? GTK_WIDGET(object) : nullptr;
}

void GtkDialogControls::Command(int id, unsigned int code) {
  // Drops notifications caused by the program's own changes, and those that arrive after the
  // dialog has ended.
  if (updating_ || ended_) return;
  // The id goes in the low word and the code in the high word. The handle is null when no widget
  // has the id, as can happen with IDCANCEL sent for Esc.
  SendDialogMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
}

// GTK reports no scroll codes: a change while the pointer drags is a thumb
// track, any other (keys, wheel) ends a scroll.
void GtkDialogControls::Scroll(int id) {
  if (updating_ || ended_) return;
  // Returns a copy that must be freed, or null when no event is being handled; a change without an
  // event counts as the end of a scroll.
  GdkEvent* event = gtk_get_current_event();
  bool dragging = event && (event->type == GDK_MOTION_NOTIFY || event->type == GDK_BUTTON_PRESS);
  if (event) gdk_event_free(event);
  unsigned int code = dragging ? TB_THUMBTRACK : TB_ENDTRACK;
  // Only the scroll code is sent; the procedure can ask for the position with TBM_GETPOS.
  SendDialogMessageA(dialog_, WM_HSCROLL, code, reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
}

gboolean GtkDialogControls::Key(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) {
    Command(IDCANCEL, BN_CLICKED);
    // TRUE stops GTK from handling the key as well.
    return TRUE;
  }
  if (event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) {
    // A focused push button takes Enter itself; otherwise the dialog gets IDOK.
    GtkWidget* focus = gtk_window_get_focus(window_);
    bool pushButton =
        focus && GTK_IS_BUTTON(focus) && !GTK_IS_TOGGLE_BUTTON(focus) && ControlId(G_OBJECT(focus));
    // With the focus on button "1011" Enter sends 1011. On a check box, or on a button without a
    // numeric name, it sends IDOK.
    Command(pushButton ? ControlId(G_OBJECT(focus)) : IDOK, BN_CLICKED);
    return TRUE;
  }
  return FALSE;
}

gboolean GtkDialogControls::Draw(cairo_t* cairo) {
  // The context is valid only during this signal. Present needs it, so it can paint only while the
  // procedure handles WM_PAINT, and the pointer is cleared right after.
  drawing_ = cairo;
  SendDialogMessageA(dialog_, WM_PAINT, 0, 0);
  drawing_ = nullptr;
  return FALSE;
}

void GtkDialogControls::OnClicked(GtkButton* button, gpointer self) {
  static_cast<GtkDialogControls*>(self)->Command(IdOf(button), BN_CLICKED);
}

void GtkDialogControls::OnChanged(GtkComboBox* box, gpointer self) {
  static_cast<GtkDialogControls*>(self)->Command(IdOf(box), CBN_SELENDOK);
}

void GtkDialogControls::OnValueChanged(GtkRange* range, gpointer self) {
  static_cast<GtkDialogControls*>(self)->Scroll(IdOf(range));
}

gboolean GtkDialogControls::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  return static_cast<GtkDialogControls*>(self)->Key(event);
}

// The window manager's close button works like Esc.
gboolean GtkDialogControls::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkDialogControls*>(self)->Command(IDCANCEL, BN_CLICKED);
  // TRUE keeps GTK from destroying the window, which this object still uses until its destructor.
  return TRUE;
}

gboolean GtkDialogControls::OnDraw(GtkWidget*, cairo_t* cairo, gpointer self) {
  return static_cast<GtkDialogControls*>(self)->Draw(cairo);
}

bool GtkDialogControls::Has(int id) const { return Widget(id) != nullptr; }

void GtkDialogControls::SetCaption(const std::string& text) { gtk_window_set_title(window_, text.c_str()); }

void GtkDialogControls::SetText(int id, const std::string& text) {
  GtkWidget* widget = Widget(id);
  if (!widget) return;
  if (GTK_IS_LABEL(widget)) {
    gtk_label_set_text(GTK_LABEL(widget), text.c_str());
  } else if (GTK_IS_BUTTON(widget)) {
    // Covers check and radio buttons too, as they derive from GtkButton. Kinds of widget not
    // listed here ignore the text.
    gtk_button_set_label(GTK_BUTTON(widget), text.c_str());
  } else if (GTK_IS_FRAME(widget)) {
    gtk_frame_set_label(GTK_FRAME(widget), text.c_str());
  }
}

void GtkDialogControls::SetCheck(int id, bool checked) {
  GtkWidget* widget = Widget(id);
  if (!widget || !GTK_IS_TOGGLE_BUTTON(widget)) return;
  // Setting the active state emits "clicked", which would come back as a WM_COMMAND. A counter,
  // unlike a flag, stays right when such changes nest.
  ++updating_;
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked);
  --updating_;
}

bool GtkDialogControls::GetCheck(int id) const {
  GtkWidget* widget = Widget(id);
  return widget && GTK_IS_TOGGLE_BUTTON(widget) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget));
}

void GtkDialogControls::Enable(int id, bool enabled) {
  if (GtkWidget* widget = Widget(id)) gtk_widget_set_sensitive(widget, enabled);
}

void GtkDialogControls::Show(int id, bool shown) {
  if (GtkWidget* widget = Widget(id)) gtk_widget_set_visible(widget, shown);
}

void GtkDialogControls::ClearList(int id) {
  GtkWidget* widget = Widget(id);
  if (!widget || !GTK_IS_COMBO_BOX_TEXT(widget)) return;
  ++updating_;
  gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(widget));
  --updating_;
  // Cleared together with the rows, so that the data index keeps matching the row index.
  itemData_[id].clear();
}

int GtkDialogControls::AddListItem(int id, const std::string& text) {
  GtkWidget* widget = Widget(id);
  if (!widget || !GTK_IS_COMBO_BOX_TEXT(widget)) return -1;
  gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), text.c_str());
  // Each added row gets a data slot of 0, and its index is returned: the third row gives 2.
  itemData_[id].push_back(0);
  return static_cast<int>(itemData_[id].size()) - 1;
}

void GtkDialogControls::SetItemData(int id, int index, intptr_t data) {
  auto& items = itemData_[id];
  // An index outside the list is ignored; the vector grows only in AddListItem.
  if (index >= 0 && index < static_cast<int>(items.size())) items[index] = data;
}

intptr_t GtkDialogControls::GetItemData(int id, int index) const {
  auto found = itemData_.find(id);
  // An unknown list or index gives CB_ERR. The lookup uses find because operator[] would insert an
  // entry, which a const method cannot do.
  if (found == itemData_.end() || index < 0 || index >= static_cast<int>(found->second.size())) return CB_ERR;
  return found->second[index];
}

void GtkDialogControls::SetSelection(int id, int index) {
  GtkWidget* widget = Widget(id);
  if (!widget || !GTK_IS_COMBO_BOX(widget)) return;
  ++updating_;
  // An index of -1 leaves nothing selected.
  gtk_combo_box_set_active(GTK_COMBO_BOX(widget), index);
  --updating_;
}

int GtkDialogControls::GetSelection(int id) const {
  GtkWidget* widget = Widget(id);
  return widget && GTK_IS_COMBO_BOX(widget) ? gtk_combo_box_get_active(GTK_COMBO_BOX(widget)) : -1;
}

void GtkDialogControls::SetSliderRange(int id, int minimum, int maximum) {
  GtkWidget* widget = Widget(id);
  // GTK refuses a range whose maximum lies below its minimum, so such a call changes nothing.
  if (!widget || !GTK_IS_RANGE(widget) || maximum < minimum) return;
  // A new range can push the current value inside its bounds and so emit "value-changed"; the
  // counter keeps that from reaching the procedure.
  ++updating_;
  gtk_range_set_range(GTK_RANGE(widget), minimum, maximum);
  --updating_;
}

void GtkDialogControls::SetSliderPage(int id, int page) {
  GtkWidget* widget = Widget(id);
  // Arrow keys move by 1, Page Up and Page Down by the page.
  if (widget && GTK_IS_RANGE(widget)) gtk_range_set_increments(GTK_RANGE(widget), 1, page);
}

void GtkDialogControls::SetSliderPosition(int id, int position) {
  GtkWidget* widget = Widget(id);
  if (!widget || !GTK_IS_RANGE(widget)) return;
  ++updating_;
  gtk_range_set_value(GTK_RANGE(widget), position);
  --updating_;
}

int GtkDialogControls::GetSliderPosition(int id) const {
  GtkWidget* widget = Widget(id);
  // GTK keeps the value as a double. Adding 0.5 before the cut rounds it: 6.7 becomes 7.2 and then
  // 7.
  return widget && GTK_IS_RANGE(widget) ? static_cast<int>(gtk_range_get_value(GTK_RANGE(widget)) + 0.5) : 0;
}

bool GtkDialogControls::GetRect(int id, RECT* rect) const {
  GtkWidget* widget = Widget(id);
  // Positions are measured from the paint area, so they match what the procedure draws there;
  // without one, the window's child serves as origin.
  GtkWidget* client = paint_ ? paint_ : gtk_bin_get_child(GTK_BIN(window_));
  int x = 0, y = 0;
  // The translation also fails while the widgets are not realized. The caller's rectangle is then
  // left untouched.
  if (!widget || !client || !gtk_widget_translate_coordinates(widget, client, 0, 0, &x, &y)) return false;
  *rect = RECT{x, y, x + gtk_widget_get_allocated_width(widget), y + gtk_widget_get_allocated_height(widget)};
  return true;
}

void GtkDialogControls::Cancel() {
  Command(IDCANCEL, BN_CLICKED);
  // The procedure has already run inside Command and may have ended the dialog with its own
  // result, which must not be overwritten.
  if (!ended_) End(IDCANCEL);
}

// Only notes the end and its result for Ended and Result; the window stays until the destructor.
void GtkDialogControls::End(INT_PTR result) {
  ended_ = true;
  result_ = result;
}

bool GtkDialogControls::ClientSize(int* width, int* height) const {
  // Without a paint area there is no size to report, and the outputs keep their values.
  if (!paint_) return false;
  *width = gtk_widget_get_allocated_width(paint_);
  *height = gtk_widget_get_allocated_height(paint_);
  return true;
}

void GtkDialogControls::Present(const uint32_t* pixels, int width, int height) {
  if (!drawing_ || width <= 0 || height <= 0) return;
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows are copied one at a time because cairo sets the stride in bytes while the source is
  // packed in pixels. At width 100, row 2 starts at pixels + 200 and at data + 2 * stride, and 400
  // bytes are copied.
  for (int y = 0; y < height; ++y) memcpy(data + y * stride, pixels + y * width, width * 4);
  // Cairo must be told that its pixels were written directly, or it may use stale contents.
  cairo_surface_mark_dirty(surface);
  cairo_set_source_surface(drawing_, surface, 0, 0);
  cairo_paint(drawing_);
  cairo_surface_destroy(surface);
}
