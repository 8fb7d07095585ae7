// A rectangle of the GUI: left, top, width and height, in GUI units or, once
// the skin has converted it, in fractions of the viewport.
#pragma once

struct GuiRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};
