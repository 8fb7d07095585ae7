// For other platform folders that show GTK windows: GTK started once, with
// the numeric locale kept at "C", and GTK loops that close what they show
// when the process is asked to end (WatchTerminationSignals).
#pragma once

#include <gtk/gtk.h>

#include <functional>

// False without a display.
bool StartGtk();

// While it lives, calls `close` from the GTK loop once the process has been
// asked to end (at once when it already was).
class TerminationWatch {
 public:
  explicit TerminationWatch(std::function<void()> close);
  ~TerminationWatch();
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

 private:
  static gboolean OnRequest(gint descriptor, GIOCondition condition, gpointer self);
  std::function<void()> close_;
  guint source_ = 0;
};

// gtk_dialog_run, answered with GTK_RESPONSE_CANCEL once the process is asked to end.
int RunGtkDialog(GtkDialog* dialog);
