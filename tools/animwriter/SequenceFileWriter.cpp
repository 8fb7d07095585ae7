/*
 * Serialises key tracks into an in-memory byte string; saving it is left to the caller. Both
 * writers start with a tag, version, length and frame time, then write lists preceded by their
 * counts, so a reader knows how many records follow. The order of the chained calls is the file
 * layout and must not change on its own.
 */
#include "tools/animwriter/SequenceFileWriter.h"

#include "tools/emdconv/ByteImage.h"

std::string SequenceFileWriter::WriteEsa(int length, int frameTime,
                                         const std::vector<EsaSequence::BoneTrack>& tracks) {
  ByteImage out;
  // Four bytes are taken from a three-letter literal, so its terminating zero is part of the tag.
  out.Bytes("esa", 4).Short(EsaSequence::kVersion).Int(length).Int(frameTime);
  out.Int(static_cast<int32_t>(tracks.size()));
  for (const EsaSequence::BoneTrack& track : tracks) {
    out.Text(track.name).Int(track.parent).Int(static_cast<int32_t>(track.positions.size()));
    for (const EsaSequence::PositionKey& key : track.positions) {
      out.Int(key.time).Float(key.position.x).Float(key.position.y).Float(key.position.z);
    }
    // Rotations carry their own count and times, so they need not match the position keys in
    // number.
    out.Int(static_cast<int32_t>(track.rotations.size()));
    for (const EsaSequence::RotationKey& key : track.rotations) {
      const D3DXQUATERNION& q = key.rotation;
      out.Int(key.time).Float(q.x).Float(q.y).Float(q.z).Float(q.w);
    }
  }
  return out.Data();
}

std::string SequenceFileWriter::WriteEfa(int length, int frameTime,
                                         const std::vector<EfaSequence::PartTrack>& tracks) {
  ByteImage out;
  out.Bytes("efa", 4).Short(EfaSequence::kVersion).Int(length).Int(frameTime);
  out.Int(static_cast<int32_t>(tracks.size()));
  for (const EfaSequence::PartTrack& part : tracks) {
    out.Text(part.name).Int(static_cast<int32_t>(part.points.size()));
    for (const EfaSequence::PointTrack& point : part.points) {
      out.Int(static_cast<int32_t>(point.keys.size())).Int(point.normalCount);
      for (size_t k = 0; k < point.keys.size(); ++k) {
        const D3DXVECTOR3& p = point.keys[k].position;
        out.Float(p.x).Float(p.y).Float(p.z).Int(point.keys[k].time);
        for (int n = 0; n < point.normalCount; ++n) {
          // Normals lie in one flat list: with 3 per key, normal 1 of key 2 is at index 7. The
          // list must hold keys times normalCount entries.
          const D3DXVECTOR3& normal = point.normals[k * point.normalCount + n];
          out.Float(normal.x).Float(normal.y).Float(normal.z);
        }
      }
    }
  }
  return out.Data();
}
