// Virtual-key codes for the keys SDL and X11 report.
#pragma once

#include "platform/window/Window.h"

WPARAM VirtualKeyFromSdl(int sdlKeycode);
WPARAM VirtualKeyFromX11(unsigned long keysym);
