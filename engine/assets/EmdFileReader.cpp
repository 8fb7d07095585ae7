#include "engine/assets/EmdFileReader.h"

#include <cstring>

namespace {

// Bind and locator poses: the quaternion's rotation with the position as
// translation row.
bool ReadPose(ByteCursor& cursor, D3DXMATRIX* pose) {
  D3DXQUATERNION rotation;
  D3DXVECTOR3 position;
  if (!cursor.ReadFloat(&rotation.x) || !cursor.ReadFloat(&rotation.y) || !cursor.ReadFloat(&rotation.z) ||
      !cursor.ReadFloat(&rotation.w)) {
    return false;
  }
  if (!cursor.ReadFloat(&position.x) || !cursor.ReadFloat(&position.y) || !cursor.ReadFloat(&position.z)) {
    return false;
  }
  D3DXMatrixRotationQuaternion(pose, &rotation);
  pose->_41 = position.x;
  pose->_42 = position.y;
  pose->_43 = position.z;
  return true;
}

bool ReadVector(ByteCursor& cursor, D3DXVECTOR3* v) {
  return cursor.ReadFloat(&v->x) && cursor.ReadFloat(&v->y) && cursor.ReadFloat(&v->z);
}

bool ReadCount(ByteCursor& cursor, size_t minimumRecordSize, int32_t* count) {
  return cursor.ReadInt32(count) && cursor.CanHold(*count, minimumRecordSize);
}

// The fewest bytes a record can take, so that no count asks for more records
// than the rest of the file can hold.
size_t MaterialSize(uint16_t version) {
  // Ten floats, two wrap modes and two empty names; or the wraps and a count.
  return version < 0x0305 ? 40 + 8 + 2 : 8 + 4;
}

size_t BoneSize(bool withPose) {
  // An empty name and the parent, then the rotation and position.
  return 1 + 4 + (withPose ? 28 : 0);
}

// How many of `count` UV channels are kept: only the first two are ever
// used, and a channel may take no bytes (a group without faces), so
// keeping all of them would let a small file ask for unbounded memory.
size_t KeptChannels(int32_t count) {
  return count < EmdFileReader::kUsedUvChannels ? static_cast<size_t>(count) : EmdFileReader::kUsedUvChannels;
}

}  // namespace

bool EmdFileReader::IsSupportedVersion(unsigned short version) {
  return version == 0x0300 || version == 0x0303 || version == 0x0305 || version == 0x0306;
}

bool EmdFileReader::Read(EmdContents* contents) {
  *contents = EmdContents();
  bool read = ReadHeader(contents);
  int32_t count = 0;
  read = read && ReadCount(cursor_, BoneSize(version_ >= 0x0303), &count);
  if (read) contents->bones.resize(count);
  for (size_t i = 0; read && i < contents->bones.size(); ++i) {
    read = ReadBone(&contents->bones[i], version_ >= 0x0303, false);
  }
  if (read && version_ == 0x0306) {
    read = ReadCount(cursor_, BoneSize(true), &count);
    if (read) contents->locators.resize(count);
    for (size_t i = 0; read && i < contents->locators.size(); ++i) {
      read = ReadBone(&contents->locators[i], true, true);
    }
  }
  read = read && ReadCount(cursor_, 9, &count);
  // Parts beyond the limit and whatever follows them are ignored.
  if (read) contents->parts.resize(count < kMaxParts ? count : kMaxParts);
  for (size_t i = 0; read && i < contents->parts.size(); ++i) read = ReadPart(&contents->parts[i]);
  if (!read) *contents = EmdContents();
  return read;
}

bool EmdFileReader::ReadHeader(EmdContents* contents) {
  char magic[4];
  uint16_t version, materialCount, unused;
  if (!cursor_.ReadBytes(magic, 4) || memcmp(magic, "emd", 4) != 0) return false;
  if (!cursor_.ReadUInt16(&version) || !IsSupportedVersion(version)) return false;
  if (!cursor_.ReadUInt16(&materialCount) || !cursor_.ReadUInt16(&unused)) return false;
  version_ = contents->version = version;
  if (!cursor_.CanHold(materialCount, MaterialSize(version))) return false;
  contents->materials.resize(materialCount);
  for (EmdMaterial& material : contents->materials) {
    if (!ReadMaterial(&material)) return false;
  }
  return true;
}

