/*
 * Scales a voice's left and right gains by where its source lies around the listener. ApplyGains
 * brings the source into the listener's frame, multiplies distance and cone factors into one gain,
 * then lowers the ear turned away from the source. Neither the source nor the listener is changed,
 * so equal inputs give equal gains.
 */
#include "platform/audiolib/Spatial.h"

#include <algorithm>
#include <cmath>

namespace {

BASS_3DVECTOR Sub(const BASS_3DVECTOR& a, const BASS_3DVECTOR& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(const BASS_3DVECTOR& a, const BASS_3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const BASS_3DVECTOR& a) { return std::sqrt(Dot(a, a)); }
BASS_3DVECTOR Cross(const BASS_3DVECTOR& a, const BASS_3DVECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

void Spatial::ApplyGains(const Listener& listener, float& left, float& right) const {
  if (mode == BASS_3DMODE_OFF) return;
  // The source as seen from the listener: x right, y up, z ahead.
  BASS_3DVECTOR local = position;
  BASS_3DVECTOR toListener = {-position.x, -position.y, -position.z};
  if (mode == BASS_3DMODE_NORMAL) {
    toListener = Sub(listener.position, position);
    BASS_3DVECTOR offset = Sub(position, listener.position);
    // In left-handed axes top cross front points right: (0,1,0) x (0,0,1) = (1,0,0).
    BASS_3DVECTOR side = Cross(listener.top, listener.front);
    float sideLength = Length(side), frontLength = Length(listener.front), topLength = Length(listener.top);
    // Parallel or zero vectors span no frame and would divide by zero below, so the gains stay as
    // they came.
    if (sideLength <= 0 || frontLength <= 0 || topLength <= 0) return;
    local = {Dot(offset, side) / sideLength, Dot(offset, listener.top) / topLength,
             Dot(offset, listener.front) / frontLength};
  }
  float distance = Length(local);
  float gain = DistanceGain(distance, listener.rolloff) * ConeGain(toListener);
  // The sideways share of the direction: a source 45 degrees to the right gives about 0.71, which
  // leaves the left ear 0.29 and the right ear untouched.
  float balance = distance > 0 ? std::clamp(local.x / distance, -1.0f, 1.0f) : 0.0f;
  left *= gain * (balance > 0 ? 1 - balance : 1);
  right *= gain * (balance < 0 ? 1 + balance : 1);
}

float Spatial::DistanceGain(float distance, float rolloff) const {
  float nearest = std::max(minDistance, 1e-6f);
  // Past maxDistance the gain stops falling. With minDistance 1 and rolloff 1, distance 4 gives 1
  // / (1 + 3) = 0.25.
  float clamped = std::min(distance, std::max(maxDistance, nearest));
  if (clamped <= nearest) return 1;
  return nearest / (nearest + rolloff * (clamped - nearest));
}

// The orientation and the way to the listener are in the same frame as the
// position (the world, or the listener's own for relative sources).
float Spatial::ConeGain(const BASS_3DVECTOR& toListener) const {
  float orientationLength = Length(orientation), towards = Length(toListener);
  if (orientationLength <= 0 || towards <= 0 || insideAngle >= 360) return 1;
  float cosine = std::clamp(Dot(orientation, toListener) / (orientationLength * towards), -1.0f, 1.0f);
  // Doubled because the cone angles are full widths: 30 degrees off the axis compares as 60.
  float angle = 2 * std::acos(cosine) * 180 / 3.14159265f;
  float outside = outsideVolume / 100.0f;
  if (angle <= insideAngle) return 1;
  if (angle >= outsideAngle || outsideAngle <= insideAngle) return outside;
  // Fades linearly between the cones: inside 90, outside 180 and outsideVolume 50 give 0.75 at
  // 135.
  float t = (angle - insideAngle) / (outsideAngle - insideAngle);
  return 1 + (outside - 1) * t;
}
