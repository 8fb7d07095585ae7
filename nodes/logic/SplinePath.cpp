/*
 * Moves a traveller along the curve by arc length, and finds the position for a given distance or
 * key time. Advance uses up any freeze, adds to the distance and crosses keys, then Walk turns the
 * distance into a curve point, Look turns the angles towards what lies ahead and Orient builds the
 * orientation. These steps share the one `state` member, so a traveller's own state must be copied
 * in first. They also rely on the handles and segment lengths left by UpdateGeometry. The
 * parameter given to CurvePoint runs backwards: 1 is a segment's first key, 0 its last.
 */
#include "nodes/logic/SplinePath.h"

#include <cmath>

#include "engine/render/RenderMath.h"
#include "nodes/logic/DirectionAngles.h"

namespace {

// A walk past the segment's end follows the cubic's extension, but never
// for more than this many segment lengths of parameter.
const int WalkLimit = SplinePath::WalkSteps * 20;
// The look-ahead point lies this fraction of a walk step further on.
const float LookAhead = 0.035f;
// Speed is worked out from the distance already covered, so a traveller whose speed came out as
// zero would stand still for good.
const float MinimumSpeed = 0.01f;
// Below this distance a point is the segment's first key.
const float KeyDistance = 0.0001f;

D3DXQUATERNION KeyOrientation(const SplinePoint& point) {
  return D3DXQUATERNION(point.qx, point.qy, point.qz, point.qw);
}

}  // namespace

// Yaw and pitch snap to the start direction, without the RotSpeed smoothing that Look applies.
// speed, keyPassed and orientation are left as they were.
void SplinePath::Restart(int segment) {
  if (segment < 0 || segment >= segmentCount) segment = 0;
  state.ended = false;
  state.distance = 0;
  state.segment = segment;
  if (segmentCount == 0) {
    D3DXVECTOR3 first = RecordPosition(0);
    state.x = first.x;
    state.y = first.y;
    state.z = first.z;
    state.yaw = 0;
    state.pitch = 0;
    return;
  }
  const int key = 3 * segment;
  state.freezeLeft = points[key].FreezeTime;
  D3DXVECTOR3 start = RecordPosition(key);
  D3DXVECTOR3 direction;
  if (points[key].UseTPoint) {
    direction = TangentPointPosition(key) - start;
  } else {
    D3DXVECTOR3 control[4];
    ControlPoints(segment, control);
    direction = CurvePoint(control, 0.965f) - CurvePoint(control, 1.0f);
  }
  D3DXVec3Normalize(&direction, &direction);
  state.pitch = ElevationFromDirection(direction);
  state.yaw = HeadingFromDirection(direction, state.yaw);
  state.x = start.x;
  state.y = start.y;
  state.z = start.z;
}

void SplinePath::Advance(float dt) {
  state.keyPassed = -1;
  state.ended = false;
  if (!CanTravel()) {
    state.ended = true;
    return;
  }
  if (state.segment < 0 || state.segment >= segmentCount) state.segment = 0;
  if (dt == 0) dt = 0.0001f;
  if (TakeFreeze(dt)) MoveAlong(dt);
  // The walk is done during a freeze too, so a traveller standing past a key keeps turning while
  // it waits.
  WalkResult walk = Walk(state.segment, state.distance);
  D3DXVECTOR3 position = state.distance > 0 ? walk.point : RecordPosition(3 * state.segment);
  state.x = position.x;
  state.y = position.y;
  state.z = position.z;
  // At distance 0 the walk returns zeros and there is no direction to follow, so the angles stay
  // as Restart set them.
  if (walk.accumulated != state.distance && walk.chord != 0) Look(walk, dt);
  Orient();
}

// True when the traveller may move; dt keeps what is left after a freeze ends.
bool SplinePath::TakeFreeze(float& dt) {
  if (state.freezeLeft <= 0) return true;
  // With 0.5 s of freeze left and a dt of 0.7, the result is -0.2: the freeze is over and 0.2 s
  // remain for moving.
  state.freezeLeft -= dt;
  if (state.freezeLeft > 0) return false;
  dt = -state.freezeLeft;
  state.freezeLeft = 0;
  return true;
}

