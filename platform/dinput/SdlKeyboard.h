// The keyboard: 256 key bytes by DIK_ code and buffered key events. A key
// struck and let go between two reads shows as down in the next one, so a
// quick stroke is not lost while frames are slow.
#pragma once

#include "platform/dinput/SdlInputDevice.h"

class SdlKeyboard : public SdlInputDevice {
 public:
  SdlKeyboard();

 protected:
  void OnEvent(const SDL_Event& event) override;
  void ReadState(void* data) override;
  void Reset() override;

 private:
  BYTE keys[256] = {};
  BYTE struck[256] = {};
};
