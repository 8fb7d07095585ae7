/*
 * Gathers SDL events, X11 events, posted messages, quit requests, paints and timers into one queue
 * that Peek hands out. Each Peek first drains both displays, which fills posted_ and paints_, and
 * then looks in a fixed order: posted messages, WM_QUIT, WM_PAINT, WM_TIMER. The last three are
 * not stored as messages but made up on demand from quit_, paints_ and timers_. Input therefore
 * goes ahead of painting, and painting ahead of timers.
 */
#include "platform/window/MessageQueue.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "platform/window/KeyCodes.h"
#include "platform/window/WindowTable.h"
#include "platform/window/X11Connection.h"

namespace {

// Packs y into the high half and x into the low: (10, 20) gives 0x0014000A. The mask keeps a
// negative x from spilling its sign bits over y.
LPARAM PointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | (x & 0xFFFF));
}

bool InFilter(UINT message, UINT filterMin, UINT filterMax) {
  // Both bounds 0 means no filter, as in Win32.
  if (filterMin == 0 && filterMax == 0) return true;
  return message >= filterMin && message <= filterMax;
}

// SDL and X11 number these three buttons alike. Others, such as X11's wheel buttons 4 and 5, give
// 0, and the callers then post nothing.
UINT ButtonMessage(int button) {
  if (button == 1) return WM_LBUTTONDOWN;
  if (button == 2) return WM_MBUTTONDOWN;
  if (button == 3) return WM_RBUTTONDOWN;
  return 0;
}

}  // namespace

MessageQueue& MessageQueue::Instance() {
  static MessageQueue queue;
  return queue;
}

void MessageQueue::Post(const MSG& message) { posted_.push_back(message); }

// Only a flag, so messages still in posted_ are delivered before WM_QUIT. A second call replaces
// the exit code.
void MessageQueue::PostQuit(int exitCode) {
  quit_ = true;
  quitCode_ = exitCode;
}

void MessageQueue::Invalidate(HWND window) { paints_.insert(window); }

void MessageQueue::SetTimer(HWND window, UINT_PTR id, UINT milliseconds) {
  // Setting a timer again under the same window and id replaces it and restarts its wait, instead
  // of running two.
  KillTimer(window, id);
  timers_.push_back(Timer{window, id, milliseconds, timeGetTime() + milliseconds});
}

bool MessageQueue::KillTimer(HWND window, UINT_PTR id) {
  auto before = timers_.size();
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.window == window && t.id == id; }),
                timers_.end());
  return timers_.size() != before;
}

// Clears what is pending for one window, so that Peek does not hand out its handle again. A quit
// request belongs to no window and stays.
void MessageQueue::Forget(HWND window) {
  posted_.erase(
      std::remove_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return m.hwnd == window; }),
      posted_.end());
  paints_.erase(window);
  timers_.erase(
      std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == window; }),
      timers_.end());
}

bool MessageQueue::Peek(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  ReadDisplay();
  // Asked to end by a signal: the program ends as if asked to.
  if (TerminationRequested() && !terminationTaken_) {
    // The signal flag stays set once raised; without this mark each later Peek would ask to quit
    // again, even after WM_QUIT was taken.
    terminationTaken_ = true;
    PostQuit(0);
  }
  if (TakePosted(message, window, filterMin, filterMax, remove)) return true;
  // The window argument is not checked here: a loop that peeks for one window still sees the quit,
  // provided the message range admits WM_QUIT.
  if (quit_ && InFilter(WM_QUIT, filterMin, filterMax)) {
    *message =
        MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, static_cast<DWORD>(timeGetTime()), {}};
    // A peek without removal leaves the request in place for the next one.
    if (remove) quit_ = false;
    return true;
  }
  if (InFilter(WM_PAINT, filterMin, filterMax) && TakePaint(message, window, remove)) return true;
  return InFilter(WM_TIMER, filterMin, filterMax) && TakeTimer(message, window, remove);
}

bool MessageQueue::TakePosted(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove) {
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    // Skipped messages keep their place, so a filtered peek does not disturb the order for later
    // ones.
    if ((window && it->hwnd != window) || !InFilter(it->message, filterMin, filterMax)) continue;
    *message = *it;
    if (remove) posted_.erase(it);
    return true;
  }
  return false;
}

bool MessageQueue::TakePaint(MSG* message, HWND window, bool remove) {
  for (auto it = paints_.begin(); it != paints_.end(); ++it) {
    if (window && *it != window) continue;
    *message = MSG{*it, WM_PAINT, 0, 0, static_cast<DWORD>(timeGetTime()), {}};
    // The request ends when the message is taken, not when the window has painted; a later
    // Invalidate asks for a new paint.
    if (remove) paints_.erase(it);
    return true;
  }
  return false;
}

