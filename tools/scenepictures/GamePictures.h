// The pictures of the two mini-games: the car and its turret seen from
// above, and the tiles of the side-scroller's ground and two backgrounds.
#pragma once

#include "tools/hudtextures/Canvas.h"

class GamePictures {
 public:
  static Canvas Car();
  static Canvas Turret();
  // The ground: cobbles over a band of earth, clear above it.
  static Canvas GroundTile();
  // The near background: rounded hills against a clear sky.
  static Canvas HillsTile();
  // The far background: a row of peaks.
  static Canvas PeaksTile();
};
