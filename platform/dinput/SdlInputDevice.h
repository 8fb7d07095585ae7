// What the keyboard and the mouse share: cooperative level, data format,
// the event buffer, acquisition and its loss when a window of ours loses the
// focus. Events arrive through an SDL event watch on whichever thread adds
// them; everything is guarded by one recursive lock.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "platform/dinput/DInput.h"

union SDL_Event;

class SdlInputDevice : public IDirectInputDevice8A {
 public:
  explicit SdlInputDevice(const DIDATAFORMAT& format);
  ~SdlInputDevice() override;

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
  HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT GetDeviceState(DWORD size, void* data) override;
  HRESULT GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) override;
  unsigned long Release() override;

 protected:
  // An input event while acquired.
  virtual void OnEvent(const SDL_Event& event) = 0;
  // Fills the format's bytes and starts the next relative reading.
  virtual void ReadState(void* data) = 0;
  // Forgets held keys, buttons and pending movement.
  virtual void Reset() = 0;
  virtual void OnAcquired(bool acquired) {}
  // Keeps the event while buffering, stamped with the time SDL stamped it
  // (`sdlTimestamp`, SDL's ticks) on the millisecond clock.
  void Buffer(DWORD offset, DWORD data, uint32_t sdlTimestamp);
  bool Exclusive() const { return (cooperativeFlags & DISCL_EXCLUSIVE) != 0; }

 private:
  static int Watch(void* self, SDL_Event* event);
  void Lose();
  HRESULT NotReadable() const { return lost ? DIERR_INPUTLOST : DIERR_NOTACQUIRED; }

  std::recursive_mutex mutex;
  const DIDATAFORMAT& expectedFormat;
  DWORD cooperativeFlags = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
  bool formatSet = false;
  bool acquired = false;
  bool lost = false;
  bool foreground = true;
  DWORD bufferSize = 0;
  bool overflowed = false;
  DWORD sequence = 0;
  std::deque<DIDEVICEOBJECTDATA> events;
};
