/*
 * Reads a binary skeletal sequence into one track per bone and turns a time into a bone matrix.
 * Load passes the image to ReadImage, which checks the header and then reads each track's name,
 * parent, position keys and rotation keys in file order. The result replaces the members only when
 * the whole image was read, so sampling never meets a half-filled sequence. SampleBone
 * interpolates between neighbouring keys and yields the identity for an unloaded sequence or an
 * unknown bone.
 */
#include "engine/assets/EsaSequence.h"

#include <cstring>

#include "engine/assets/ByteCursor.h"

namespace {

bool ReadHeader(ByteCursor& cursor, int* length, int* frameTime, int32_t* boneCount) {
  char magic[4];
  uint16_t version;
  int32_t fileLength, fileFrameTime;
  // Four bytes are compared, so the terminating NUL after "esa" is part of the signature.
  if (!cursor.ReadBytes(magic, 4) || memcmp(magic, "esa", 4) != 0) return false;
  if (!cursor.ReadUInt16(&version) || version != EsaSequence::kVersion) return false;
  if (!cursor.ReadInt32(&fileLength) || !cursor.ReadInt32(&fileFrameTime) || !cursor.ReadInt32(boneCount)) {
    return false;
  }
  // Keys are found by dividing by the frame time: a file without a positive
  // one cannot be sampled.
  if (fileFrameTime <= 0 || *boneCount < 0) return false;
  *length = fileLength;
  *frameTime = fileFrameTime;
  return true;
}

bool ReadPositions(ByteCursor& cursor, bool withKeys, std::vector<EsaSequence::PositionKey>* keys) {
  int32_t count;
  // A stored position key takes 16 bytes: a 32-bit time and three floats. The count is checked
  // against the cursor before it sizes the vector.
  if (!cursor.ReadInt32(&count) || !cursor.CanHold(count, 16)) return false;
  // Skipping still has to move past the keys, because the next block follows directly: 3 keys
  // advance the cursor by 48 bytes.
  if (!withKeys) return cursor.Skip(static_cast<size_t>(count) * 16);
  keys->resize(count);
  for (EsaSequence::PositionKey& key : *keys) {
    int32_t time;
    cursor.ReadInt32(&time);
    key.time = time;
    cursor.ReadFloat(&key.position.x);
    cursor.ReadFloat(&key.position.y);
    cursor.ReadFloat(&key.position.z);
  }
  // The reads in the loop are not checked one by one; this single test rejects the track if one of
  // them failed.
  return !cursor.Failed();
}

bool ReadRotations(ByteCursor& cursor, bool withKeys, std::vector<EsaSequence::RotationKey>* keys) {
  int32_t count;
  // A rotation key takes 20 bytes: the time and a quaternion stored as x, y, z, w.
  if (!cursor.ReadInt32(&count) || !cursor.CanHold(count, 20)) return false;
  if (!withKeys) return cursor.Skip(static_cast<size_t>(count) * 20);
  keys->resize(count);
  for (EsaSequence::RotationKey& key : *keys) {
    int32_t time;
    cursor.ReadInt32(&time);
    key.time = time;
    cursor.ReadFloat(&key.rotation.x);
    cursor.ReadFloat(&key.rotation.y);
    cursor.ReadFloat(&key.rotation.z);
    cursor.ReadFloat(&key.rotation.w);
  }
  return !cursor.Failed();
}

}  // namespace

bool EsaSequence::ReadImage(const unsigned char* bytes, size_t size, bool withKeys, int* length,
                            int* frameTime, std::vector<BoneTrack>* tracks) {
  ByteCursor cursor(bytes, size);
  int32_t boneCount;
  if (!ReadHeader(cursor, length, frameTime, &boneCount)) return false;
  // Every track takes at least a NUL, a parent and two counts.
  if (!cursor.CanHold(boneCount, 13)) return false;
  tracks->assign(boneCount, BoneTrack());
  for (BoneTrack& track : *tracks) {
    int32_t parent;
    if (!cursor.ReadCString(&track.name) || !cursor.ReadInt32(&parent)) return false;
    track.parent = parent;
    if (!ReadPositions(cursor, withKeys, &track.positions)) return false;
    if (!ReadRotations(cursor, withKeys, &track.rotations)) return false;
  }
  return true;
}

bool EsaSequence::Load(const char* newName, const char* newFolder, const unsigned char* bytes, size_t size) {
  // The old sequence is dropped before anything can fail, so a failed load leaves no tracks from
  // the previous one.
  loaded = false;
  length = frameTime = 0;
  tracks.clear();
  // BeginLoad receives the addresses of bytes and size and may change both, so ReadImage must come
  // after it.
  if (!BeginLoad(newName, newFolder, &bytes, &size)) return false;
  int fileLength, fileFrameTime;
  std::vector<BoneTrack> read;
  if (!ReadImage(bytes, size, true, &fileLength, &fileFrameTime, &read)) return false;
  length = fileLength;
  frameTime = fileFrameTime;
  tracks.swap(read);
  loaded = true;
  return true;
}

void EsaSequence::SampleBone(D3DXMATRIX* out, int timeMs, int boneIndex) {
  D3DXMatrixIdentity(out);
  if (!loaded || boneIndex < 0 || boneIndex >= static_cast<int>(tracks.size())) return;
  const BoneTrack& track = tracks[boneIndex];
  // The position keys' times give the fraction for both kinds of key.
  int key = 0;
  float f = 0.0f;
  // Rotation keys supply the fraction only when the position keys yield none.
  if (!FindKey(timeMs, track.positions, &key, &f)) FindKey(timeMs, track.rotations, &key, &f);
  if (!track.rotations.empty()) {
    size_t k = KeyIndex(timeMs, track.rotations.size());
    size_t next = NextKey(k, track.rotations.size());
    D3DXQUATERNION rotation;
    D3DXQuaternionSlerp(&rotation, &track.rotations[k].rotation, &track.rotations[next].rotation, f);
    D3DXMatrixRotationQuaternion(out, &rotation);
  }
  // The translation is written after the rotation because D3DXMatrixRotationQuaternion fills the
  // whole matrix and would erase it. With f = 0.25, x values 0 and 8 give 2.
  if (!track.positions.empty()) {
    size_t next = NextKey(key, track.positions.size());
    D3DXVECTOR3 position;
    D3DXVec3Lerp(&position, &track.positions[key].position, &track.positions[next].position, f);
    out->_41 = position.x;
    out->_42 = position.y;
    out->_43 = position.z;
  }
}

void EsaSequence::AppendSuffix(char* technique, size_t capacity) {
  // Without a NUL inside capacity, used equals capacity and nothing is appended. A tight buffer
  // cuts the suffix but stays terminated: "Skin" in 8 bytes becomes "Skin_An".
  size_t used = strnlen(technique, capacity);
  if (used < capacity) snprintf(technique + used, capacity - used, "%s", "_Anim");
}
