// The DirectInput object: makes the system keyboard and mouse devices and
// keeps SDL's event subsystem up while it lives.
#pragma once

#include "platform/dinput/DInput.h"

class SdlDirectInput : public IDirectInput8A {
 public:
  SdlDirectInput();
  ~SdlDirectInput() override;

  HRESULT CreateDevice(REFGUID device, IDirectInputDevice8A** result, void* outer) override;
  unsigned long Release() override;
};
