// One key of a key-framed camera shot (the "Key" element).
#pragma once

struct AnimSceneKey {
  float rot_x = 0, rot_y = 0, rot_z = 0, rot_w = 0;
  float pos_x = 0, pos_y = 0, pos_z = 0;
  // Frames, at ten a second.
  float time = 0;
  // Degrees.
  float fov = 75.0f;
  float FrontFocal = 2.0f;
  float FarFocal = 35.0f;
};
