// The thread's message queue: posted messages, the quit request (also the
// one a termination signal makes), pending paints, timers, and the input the
// display reports, turned into messages.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "platform/window/Window.h"

union SDL_Event;
union _XEvent;

class MessageQueue {
 public:
  static MessageQueue& Instance();

  void Post(const MSG& message);
  void PostQuit(int exitCode);
  void Invalidate(HWND window);
  void SetTimer(HWND window, UINT_PTR id, UINT milliseconds);
  bool KillTimer(HWND window, UINT_PTR id);
  // Drops whatever still names a window that is gone.
  void Forget(HWND window);
  bool Peek(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove);

 private:
  struct Timer {
    HWND window;
    UINT_PTR id;
    UINT interval;
    uint64_t due;
  };
  void ReadDisplay();
  void ReadSdlEvent(const SDL_Event& event);
  void ReadX11Event(const _XEvent& event);
  void ReportActivation();
  bool TakePosted(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove);
  bool TakePaint(MSG* message, HWND window, bool remove);
  bool TakeTimer(MSG* message, HWND window, bool remove);

  std::deque<MSG> posted_;
  std::set<HWND> paints_;
  std::vector<Timer> timers_;
  bool quit_ = false;
  int quitCode_ = 0;
  bool active_ = false;
  bool terminationTaken_ = false;
};
