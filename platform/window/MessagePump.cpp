/*
 * The Win32 message calls, as thin entry points over MessageQueue and WindowTable. A program loop
 * peeks a message from the queue and dispatches it to its window's procedure. Posting and timers
 * only change the queue, while sending calls the procedure at once and bypasses it.
 */
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTable.h"

BOOL PeekMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
  if (!message) return 0;
  return MessageQueue::Instance().Peek(message, window, filterMin, filterMax, (remove & PM_REMOVE) != 0);
}

// Characters are not used: key-downs carry everything the program reads.
BOOL TranslateMessage(const MSG* message) { return 0; }

LRESULT DispatchMessageA(const MSG* message) {
  if (!message) return 0;
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

// Runs the procedure before returning, on the caller's stack. A handle the table does not know
// yields 0, so a message that outlived its window is dropped.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = WindowTable::Instance().Find(window);
  return record ? record->procedure(window, message, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null window is accepted and queued as a message tied to no window; an unknown handle is
  // refused.
  if (window && !WindowTable::Instance().Find(window)) return 0;
  MessageQueue::Instance().Post(MSG{window, message, wParam, lParam, static_cast<DWORD>(timeGetTime()), {}});
  return 1;
}

void PostQuitMessage(int exitCode) { MessageQueue::Instance().PostQuit(exitCode); }

// Timer callbacks are not supported: every timer posts WM_TIMER.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, void* callback) {
  // Returning 0 tells the caller that no timer was started.
  if (callback || !WindowTable::Instance().Find(window)) return 0;
  MessageQueue::Instance().SetTimer(window, id, milliseconds);
  return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) { return MessageQueue::Instance().KillTimer(window, id); }