bool EmdFileReader::ReadMaterial(EmdMaterial* material) {
  uint32_t wrap[2];
  if (version_ < 0x0305 && !cursor_.Skip(40)) return false;
  if (!cursor_.ReadBytes(wrap, sizeof wrap)) return false;
  material->wrapU = wrap[0];
  material->wrapV = wrap[1];
  int32_t count = 2;
  if (version_ >= 0x0305 && (!cursor_.ReadInt32(&count) || !cursor_.CanHold(count, 1))) return false;
  // Names beyond the eight slots are read past, so the file keeps its place.
  material->textureCount = count < EmdMaterial::kMaxTextures ? count : EmdMaterial::kMaxTextures;
  for (int32_t i = 0; i < count; ++i) {
    std::string name;
    if (!cursor_.ReadCString(&name)) return false;
    if (i < EmdMaterial::kMaxTextures) material->textureNames[i] = name;
  }
  return true;
}

bool EmdFileReader::ReadName(char* out, size_t capacity) {
  std::string name;
  if (!cursor_.ReadCString(&name)) return false;
  snprintf(out, capacity, "%s", name.c_str());
  return true;
}

bool EmdFileReader::ReadBone(EmdBone* bone, bool withPose, bool isLocator) {
  int32_t parent;
  if (!ReadName(bone->name, sizeof bone->name) || !cursor_.ReadInt32(&parent)) return false;
  bone->parent = parent;
  D3DXMatrixIdentity(&bone->bind);
  D3DXMatrixIdentity(&bone->inverseBind);
  if (!withPose) return true;
  if (!ReadPose(cursor_, &bone->bind)) return false;
  if (!isLocator && !D3DXMatrixInverse(&bone->inverseBind, nullptr, &bone->bind)) {
    D3DXMatrixIdentity(&bone->inverseBind);
  }
  return true;
}

bool EmdFileReader::ReadPoint(EmdPoint* point) {
  size_t influenceSize = version_ < 0x0303 ? 20 : 8;
  int32_t influenceCount, normalCount, channelCount;
  if (!ReadVector(cursor_, &point->position) || !ReadCount(cursor_, influenceSize, &influenceCount))
    return false;
  point->influences.resize(influenceCount);
  for (EmdInfluence& influence : point->influences) {
    int32_t bone;
    if (!cursor_.ReadInt32(&bone) || !cursor_.ReadFloat(&influence.weight)) return false;
    influence.bone = bone;
    if (influenceSize == 20 && !cursor_.Skip(12)) return false;
  }
  // Each normal carries one unused pair per influence.
  size_t normalSize = 12 + static_cast<size_t>(influenceCount) * influenceSize;
  if (!ReadCount(cursor_, normalSize, &normalCount)) return false;
  point->normals.resize(normalCount);
  for (D3DXVECTOR3& normal : point->normals) {
    if (!ReadVector(cursor_, &normal) || !cursor_.Skip(normalSize - 12)) return false;
  }
  if (!ReadCount(cursor_, 4, &channelCount)) return false;
  point->uvChannels.resize(KeptChannels(channelCount));
  for (int32_t c = 0; c < channelCount; ++c) {
    int32_t coordinates;
    if (!ReadCount(cursor_, 8, &coordinates)) return false;
    if (static_cast<size_t>(c) >= point->uvChannels.size()) {
      if (!cursor_.Skip(static_cast<size_t>(coordinates) * 8)) return false;
      continue;
    }
    std::vector<D3DXVECTOR2>& channel = point->uvChannels[c];
    channel.resize(coordinates);
    for (D3DXVECTOR2& uv : channel) {
      if (!cursor_.ReadFloat(&uv.x) || !cursor_.ReadFloat(&uv.y)) return false;
    }
  }
  return true;
}

