// The mouse: movement and wheel since the last read, four buttons. An
// exclusive mouse hides the cursor and reports relative motion while acquired.
// A button pressed and let go between two reads shows as down in the next
// one, so a quick click is not lost while frames are slow. Buffered, the
// mouse also keeps its button presses and releases (DIMOFS_BUTTON0..3) with
// their times, so that clicks quicker than the reads can be told apart.
#pragma once

#include "platform/dinput/SdlInputDevice.h"

class SdlMouse : public SdlInputDevice {
 public:
  SdlMouse();

 protected:
  void OnEvent(const SDL_Event& event) override;
  void ReadState(void* data) override;
  void Reset() override;
  void OnAcquired(bool acquired) override;

 private:
  DIMOUSESTATE state = {};
  BYTE pressed[4] = {};
};
