/*
 * Ties one OpenGL context to the program's SDL window, or to a hidden window created here when
 * none is found. Open has to succeed before the rest is useful. For a present, Target binds the
 * context to the chosen window and reports its size, then Swap shows that window and returns the
 * context to window_. current_ remembers where the context was last bound, so Target can skip a
 * needless rebind.
 */
#include "platform/d3d9/DeviceWindow.h"

#include <SDL2/SDL.h>

#include "platform/window/NativeWindow.h"

namespace {

// SDL keeps these attributes globally and reads them when a context is created, so this has to run
// before each SDL_GL_CreateContext call.
void RequestContext(bool robust) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, robust ? SDL_GL_CONTEXT_ROBUST_ACCESS_FLAG : 0);
}

}  // namespace

DeviceWindow::~DeviceWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (ownWindow_ && window_) SDL_DestroyWindow(window_);
}

bool DeviceWindow::Open(HWND window, const D3DPRESENT_PARAMETERS& parameters, int display) {
  display_ = display;
  handle_ = parameters.hDeviceWindow ? parameters.hDeviceWindow : window;
  window_ = handle_ ? GetSdlWindow(handle_) : nullptr;
  // Also reached when a handle was given but has no SDL window. Clearing handle_ then makes Target
  // look up any non-null override instead of taking it for window_.
  if (!window_) {
    int width = parameters.BackBufferWidth ? int(parameters.BackBufferWidth) : 640;
    int height = parameters.BackBufferHeight ? int(parameters.BackBufferHeight) : 480;
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ownWindow_ = window_ != nullptr;
    handle_ = nullptr;
  }
  if (!window_) return false;
  // Robust buffer access keeps stray vertex fetches inside their buffers.
  RequestContext(true);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    RequestContext(false);
    context_ = SDL_GL_CreateContext(window_);
  }
  if (!context_) return false;
  // Creating a context also makes it current on its window, which Apply relies on: the swap
  // interval belongs to the current context.
  current_ = window_;
  Apply(parameters);
  return true;
}

void DeviceWindow::Apply(const D3DPRESENT_PARAMETERS& parameters) {
  SDL_GL_SetSwapInterval(parameters.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  if (!parameters.Windowed) CoverDisplay();
}

// Once taken, the window stays where it is put: a later move or resize by
// the user or a window manager stands, and the frame fills the new size.
void DeviceWindow::CoverDisplay() {
  SDL_Rect screen;
  if (ownWindow_ || SDL_GetDisplayBounds(display_, &screen) != 0) return;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
  SDL_RaiseWindow(window_);
}

bool DeviceWindow::Target(HWND destWindowOverride, int* width, int* height) {
  SDL_Window* target = window_;
  if (destWindowOverride && destWindowOverride != handle_) target = GetSdlWindow(destWindowOverride);
  if (!target) return false;
  if (target != current_) {
    SDL_GL_MakeCurrent(target, context_);
    current_ = target;
  }
  SDL_GL_GetDrawableSize(target, width, height);
  return true;
}

void DeviceWindow::Swap() {
  SDL_GL_SwapWindow(current_);
  if (current_ != window_) {
    SDL_GL_MakeCurrent(window_, context_);
    current_ = window_;
  }
}

void DeviceWindow::MakeCurrent() {
  // Asks SDL rather than current_, because another device can take over the thread's context
  // without this object's current_ changing.
  if (SDL_GL_GetCurrentContext() != context_) {
    SDL_GL_MakeCurrent(window_, context_);
    current_ = window_;
  }
}