void SplinePath::MoveAlong(float dt) {
  const int key = 3 * state.segment;
  float fraction = SegmentFraction(state.segment, state.distance);
  // Halfway between keys with speeds 2 and 4 the speed is 3, and a dt of 0.1 then covers 3 units.
  state.speed = points[key].Speed + fraction * (points[key + 3].Speed - points[key].Speed);
  if (!(state.speed >= MinimumSpeed)) state.speed = MinimumSpeed;
  state.distance += dt * state.speed * 10.0f;
  float total = 0;
  for (int k = 0; k < segmentCount; ++k) total += segmentLengths[k];
  // A step longer than two rounds keeps one round, so the wrap is still
  // reported and the loop below stays short.
  if (state.distance > 2 * total) state.distance = total + std::fmod(state.distance, total);
  // Ends because CanTravel has made sure of a positive total length. A distance equal to the
  // length stays on the segment. When one step crosses several keys, keyPassed and freezeLeft keep
  // those of the last one; at the wrap keyPassed is segmentCount, not 0.
  while (state.distance > segmentLengths[state.segment]) {
    state.distance -= segmentLengths[state.segment];
    state.segment += 1;
    state.keyPassed = state.segment;
    if (state.segment >= segmentCount) {
      state.segment = 0;
      state.ended = true;
    }
    state.freezeLeft = points[3 * state.segment].FreezeTime;
  }
}

void SplinePath::Look(const WalkResult& walk, float dt) {
  const int key = 3 * state.segment;
  const D3DXVECTOR3 position(state.x, state.y, state.z);
  D3DXVECTOR3 direction;
  if (points[key].UseTPoint) {
    direction = TangentPointPosition(key) - position;
  } else {
    D3DXVECTOR3 control[4];
    ControlPoints(state.segment, control);
    // The point aimed at must lie beyond the traveller, hence the subtraction from a parameter
    // that falls along the segment. Past the end it goes below 0, onto the cubic's extension.
    direction = CurvePoint(control, 1.0f - walk.parameter - LookAhead / WalkSteps) - position;
  }
  D3DXVec3Normalize(&direction, &direction);
  const float rate = points[key].RotSpeed * dt * 10.0f;

  float targetPitch = ElevationFromDirection(direction);
  // Each step closes a share of the gap: 40 degrees at a rate of 0.25 turns by 10. A rate of 1 or
  // more would overshoot, so the target is taken instead.
  float pitchStep = (targetPitch - state.pitch) * rate;
  if (std::fabs(pitchStep) < std::fabs(targetPitch - state.pitch)) {
    state.pitch += pitchStep;
  } else {
    state.pitch = targetPitch;
  }

  float current = state.yaw;
  if (current > 360.0f) current -= 360.0f;
  if (current < 0) current += 360.0f;
  // Yaw takes the shorter way round: from 350 to 10 the difference is -340, which the loop makes
  // +20.
  float diff = HeadingFromDirection(direction, current) - current;
  for (int n = 0; n < 10; ++n) {
    if (diff > 180.0f) diff -= 360.0f;
    if (diff < -180.0f) diff += 360.0f;
  }
  float yawStep = diff * rate;
  state.yaw += std::fabs(diff) < std::fabs(yawStep) ? diff : yawStep;
  if (state.yaw >= 360.0f) state.yaw -= 360.0f;
  if (state.yaw < 0) state.yaw += 360.0f;
}

void SplinePath::Orient() {
  const SplinePoint& from = points[3 * state.segment];
  const SplinePoint& to = points[3 * state.segment + 3];
  float t = SegmentFraction(state.segment, state.distance);
  D3DXMATRIX turn;
  EulerAnglesToMatrix(turn, 0, state.yaw - 90.0f, -state.pitch, 0);
  D3DXQUATERNION travel;
  D3DXQuaternionRotationMatrix(&travel, &turn);
  // A key without its own rotation lends the travel direction to the blend, so with only the end
  // key set the traveller starts facing its way and turns into the key's orientation.
  D3DXQUATERNION a = from.useRotation ? KeyOrientation(from) : travel;
  D3DXQUATERNION b = to.useRotation ? KeyOrientation(to) : travel;
  if (!from.useRotation && !to.useRotation) {
    state.orientation = travel;
  } else {
    D3DXQuaternionSlerp(&state.orientation, &a, &b, t);
  }
}

void SplinePath::PointAtDistance(int segment, float distance, D3DXVECTOR3& out, float& parameter) const {
  if (segment < 0 || segment >= segmentCount) segment = 0;
  // Written as a negation so that a NaN distance also gives the key.
  if (segmentCount == 0 || !(distance >= KeyDistance)) {
    out = RecordPosition(3 * segment);
    return;
  }
  WalkResult walk = Walk(segment, distance);
  out = walk.point;
  parameter = walk.parameter;
}

