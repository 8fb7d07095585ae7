/*
 * Parses a vertex animation image into parts, points and keys, then samples it by time. Load
 * passes one ByteCursor down through ReadPart and ReadPoint, and a false from either refuses the
 * whole image. The Sample methods find the track with FindPoint, let FindKey choose a key and a
 * fraction, and blend towards NextKey. A failed lookup leaves the default already written to the
 * result.
 */
#include "engine/assets/EfaSequence.h"

#include <strings.h>

#include <cstring>

#include "engine/assets/ByteCursor.h"

namespace {

bool ReadVector(ByteCursor& cursor, D3DXVECTOR3* v) {
  return cursor.ReadFloat(&v->x) && cursor.ReadFloat(&v->y) && cursor.ReadFloat(&v->z);
}

bool ReadPoint(ByteCursor& cursor, EfaSequence::PointTrack* point) {
  int32_t keyCount, normalCount;
  if (!cursor.ReadInt32(&keyCount) || !cursor.ReadInt32(&normalCount)) return false;
  if (keyCount < 0 || normalCount < 0) return false;
  // Each key is 16 bytes plus 12 per normal: refuse counts the file cannot hold.
  size_t keyBytes = 16 + static_cast<size_t>(normalCount) * 12;
  // Dividing keeps the product from overflowing, and the keyCount test avoids a division by zero.
  // With one normal a key takes 28 bytes, so 280 bytes left allow at most 10 keys.
  if (keyCount > 0 && keyBytes > cursor.Remaining() / keyCount) return false;
  point->normalCount = normalCount;
  point->keys.resize(keyCount);
  point->normals.resize(static_cast<size_t>(keyCount) * normalCount);
  for (int32_t k = 0; k < keyCount; ++k) {
    EfaSequence::PointKey& key = point->keys[k];
    int32_t time;
    if (!ReadVector(cursor, &key.position) || !cursor.ReadInt32(&time)) return false;
    key.time = time;
    for (int32_t n = 0; n < normalCount; ++n) {
      if (!ReadVector(cursor, &point->normals[static_cast<size_t>(k) * normalCount + n])) return false;
    }
  }
  return true;
}

bool ReadPart(ByteCursor& cursor, EfaSequence::PartTrack* part) {
  int32_t pointCount;
  if (!cursor.ReadCString(&part->name) || !cursor.ReadInt32(&pointCount)) return false;
  // A point takes at least its two 4-byte counts, which bounds the resize below.
  if (!cursor.CanHold(pointCount, 8)) return false;
  part->points.resize(pointCount);
  for (EfaSequence::PointTrack& point : part->points) {
    if (!ReadPoint(cursor, &point)) return false;
  }
  return true;
}

}  // namespace

bool EfaSequence::Load(const char* newName, const char* newFolder, const unsigned char* bytes, size_t size) {
  loaded = false;
  length = frameTime = 0;
  tracks.clear();
  if (!BeginLoad(newName, newFolder, &bytes, &size)) return false;
  ByteCursor cursor(bytes, size);
  char magic[4];
  uint16_t version;
  int32_t fileLength, fileFrameTime, partCount;
  // The fourth byte compared is the NUL that ends "efa".
  if (!cursor.ReadBytes(magic, 4) || memcmp(magic, "efa", 4) != 0) return false;
  if (!cursor.ReadUInt16(&version) || version != kVersion) return false;
  if (!cursor.ReadInt32(&fileLength) || !cursor.ReadInt32(&fileFrameTime) || !cursor.ReadInt32(&partCount)) {
    return false;
  }
  // Keys are found by dividing by the frame time.
  if (fileFrameTime <= 0 || !cursor.CanHold(partCount, 5)) return false;
  // Filled aside and swapped in at the end, so a refused image leaves no tracks, with length and
  // frameTime still 0. The 5 bytes checked per part are the NUL of an empty name and the point
  // count.
  std::vector<PartTrack> read(partCount);
  for (PartTrack& part : read) {
    if (!ReadPart(cursor, &part)) return false;
  }
  length = fileLength;
  frameTime = fileFrameTime;
  tracks.swap(read);
  loaded = true;
  return true;
}

const EfaSequence::PointTrack* EfaSequence::FindPoint(int partIndex, int pointIndex) const {
  if (!loaded || partIndex < 0 || partIndex >= static_cast<int>(tracks.size())) return nullptr;
  const PartTrack& part = tracks[partIndex];
  if (pointIndex < 0 || pointIndex >= static_cast<int>(part.points.size())) return nullptr;
  return &part.points[pointIndex];
}

void EfaSequence::SamplePoint(D3DXVECTOR3* out, int timeMs, int partIndex, int pointIndex) {
  *out = D3DXVECTOR3(0, 0, 0);
  const PointTrack* point = FindPoint(partIndex, pointIndex);
  int key;
  float f;
  if (!point || !FindKey(timeMs, point->keys, &key, &f)) return;
  // At the last key, next equals key and f is 0, so the position holds there. For keys at 0 and
  // 100 with a frame time of 100, time 25 gives key 0 and f = 0.25.
  size_t next = NextKey(key, point->keys.size());
  D3DXVec3Lerp(out, &point->keys[key].position, &point->keys[next].position, f);
}

void EfaSequence::SampleNormal(D3DXVECTOR3* out, int timeMs, int partIndex, int pointIndex, int normalIndex) {
  *out = D3DXVECTOR3(0, 1, 0);
  const PointTrack* point = FindPoint(partIndex, pointIndex);
  int key;
  float f;
  if (!point || normalIndex < 0 || normalIndex >= point->normalCount) return;
  if (!FindKey(timeMs, point->keys, &key, &f)) return;
  size_t next = NextKey(key, point->keys.size());
  // Normals lie key by key: with 3 per key, normal 1 of key 2 is at 2 * 3 + 1 = 7.
  const D3DXVECTOR3& from = point->normals[static_cast<size_t>(key) * point->normalCount + normalIndex];
  const D3DXVECTOR3& to = point->normals[next * point->normalCount + normalIndex];
  D3DXVec3Lerp(out, &from, &to, f);
}

// Among parts with equal names, letter case aside, the first wins.
int EfaSequence::FindPart(const char* partName) {
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (strcasecmp(tracks[i].name.c_str(), partName) == 0) return static_cast<int>(i);
  }
  return -1;
}