bool MessageQueue::TakeTimer(MSG* message, HWND window, bool remove) {
  uint64_t now = timeGetTime();
  for (Timer& timer : timers_) {
    if ((window && timer.window != window) || now < timer.due) continue;
    *message = MSG{timer.window, WM_TIMER, timer.id, 0, static_cast<DWORD>(now), {}};
    // The next due time counts from now, so missed ticks are not made up. A 250 ms timer due at
    // 1250 but taken at 1400 gives one WM_TIMER and is next due at 1650.
    if (remove) timer.due = now + timer.interval;
    return true;
  }
  return false;
}

void MessageQueue::ReadDisplay() {
  // SDL is polled only once its video part is running; X11 events are read either way.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) ReadSdlEvent(event);
    // After the whole batch, so that focus leaving one of our windows and entering another within
    // it does not count as a change.
    ReportActivation();
  }
  XEvent event;
  while (X11Connection::Instance().NextEvent(&event)) ReadX11Event(event);
}

void MessageQueue::ReadSdlEvent(const SDL_Event& event) {
  DWORD now = static_cast<DWORD>(timeGetTime());
  switch (event.type) {
    case SDL_KEYDOWN:
      // An event for a window the table does not know is dropped, here and in the cases below.
      if (HWND window = WindowTable::Instance().FindBySdlId(event.key.windowID)) {
        Post(MSG{window, WM_KEYDOWN, VirtualKeyFromSdl(event.key.keysym.sym), 1, now, {}});
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (HWND window = WindowTable::Instance().FindBySdlId(event.button.windowID)) {
        if (UINT message = ButtonMessage(event.button.button)) {
          Post(MSG{window, message, 0, PointParam(event.button.x, event.button.y), now, {}});
        }
      }
      break;
    case SDL_MOUSEMOTION:
      if (HWND window = WindowTable::Instance().FindBySdlId(event.motion.windowID)) {
        // Sent, not posted: the window procedure runs in the middle of reading events, before the
        // move itself is queued.
        SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), 1);
        Post(MSG{window, WM_MOUSEMOVE, 0, PointParam(event.motion.x, event.motion.y), now, {}});
      }
      break;
    case SDL_QUIT:
      // SDL turns SIGINT and SIGTERM into this: the program ends as if asked to.
      PostQuit(0);
      break;
    case SDL_WINDOWEVENT:
      if (HWND window = WindowTable::Instance().FindBySdlId(event.window.windowID)) {
        // Closing is only a request; the window stays until its procedure acts on the message.
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) Post(MSG{window, WM_CLOSE, 0, 0, now, {}});
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) Invalidate(window);
      }
      break;
    default:
      break;
  }
}

// WM_ACTIVATEAPP goes to every window when focus enters or leaves the
// program as a whole, not when it moves between our own windows.
void MessageQueue::ReportActivation() {
  bool active = SDL_GetKeyboardFocus() != nullptr;
  // Only a change is reported, so repeated peeks with the same focus post nothing.
  if (active == active_) return;
  active_ = active;
  for (WindowRecord* record : WindowTable::Instance().All()) {
    // Windows without an SDL window are passed over, since the focus tested above is SDL's.
    if (record->sdl)
      Post(MSG{record, WM_ACTIVATEAPP, active ? 1u : 0u, 0, static_cast<DWORD>(timeGetTime()), {}});
  }
}

void MessageQueue::ReadX11Event(const XEvent& event) {
  HWND window = WindowTable::Instance().FindByX11(event.xany.window);
  if (!window) return;
  DWORD now = static_cast<DWORD>(timeGetTime());
  switch (event.type) {
    case KeyPress: {
      // Index 0 asks for the keysym without modifiers, so Shift does not alter the key reported.
      // The cast is there because Xlib takes a non-const pointer.
      KeySym keysym = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
      Post(MSG{window, WM_KEYDOWN, VirtualKeyFromX11(keysym), 1, now, {}});
      break;
    }
    case ButtonPress:
      if (UINT message = ButtonMessage(event.xbutton.button)) {
        Post(MSG{window, message, 0, PointParam(event.xbutton.x, event.xbutton.y), now, {}});
      }
      break;
    case MotionNotify:
      Post(MSG{window, WM_MOUSEMOVE, 0, PointParam(event.xmotion.x, event.xmotion.y), now, {}});
      break;
    case Expose:
      // The count says how many more Expose events follow in the series. Waiting for 0 asks for
      // one paint after the last of them.
      if (event.xexpose.count == 0) Invalidate(window);
      break;
    case DestroyNotify:
      // The parent took our child with it: the window is gone.
      if (WindowRecord* record = WindowTable::Instance().Find(window)) record->ownX11Window = false;
      // The flag is cleared before this call, so the record no longer claims an X window that the
      // server has already destroyed.
      DestroyWindow(window);
      break;
    default:
      break;
  }
}
