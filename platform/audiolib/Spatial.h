// Where a 3D channel sounds from: distance roll-off, sound cones and the
// left-right balance around the listener. Velocities and the Doppler factor
// are kept as given but do not shift the pitch.
#pragma once

#include "platform/audiolib/AudioLib.h"

// The listener; left-handed like the engine: x right, y up, z ahead.
struct Listener {
  BASS_3DVECTOR position{0, 0, 0};
  BASS_3DVECTOR velocity{0, 0, 0};
  BASS_3DVECTOR front{0, 0, 1};
  BASS_3DVECTOR top{0, 1, 0};
  float distanceFactor = 1;
  float rolloff = 1;
  float doppler = 1;
};

// One channel's 3D settings.
struct Spatial {
  int mode = BASS_3DMODE_NORMAL;
  float minDistance = 1;
  float maxDistance = 1e9f;
  int insideAngle = 360;
  int outsideAngle = 360;
  int outsideVolume = 100;
  BASS_3DVECTOR position{0, 0, 0};
  BASS_3DVECTOR orientation{0, 0, 0};
  BASS_3DVECTOR velocity{0, 0, 0};

  // Multiplies left and right by this source's attenuation and balance.
  void ApplyGains(const Listener& listener, float& left, float& right) const;

 private:
  float DistanceGain(float distance, float rolloff) const;
  float ConeGain(const BASS_3DVECTOR& toListener) const;
};
