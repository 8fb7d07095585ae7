// The editor's mouse record handed to the gizmo and to every node's and
// extension's editor-mouse operation.
#pragma once

struct MouseStep {
  // The cursor as fractions of the viewport, y downwards.
  float x, y;
  // The cursor in pixels.
  int pixelX, pixelY;
  // The button states.
  int buttons[3];
};
