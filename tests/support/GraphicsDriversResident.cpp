// Keeps the system's GL driver libraries mapped until the process ends, so
// that the leak checker can name the driver in its reports (and the driver's
// own leaks match the suppressions) instead of an unloaded "unknown module".
#include <dlfcn.h>

namespace {

struct GraphicsDriversResident {
  GraphicsDriversResident() {
    const char* libraries[] = {
        "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
        "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"};
    for (const char* library : libraries) dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
};

const GraphicsDriversResident resident;

}  // namespace
