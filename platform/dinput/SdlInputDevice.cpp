/*
 * Implements the acquisition state and event buffer shared by the devices. SDL hands each event to
 * Watch, which follows focus changes at all times but passes input to the subclass's OnEvent only
 * while acquired; OnEvent may call Buffer to queue a record. GetDeviceState and GetDeviceData read
 * the results under the same mutex. SetDataFormat must succeed before Acquire can.
 */
#include "platform/dinput/SdlInputDevice.h"

#include <SDL.h>

#include <cstring>

namespace {

// Milliseconds since SDL stamped an event; a stamp ahead of the ticks (an
// event built by hand) counts as now.
uint32_t EventAge(uint32_t sdlTimestamp) {
  // The subtraction wraps: a stamp 5 ms ahead of the ticks gives 0xFFFFFFFB, which is over half
  // the range and so becomes 0.
  const uint32_t age = SDL_GetTicks() - sdlTimestamp;
  return age > UINT32_MAX / 2 ? 0 : age;
}

}  // namespace

SdlInputDevice::SdlInputDevice(const DIDATAFORMAT& format) : expectedFormat(format) {
  SDL_AddEventWatch(&SdlInputDevice::Watch, this);
}

SdlInputDevice::~SdlInputDevice() { SDL_DelEventWatch(&SdlInputDevice::Watch, this); }

HRESULT SdlInputDevice::SetCooperativeLevel(HWND window, DWORD flags) {
  // Exactly one flag of each pair must be set: 0x5 (exclusive, foreground) passes, while 0x1 has
  // no scope and 0x3 has both sharings.
  bool oneSharing = ((flags & DISCL_EXCLUSIVE) != 0) != ((flags & DISCL_NONEXCLUSIVE) != 0);
  bool oneScope = ((flags & DISCL_FOREGROUND) != 0) != ((flags & DISCL_BACKGROUND) != 0);
  if (!oneSharing || !oneScope || ((flags & DISCL_FOREGROUND) && !window)) return DIERR_INVALIDPARAM;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  cooperativeFlags = flags;
  return DI_OK;
}

HRESULT SdlInputDevice::SetDataFormat(const DIDATAFORMAT* format) {
  if (!format || format->dwDataSize != expectedFormat.dwDataSize) return DIERR_INVALIDPARAM;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  formatSet = true;
  return DI_OK;
}

HRESULT SdlInputDevice::SetProperty(REFGUID property, const DIPROPHEADER* header) {
  if (memcmp(&property, &DIPROP_BUFFERSIZE, sizeof(GUID)) != 0 || !header) return DIERR_INVALIDPARAM;
  if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
  std::lock_guard<std::recursive_mutex> lock(mutex);
  // The size check above makes this cast valid. Shrinking the buffer drops the oldest events, and
  // 0 turns buffering off.
  bufferSize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
  while (events.size() > bufferSize) events.pop_front();
  return DI_OK;
}

HRESULT SdlInputDevice::Acquire() {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (!formatSet) return DIERR_INVALIDPARAM;
  // Failing here leaves the lost flag alone, so reads go on reporting DIERR_INPUTLOST until the
  // focus is back and Acquire succeeds.
  if ((cooperativeFlags & DISCL_FOREGROUND) && !foreground) return DIERR_OTHERAPPHASPRIO;
  if (acquired) return DI_OK;
  acquired = true;
  lost = false;
  OnAcquired(true);
  return DI_OK;
}

HRESULT SdlInputDevice::Unacquire() {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (!acquired) return DI_OK;
  acquired = false;
  events.clear();
  Reset();
  OnAcquired(false);
  return DI_OK;
}

HRESULT SdlInputDevice::GetDeviceState(DWORD size, void* data) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (!data || size != expectedFormat.dwDataSize) return DIERR_INVALIDPARAM;
  if (!acquired) return NotReadable();
  ReadState(data);
  return DI_OK;
}

HRESULT SdlInputDevice::GetDeviceData(DWORD recordSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  if (!count || recordSize != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
  if (!acquired) return NotReadable();
  if (bufferSize == 0) return DIERR_NOTBUFFERED;
  DWORD taken = 0;
  // With *count 10 and 3 events waiting, 3 are taken and *count becomes 3. A null data pointer
  // discards the events instead of copying them.
  while (taken < *count && !events.empty()) {
    if (data) data[taken] = events.front();
    events.pop_front();
    ++taken;
  }
  *count = taken;
  // An overflow is reported by one read only, then forgotten.
  HRESULT result = overflowed ? DI_BUFFEROVERFLOW : DI_OK;
  overflowed = false;
  return result;
}

unsigned long SdlInputDevice::Release() {
  // No event may reach the device once its own parts are being destroyed.
  SDL_DelEventWatch(&SdlInputDevice::Watch, this);
  delete this;
  return 0;
}

void SdlInputDevice::Buffer(DWORD offset, DWORD data, uint32_t sdlTimestamp) {
  if (bufferSize == 0) return;
  // A full buffer loses its oldest events.
  if (events.size() >= bufferSize) {
    events.pop_front();
    overflowed = true;
  }
  DIDEVICEOBJECTDATA record{};
  record.dwOfs = static_cast<uint32_t>(offset);
  record.dwData = static_cast<uint32_t>(data);
  // Moves the stamp from SDL's ticks to the timeGetTime clock by age: an event 30 ms old when the
  // clock shows 1000 is stamped 970.
  record.dwTimeStamp = static_cast<uint32_t>(timeGetTime() - EventAge(sdlTimestamp));
  record.dwSequence = static_cast<uint32_t>(++sequence);
  events.push_back(record);
}

// Does what Unacquire does, but also sets the lost flag, so that reads return DIERR_INPUTLOST
// rather than DIERR_NOTACQUIRED.
void SdlInputDevice::Lose() {
  if (!acquired) return;
  acquired = false;
  lost = true;
  events.clear();
  Reset();
  OnAcquired(false);
}

int SdlInputDevice::Watch(void* self, SDL_Event* event) {
  SdlInputDevice* device = static_cast<SdlInputDevice*>(self);
  // The lock is recursive, so an event delivered on this thread from inside a locked call does not
  // deadlock.
  std::lock_guard<std::recursive_mutex> lock(device->mutex);
  if (event->type == SDL_WINDOWEVENT) {
    Uint8 change = event->window.event;
    if (change == SDL_WINDOWEVENT_FOCUS_GAINED) device->foreground = true;
    if (change == SDL_WINDOWEVENT_FOCUS_LOST) {
      device->foreground = false;
      if (device->cooperativeFlags & DISCL_FOREGROUND) device->Lose();
    }
  } else if (device->acquired) {
    device->OnEvent(*event);
  }
  return 1;
}