bool EmdFileReader::ReadIndices(std::vector<int>* indices, int count) {
  indices->resize(count);
  for (int& index : *indices) {
    int32_t value;
    if (!cursor_.ReadInt32(&value)) return false;
    index = value;
  }
  return true;
}

bool EmdFileReader::ReadGroup(EmdFaceGroup* group) {
  int32_t material, faces, channels;
  if (!cursor_.ReadInt32(&material) || !ReadCount(cursor_, 24, &faces)) return false;
  group->material = material;
  group->faceCount = faces;
  if (!ReadIndices(&group->pointIndices, faces * 3) || !ReadIndices(&group->normalIndices, faces * 3)) {
    return false;
  }
  // A channel holds 12 bytes per face; channels past the second are skipped.
  size_t channelSize = static_cast<size_t>(faces) * 12;
  if (!cursor_.ReadInt32(&channels) || channels < 0) return false;
  if (channelSize > 0 && !cursor_.CanHold(channels, channelSize)) return false;
  group->uvIndices.resize(KeptChannels(channels));
  for (std::vector<int>& channel : group->uvIndices) {
    if (!ReadIndices(&channel, faces * 3)) return false;
  }
  return cursor_.Skip((static_cast<size_t>(channels) - group->uvIndices.size()) * channelSize);
}

bool EmdFileReader::ReadPart(EmdPart* part) {
  int32_t pointCount, groupCount;
  if (!ReadName(part->name, sizeof part->name) || !ReadCount(cursor_, 24, &pointCount)) return false;
  part->points.resize(pointCount);
  for (EmdPoint& point : part->points) {
    if (!ReadPoint(&point)) return false;
  }
  if (!ReadCount(cursor_, 12, &groupCount)) return false;
  part->groups.resize(groupCount);
  for (EmdFaceGroup& group : part->groups) {
    if (!ReadGroup(&group) || !CheckGroup(*part, group)) return false;
  }
  BuildCorners(part);
  return true;
}

// Every corner must name a point of the part, a normal of that point and,
// where the point has the channel, one of its coordinates.
bool EmdFileReader::CheckGroup(const EmdPart& part, const EmdFaceGroup& group) const {
  for (size_t corner = 0; corner < group.pointIndices.size(); ++corner) {
    int p = group.pointIndices[corner];
    if (p < 0 || p >= static_cast<int>(part.points.size())) return false;
    const EmdPoint& point = part.points[p];
    int normal = group.normalIndices[corner];
    if (normal < 0 || normal >= static_cast<int>(point.normals.size())) return false;
    for (size_t channel = 0; channel < 2 && channel < group.uvIndices.size(); ++channel) {
      if (channel >= point.uvChannels.size()) break;
      int uv = group.uvIndices[channel][corner];
      if (uv < 0 || uv >= static_cast<int>(point.uvChannels[channel].size())) return false;
    }
  }
  return true;
}

// Vertices are shared only where point, normal and both UVs coincide.
void EmdFileReader::BuildCorners(EmdPart* part) {
  for (EmdFaceGroup& group : part->groups) {
    group.cornerIndices.resize(group.pointIndices.size());
    for (size_t corner = 0; corner < group.pointIndices.size(); ++corner) {
      EmdPoint& point = part->points[group.pointIndices[corner]];
      EmdCorner key = {group.normalIndices[corner], -1, -1};
      if (!point.uvChannels.empty() && !group.uvIndices.empty()) key.uv0 = group.uvIndices[0][corner];
      if (point.uvChannels.size() >= 2 && group.uvIndices.size() >= 2) key.uv1 = group.uvIndices[1][corner];
      size_t index = 0;
      while (index < point.corners.size() && !(point.corners[index] == key)) ++index;
      if (index == point.corners.size()) point.corners.push_back(key);
      group.cornerIndices[corner] = static_cast<int>(index);
    }
  }
}
