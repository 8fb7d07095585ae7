// One square of a BillBoards node: its place in the node's frame, its edge,
// its brightness and its flicker state.
#pragma once

struct BillBoard {
  float x = 0, y = 0, z = 0;
  // The full edge of the square in world units.
  float size = 1.0f;
  // Brightness, 0..1.
  float power = 1.0f;
  // Not saved: the flicker phase 0..3 (rise, pause high, fall, pause low),
  // the flicker level and the seconds left in a pause.
  int phase = 0;
  float value = 0;
  float timer = 0;
};
