#include "platform/dialog/GtkStart.h"

#include <glib-unix.h>

#include <utility>

#include "platform/system/System.h"

// GTK would take the process locale from the environment: numbers stay "C".
bool StartGtk() {
  static bool started = [] {
    gtk_disable_setlocale();
    bool ok = gtk_init_check(nullptr, nullptr);
    UseCNumericLocale();
    return ok;
  }();
  return started;
}

TerminationWatch::TerminationWatch(std::function<void()> close) : close_(std::move(close)) {
  int descriptor = TerminationDescriptor();
  if (descriptor >= 0) {
    source_ = g_unix_fd_add(descriptor, G_IO_IN, &OnRequest, this);
  }
}

TerminationWatch::~TerminationWatch() {
  if (source_) g_source_remove(source_);
}

// The descriptor stays readable: the watch ends with its first call.
gboolean TerminationWatch::OnRequest(gint, GIOCondition, gpointer self) {
  auto* watch = static_cast<TerminationWatch*>(self);
  watch->source_ = 0;
  watch->close_();
  return G_SOURCE_REMOVE;
}

int RunGtkDialog(GtkDialog* dialog) {
  TerminationWatch watch([dialog] { gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL); });
  return gtk_dialog_run(dialog);
}
