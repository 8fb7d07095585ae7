/*
 * Gives each paint an off-screen pixel buffer and delivers it when the paint ends. BeginPaint
 * sizes the buffer from the window's registered PaintTarget or, without one, from its X11 client
 * area; EndPaint hands the pixels to the target or puts them on the X11 window. Each context from
 * BeginPaint must reach EndPaint, which frees it.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <map>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PaintTarget.h"
#include "platform/window/NativeWindow.h"

namespace {

const uint32_t kBlack = 0xFF000000u;

std::map<HWND, PaintTarget*>& Targets() {
  static std::map<HWND, PaintTarget*> targets;
  return targets;
}

PaintTarget* TargetOf(HWND window) {
  auto found = Targets().find(window);
  return found == Targets().end() ? nullptr : found->second;
}

void PutOnX11Window(const DeviceContext& context) {
  Display* display = GetX11Display();
  unsigned long window = GetX11Window(context.window);
  if (!display || !window || context.width <= 0 || context.height <= 0) return;
  int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  int depth = DefaultDepth(display, screen);
  if (depth < 24) return;
  // The pixels are copied into malloc memory because XDestroyImage frees the image's data along
  // with the image. Only when XCreateImage fails must this function free them itself.
  auto* data = static_cast<char*>(malloc(context.pixels.size() * 4));
  if (!data) return;
  memcpy(data, context.pixels.data(), context.pixels.size() * 4);
  XImage* image =
      XCreateImage(display, visual, depth, ZPixmap, 0, data, context.width, context.height, 32, 0);
  if (!image) {
    free(data);
    return;
  }
  GC gc = XCreateGC(display, window, 0, nullptr);
  XPutImage(display, window, gc, image, 0, 0, 0, 0, context.width, context.height);
  XFreeGC(display, gc);
  XDestroyImage(image);
  // Sends the queued requests now instead of leaving them in Xlib's output buffer.
  XFlush(display);
}

}  // namespace

// The map only borrows the target, so its owner must remove it with null before destroying it.
void SetPaintTarget(HWND window, PaintTarget* target) {
  if (target) {
    Targets()[window] = target;
  } else {
    Targets().erase(window);
  }
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  int width = 0, height = 0;
  uint32_t background = kBlack;
  if (PaintTarget* target = TargetOf(window)) {
    if (!target->ClientSize(&width, &height)) return nullptr;
    // Zero is fully transparent in premultiplied ARGB, unlike the opaque black an X11 window
    // starts with.
    background = 0;
  } else {
    RECT client;
    if (!GetX11Window(window) || !GetClientRect(window, &client)) return nullptr;
    width = client.right;
    height = client.bottom;
  }
  auto* context = new DeviceContext;
  context->window = window;
  context->width = width > 0 ? width : 0;
  context->height = height > 0 ? height : 0;
  context->pixels.assign(static_cast<size_t>(context->width) * context->height, background);
  if (paint) *paint = PAINTSTRUCT{context, 1, RECT{0, 0, context->width, context->height}};
  return context;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return 0;
  DeviceContext* context = paint->hdc;
  // The target is looked up again here, so one set or removed since BeginPaint changes where the
  // pixels go.
  if (PaintTarget* target = TargetOf(window)) {
    target->Present(context->pixels.data(), context->width, context->height);
  } else {
    PutOnX11Window(*context);
  }
  delete context;
  return 1;
}
