#include "platform/dialog/GtkStart.h"

#include <gtk/gtk.h>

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