void SplinePath::PointAtTime(float time, D3DXVECTOR3& out, float& parameter) const {
  float v = 0;
  float a = 0;
  int chosen = 0;
  for (int k = 0; k < segmentCount; ++k) {
    if (time <= points[3 * k].keyTime) break;
    const float duration = points[3 * k + 3].keyTime - points[3 * k].keyTime;
    const float length = segmentLengths[k];
    chosen = k;
    if (!(duration > 0)) {
      // Two keys at one time: nothing to travel between them.
      v = 0;
      a = 0;
      continue;
    }
    if (k == 0) {
      v = length / duration;
      a = 0;
    } else {
      v = v + a * duration;
      // Solves length = v * duration + a * duration² / 2 for a. With length 30, v 5 and duration
      // 2, a is 10, and 10 + 20 gives 30 again.
      a = 2.0f * (length - v * duration) / (duration * duration);
    }
    // Samples the motion at 30 moments; if it overshoots the segment or runs backwards, constant
    // speed replaces it.
    for (int j = 0; j < 30; ++j) {
      float s = j * duration / 30.0f;
      float travelled = (v + a * s / 2.0f) * s;
      if (travelled > length || travelled < 0) {
        v = length / duration;
        a = 0;
        break;
      }
    }
  }
  // A time before the first key leaves v and a at 0 and gives key 0; one after the last key runs
  // on past the final segment.
  const float tau = time - points[3 * chosen].keyTime;
  PointAtDistance(chosen, (tau * a / 2.0f + v) * tau, out, parameter);
}

bool SplinePath::CanTravel() const {
  float total = 0;
  for (int k = 0; k < segmentCount; ++k) total += segmentLengths[k];
  // Rounding leaves a path of coincident records a few millionths long.
  return segmentCount > 0 && total > KeyDistance;
}

void SplinePath::RestartState(SplineMotionState& traveller, int segment) {
  // The path's own state is overwritten here and holds this traveller's values afterwards.
  state = traveller;
  Restart(segment);
  traveller = state;
}

void SplinePath::AdvanceState(SplineMotionState& traveller, float dt) {
  state = traveller;
  Advance(dt);
  traveller = state;
}

float SplinePath::SegmentLength(int segment) const {
  if (segment < 0 || segment >= segmentCount) return 0;
  return segmentLengths[segment];
}

D3DXVECTOR3 SplinePath::RecordPosition(int index) const {
  const SplinePoint& point = points[index];
  return D3DXVECTOR3(point.x + offsetX, point.y + offsetY, point.z + offsetZ);
}

D3DXVECTOR3 SplinePath::TangentPointPosition(int index) const {
  const SplinePoint& point = points[index];
  return D3DXVECTOR3(point.tx + offsetX, point.ty + offsetY, point.tz + offsetZ);
}

void SplinePath::ControlPoints(int segment, D3DXVECTOR3 (&out)[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = RecordPosition(3 * segment + i);
}

D3DXVECTOR3 SplinePath::CurvePoint(const D3DXVECTOR3 (&control)[4], float s) const {
  D3DXVECTOR3 point;
  BezierPoint(point, s, control);
  return point;
}

SplinePath::WalkResult SplinePath::Walk(int segment, float distance) const {
  D3DXVECTOR3 control[4];
  ControlPoints(segment, control);
  D3DXVECTOR3 previous = CurvePoint(control, 1.0f);
  WalkResult result = {previous, 0, 0, 0};
  if (!(distance > 0)) return result;
  int i = -1;
  do {
    // The first pass measures the start point against itself, so its chord is 0 and i counts whole
    // chords from then on.
    ++i;
    D3DXVECTOR3 point = CurvePoint(control, 1.0f - static_cast<float>(i) / WalkSteps);
    result.chord = Vec3Length(point - previous);
    result.accumulated += result.chord;
    previous = point;
  } while (result.accumulated < distance && i < WalkLimit);
  const float before = result.accumulated - result.chord;
  // The last chord overshoots, so the step is interpolated within it. With chords of 2 and a
  // distance of 5, the walk stops at i = 3 with 6 covered, before is 4, and steps is 2 + 1/2 =
  // 2.5.
  const float steps = result.chord > 0 ? (i - 1) + (distance - before) / result.chord : static_cast<float>(i);
  result.parameter = steps / WalkSteps;
  result.point = CurvePoint(control, 1.0f - result.parameter);
  return result;
}

float SplinePath::SegmentFraction(int segment, float distance) const {
  const float length = segmentLengths[segment];
  return length > 0 ? distance / length : 0;
}
