// One quad of the HUD overlays in fractions of the viewport: which picture,
// where, which part of the picture, and (for the clock hands) the turn.
#pragma once

enum HudTexture { HudDigits, HudTable, HudHourArrow, HudMinuteArrow, HudSecondArrow, HudTextureCount };
// The loading picture and its four corner pictures.
enum LoaderPicture {
  LoaderWhole,
  LoaderLowerLeft,
  LoaderUpperLeft,
  LoaderLowerRight,
  LoaderUpperRight,
  LoaderPictureCount
};

struct HudQuad {
  HudTexture texture;
  float x, y, width, height;
  float uL, vT, uR, vB;
  // Hands are placed by their centre and turned by `angle` degrees.
  bool rotated;
  float angle;
};
