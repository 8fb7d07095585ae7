// Motions made for a mesh from its own skeleton and points, so that the
// tracks are in the mesh's bone and part order as the engine matches them.
#pragma once

#include <vector>

#include "engine/assets/EfaSequence.h"
#include "engine/assets/EmdContents.h"
#include "engine/assets/EsaSequence.h"

struct MotionTiming {
  int length = 2000;  // ms; the last key sits at the length
  int frameTime = 100;
};

class MeshMotions {
 public:
  // Every bone keeps its bind pose, except `bone` and the bones below it,
  // which turn about `bone`'s joint around `axis` (0 x, 1 y, 2 z): from 0 to
  // `degrees` at half the length and back, so the motion loops smoothly.
  static std::vector<EsaSequence::BoneTrack> Bend(const EmdContents& mesh, int bone, int axis, float degrees,
                                                  const MotionTiming& timing);
  // Every point of every part sways along X by up to `amplitude`, more the
  // higher it sits in the mesh; its normals are kept.
  static std::vector<EfaSequence::PartTrack> Sway(const EmdContents& mesh, float amplitude,
                                                  const MotionTiming& timing);
  // The bend's angle, in degrees, at time `t`.
  static float BendAngle(float degrees, int t, int length);

 private:
  static bool IsBelow(const EmdContents& mesh, int bone, int ancestor);
};
