/*
 * Computes key tracks for a mesh from its bind poses and points, without any recorded motion. Bend
 * takes the bind matrices, multiplies those of the chosen bone and its descendants by a turn about
 * the joint, and splits the results into position and rotation keys. Sway shifts points along X by
 * a sine scaled with their height. Both sample from time 0 in steps of the frame time, which must
 * be above zero or the loops would not end.
 */
#include "tools/animwriter/MeshMotions.h"

#include <cmath>

namespace {

// 0 at both ends of the length, 1 in the middle.
float Swing(int t, int length) { return (1.0f - std::cos(2.0f * D3DX_PI * t / length)) / 2.0f; }

// With D3DX's row vectors the product applies from left to right: the joint moves to the origin,
// the turn happens there, and the joint moves back. The joint itself therefore stays where it was.
D3DXMATRIX TurnAbout(const D3DXVECTOR3& joint, int axis, float degrees) {
  D3DXMATRIX to, turn, back;
  D3DXMatrixTranslation(&to, -joint.x, -joint.y, -joint.z);
  float radians = D3DXToRadian(degrees);
  if (axis == 0) {
    D3DXMatrixRotationX(&turn, radians);
  } else if (axis == 1) {
    D3DXMatrixRotationY(&turn, radians);
  } else {
    D3DXMatrixRotationZ(&turn, radians);
  }
  D3DXMatrixTranslation(&back, joint.x, joint.y, joint.z);
  return to * turn * back;
}

// The scale from the decomposition is dropped, since the track takes keys for position and
// rotation.
void AddKey(EsaSequence::BoneTrack* track, int time, const D3DXMATRIX& pose) {
  D3DXVECTOR3 scale, position;
  D3DXQUATERNION rotation;
  D3DXMatrixDecompose(&scale, &rotation, &position, &pose);
  track->positions.push_back({time, position});
  track->rotations.push_back({time, rotation});
}

}  // namespace

// With 30 degrees and a length of 2000, t = 500 gives 15, t = 1000 gives 30 and t = 2000 is back
// at 0.
float MeshMotions::BendAngle(float degrees, int t, int length) { return degrees * Swing(t, length); }

// A bone counts as below itself, so the bent bone turns too. The walk ends at a parent index
// outside the bone list, such as a root's negative one.
bool MeshMotions::IsBelow(const EmdContents& mesh, int bone, int ancestor) {
  // Parents are followed at most once per bone, so a cycle in a file ends.
  for (size_t steps = 0;
       bone >= 0 && bone < static_cast<int>(mesh.bones.size()) && steps <= mesh.bones.size(); ++steps) {
    if (bone == ancestor) return true;
    bone = mesh.bones[bone].parent;
  }
  return false;
}

// Tracks hold each bone's pose in the mesh's space, as the engine samples
// them: the palette entry is the inverse bind pose times the sampled pose.
std::vector<EsaSequence::BoneTrack> MeshMotions::Bend(const EmdContents& mesh, int bone, int axis,
                                                      float degrees, const MotionTiming& timing) {
  std::vector<EsaSequence::BoneTrack> tracks(mesh.bones.size());
  D3DXVECTOR3 joint(0, 0, 0);
  // For an index outside the list no bone passes IsBelow, so the whole skeleton keeps its bind
  // pose.
  if (bone >= 0 && bone < static_cast<int>(mesh.bones.size())) {
    const D3DXMATRIX& bind = mesh.bones[bone].bind;
    joint = D3DXVECTOR3(bind._41, bind._42, bind._43);
  }
  for (size_t i = 0; i < tracks.size(); ++i) {
    tracks[i].name = mesh.bones[i].name;
    tracks[i].parent = mesh.bones[i].parent;
    bool turns = IsBelow(mesh, static_cast<int>(i), bone);
    // The end is included: 2000 ms in steps of 100 give 21 keys, the last with the same pose as
    // the first.
    for (int t = 0; t <= timing.length; t += timing.frameTime) {
      D3DXMATRIX pose = mesh.bones[i].bind;
      if (turns) pose = pose * TurnAbout(joint, axis, BendAngle(degrees, t, timing.length));
      AddKey(&tracks[i], t, pose);
    }
  }
  return tracks;
}

std::vector<EfaSequence::PartTrack> MeshMotions::Sway(const EmdContents& mesh, float amplitude,
                                                      const MotionTiming& timing) {
  float low = 0.0f, high = 0.0f;
  bool first = true;
  for (const EmdPart& part : mesh.parts) {
    for (const EmdPoint& point : part.points) {
      low = first || point.position.y < low ? point.position.y : low;
      high = first || point.position.y > high ? point.position.y : high;
      first = false;
    }
  }
  // A flat or empty mesh has no height; 1 avoids a division by zero below.
  float height = high > low ? high - low : 1.0f;
  std::vector<EfaSequence::PartTrack> tracks(mesh.parts.size());
  for (size_t p = 0; p < tracks.size(); ++p) {
    const EmdPart& part = mesh.parts[p];
    tracks[p].name = part.name;
    tracks[p].points.resize(part.points.size());
    for (size_t j = 0; j < part.points.size(); ++j) {
      const EmdPoint& point = part.points[j];
      EfaSequence::PointTrack& track = tracks[p].points[j];
      track.normalCount = static_cast<int>(point.normals.size());
      for (int t = 0; t <= timing.length; t += timing.frameTime) {
        // With low 0, height 10 and amplitude 2, a point at y = 5 reaches 1 unit: +1 at a quarter
        // of the length, -1 at three quarters. The lowest points stay still.
        float reach = amplitude * (point.position.y - low) / height;
        D3DXVECTOR3 at =
            point.position + D3DXVECTOR3(reach * std::sin(2.0f * D3DX_PI * t / timing.length), 0, 0);
        track.keys.push_back({t, at});
        // The same normals are repeated per key, so those of key k start at k * normalCount, where
        // WriteEfa looks for them.
        track.normals.insert(track.normals.end(), point.normals.begin(), point.normals.end());
      }
    }
  }
  return tracks;
}
