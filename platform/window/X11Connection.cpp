/*
 * Wraps one X11 connection, separate from SDL's, that opens on first use. Xlib reports most
 * request errors later through a handler, so requests that may fail are followed by a sync and a
 * look at a shared error flag. Code that ignores errors clears that flag afterwards, or the next
 * checked request would seem to fail. Without a server the queries answer false or 0.
 */
#include "platform/window/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

const char* kClassProperty = "_TESSARY_WINDOW_CLASS";
bool g_errorSeen = false;

// Replaces Xlib's default handler, which ends the process on an error such as a stale window id.
// The handler is process-wide, so it also catches errors from SDL's connection.
int RecordError(Display*, XErrorEvent*) {
  g_errorSeen = true;
  return 0;
}

}  // namespace

X11Connection& X11Connection::Instance() {
  static X11Connection connection;
  return connection;
}

Display* X11Connection::Get() {
  if (!opened_) {
    // Set before the attempt, so a failed open isn't repeated on every call.
    opened_ = true;
    display_ = XOpenDisplay(nullptr);
    if (display_) XSetErrorHandler(RecordError);
  }
  return display_;
}

// Runs the request to completion; an X error (a stale window id) is a failure.
bool X11Connection::Trapped(bool status) {
  XSync(display_, False);
  bool failed = g_errorSeen || !status;
  g_errorSeen = false;
  return !failed;
}

bool X11Connection::WindowExists(unsigned long window) {
  // X11 ids never use the top three bits of 32, so larger values, such as many pointers passed as
  // handles, are turned away without asking the server.
  if (!Get() || window == 0 || window > 0x1FFFFFFFUL) return false;
  XWindowAttributes attributes;
  g_errorSeen = false;
  return Trapped(XGetWindowAttributes(display_, window, &attributes) != 0);
}

bool X11Connection::Geometry(unsigned long window, RECT* client, RECT* screen) {
  if (!WindowExists(window)) return false;
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child;
  // The window's own x and y are relative to its parent, which may be a window manager's frame, so
  // its origin is translated to the root window instead.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  if (client) *client = RECT{0, 0, attributes.width, attributes.height};
  if (screen) *screen = RECT{x, y, x + attributes.width, y + attributes.height};
  return true;
}

bool X11Connection::Pointer(int* x, int* y) {
  if (!Get()) return false;
  Window root, child;
  int windowX, windowY;
  unsigned int buttons;
  return XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, x, y, &windowX, &windowY,
                       &buttons) != 0;
}

unsigned long X11Connection::CreateChild(unsigned long parent, const RECT& rect, bool visible) {
  if (!WindowExists(parent)) return 0;
  int screen = DefaultScreen(display_);
  // X11 rejects a width or height of 0, so an empty or inverted rectangle becomes 1 pixel.
  unsigned int width = rect.right > rect.left ? rect.right - rect.left : 1;
  unsigned int height = rect.bottom > rect.top ? rect.bottom - rect.top : 1;
  Window child = XCreateSimpleWindow(display_, parent, rect.left, rect.top, width, height, 0,
                                     BlackPixel(display_, screen), BlackPixel(display_, screen));
  XSelectInput(display_, child,
               KeyPressMask | ButtonPressMask | PointerMotionMask | ExposureMask | StructureNotifyMask);
  if (visible) XMapWindow(display_, child);
  // Xlib hands out the id before the server has accepted the window; only the sync shows whether
  // it exists.
  return Trapped(child != 0) ? child : 0;
}

void X11Connection::Destroy(unsigned long window) {
  if (!Get()) return;
  XDestroyWindow(display_, window);
  Trapped(true);
}

void X11Connection::SetClassProperty(unsigned long window, const std::string& className) {
  if (!Get() || window == 0) return;
  Atom property = XInternAtom(display_, kClassProperty, False);
  XChangeProperty(display_, window, property, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(className.data()), className.size());
  Trapped(true);
}

bool X11Connection::ReadTextProperty(unsigned long window, const char* name, std::string* text) {
  Atom property = XInternAtom(display_, name, False);
  Atom type;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  // The length counts 32-bit units, so at most 4096 bytes are read; longer text is cut off there.
  if (XGetWindowProperty(display_, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    // Only properties made of 8-bit units are text; the data is freed in either case.
    found = format == 8;
    if (found) text->assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  // The window may have vanished during the read, and that error mustn't reach the next checked
  // request.
  g_errorSeen = false;
  return found;
}

// A window without a title never matches, not even an empty one.
bool X11Connection::Matches(unsigned long window, const char* className, const char* title) {
  std::string text;
  if (className && (!ReadTextProperty(window, kClassProperty, &text) || text != className)) return false;
  if (!title) return true;
  // The UTF-8 title of modern desktops is tried first, then the older WM_NAME.
  if (ReadTextProperty(window, "_NET_WM_NAME", &text) && text == title) return true;
  return ReadTextProperty(window, "WM_NAME", &text) && text == title;
}

unsigned long X11Connection::FindTopLevel(const char* className, const char* title) {
  if (!Get() || (!className && !title)) return 0;
  XSync(display_, False);
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return 0;
  unsigned long found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (Matches(children[i], className, title)) {
      found = children[i];
      continue;
    }
    // Window managers often put a program's window inside a frame of their own, so the children of
    // each root child are searched too, but no deeper.
    Window innerRoot, innerParent, *inner = nullptr;
    unsigned int innerCount = 0;
    if (!XQueryTree(display_, children[i], &innerRoot, &innerParent, &inner, &innerCount)) continue;
    for (unsigned int j = 0; j < innerCount && !found; ++j) {
      if (Matches(inner[j], className, title)) found = inner[j];
    }
    if (inner) XFree(inner);
  }
  if (children) XFree(children);
  g_errorSeen = false;
  return found;
}

bool X11Connection::NextEvent(XEvent* event) {
  // Reads display_ directly, so polling never opens the connection. XNextEvent blocks on an empty
  // queue, hence the check for pending events first.
  if (!display_ || XPending(display_) == 0) return false;
  XNextEvent(display_, event);
  return true;
}
