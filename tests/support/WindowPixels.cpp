/*
 * Looks at X11 windows and messages them from outside, through the X server. Each public call
 * opens its own Connection, which swaps in an error handler that ignores errors and puts the old
 * one back when the call returns. Failed requests therefore show up as empty pixels, 0 or false. A
 * grab goes from XGetImage through Decode, which uses Channel to turn the server's pixel layout
 * into 8-bit channels.
 */
#include "tests/support/WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace test {

namespace {

// A window that goes away while we look at it is no reason to end the test
// program (Xlib's default handler exits).
int IgnoreError(Display*, XErrorEvent*) { return 0; }

class Connection {
 public:
  Connection() : display_(XOpenDisplay(nullptr)) {
    if (display_) previous_ = XSetErrorHandler(IgnoreError);
  }
  ~Connection() {
    if (!display_) return;
    // Waits for the server to work through what was sent, so late errors still reach IgnoreError
    // and not the restored handler.
    XSync(display_, False);
    XSetErrorHandler(previous_);
    XCloseDisplay(display_);
  }
  Display* Get() const { return display_; }

 private:
  Display* display_;
  XErrorHandler previous_ = nullptr;
};

int ShiftOf(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++shift;
  return shift;
}

// One channel of a pixel widened (or narrowed) to 8 bits.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  // An absent channel has mask 0, which would make maximum 0 and divide by it below.
  if (!mask) return 0;
  int shift = ShiftOf(mask);
  unsigned long value = (pixel & mask) >> shift, maximum = mask >> shift;
  // Mask 0xF800 gives shift 11 and maximum 31, so a stored 16 becomes 16 * 255 / 31 = 131 and 31
  // becomes 255.
  return uint32_t(value * 255 / maximum);
}

WindowPixels Decode(XImage* image) {
  WindowPixels pixels;
  pixels.width = image->width;
  pixels.height = image->height;
  pixels.argb.resize(size_t(image->width) * size_t(image->height));
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      unsigned long pixel = XGetPixel(image, x, y);
      pixels.argb[size_t(y) * size_t(image->width) + size_t(x)] =
          0xFF000000u | Channel(pixel, image->red_mask) << 16 | Channel(pixel, image->green_mask) << 8 |
          Channel(pixel, image->blue_mask);
    }
  }
  return pixels;
}

}  // namespace

WindowPixels GrabWindowPixels(unsigned long window) {
  Connection connection;
  Display* display = connection.Get();
  if (!display) return {};
  if (!window) window = DefaultRootWindow(display);
  XWindowAttributes attributes;
  // XGetImage fails on a window that is not viewable, so unmapped ones stop here.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return {};
  XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                            AllPlanes, ZPixmap);
  if (!image) return {};
  WindowPixels pixels = Decode(image);
  XDestroyImage(image);
  return pixels;
}

unsigned long FindTopLevelWindow(const char* title) {
  Connection connection;
  Display* display = connection.Get();
  if (!display || !title) return 0;
  Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  // The title in either encoding (SDL's message boxes name theirs in UTF-8).
  const size_t length = strlen(title);
  for (unsigned int i = 0; i < count && !found; ++i) {
    XTextProperty name = {};
    // Lengths are compared first, so memcmp stays inside the property and a mere prefix does not
    // match.
    if (XGetWMName(display, children[i], &name) && name.value && name.nitems == length &&
        memcmp(name.value, title, length) == 0) {
      found = children[i];
    }
    if (name.value) XFree(name.value);
  }
  if (children) XFree(children);
  return found;
}

bool RequestWindowClose(unsigned long window) {
  Connection connection;
  Display* display = connection.Get();
  if (!display || !window) return false;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", 0);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", 0));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window; success means
  // it was sent, not that the window closed.
  bool sent = XSendEvent(display, window, 0, NoEventMask, &event) != 0;
  XFlush(display);
  return sent;
}

}  // namespace test
