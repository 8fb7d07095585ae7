/*
 * Serialises EmdContents into one packed byte image whose layout depends on version_. Write runs
 * Check first, so the helpers can trust the counts they write, then starts a fresh out_ to which
 * the helpers append in file order: header, materials, bones, locators, parts. The order of the
 * appends is the format itself, so moving one shifts the fields after it. Layout differences hang
 * on three version steps: 0x0303, 0x0305 and 0x0306.
 */
#include "tools/emdconv/EmdFileWriter.h"

#include "engine/assets/EmdFileReader.h"

namespace {

// Fields the reader skips: ten material floats before 0x0305, the padding of
// each influence and influence pair before 0x0303.
const size_t kOldMaterialFloats = 40;
const size_t kOldInfluencePadding = 12;

// Returns false so that a check can set its message and leave in one statement.
bool Fail(std::string* error, const std::string& text) {
  *error = text;
  return false;
}

// A group stores a single face count for its index lists, so each list must hold exactly three
// entries per face: 2 faces need 6 point indices, 6 normal indices and 6 in every UV channel.
bool CheckGroup(const EmdFaceGroup& group, std::string* error) {
  size_t corners = static_cast<size_t>(group.faceCount) * 3;
  if (group.faceCount < 0 || group.pointIndices.size() != corners || group.normalIndices.size() != corners) {
    return Fail(error, "a group's index lists do not match its face count");
  }
  for (const std::vector<int>& channel : group.uvIndices) {
    if (channel.size() != corners) return Fail(error, "a group's UV indices do not match its face count");
  }
  return true;
}

}  // namespace

bool EmdFileWriter::Check(const EmdContents& contents, std::string* error) const {
  if (!EmdFileReader::IsSupportedVersion(version_)) return Fail(error, "unsupported EMD version");
  // The header keeps this count in 16 bits, where 65536 would turn into 0.
  if (contents.materials.size() > 0xFFFF) return Fail(error, "more materials than the header counts");
  // Before 0x0305 a material has two fixed name slots; from 0x0305 on it stores a count, bounded
  // by kMaxTextures.
  size_t slots = version_ < 0x0305 ? 2 : EmdMaterial::kMaxTextures;
  for (const EmdMaterial& material : contents.materials) {
    if (material.textureCount < 0 || static_cast<size_t>(material.textureCount) > slots) {
      return Fail(error, "a material has more textures than this version holds");
    }
  }
  // Write emits the locator section for 0x0306 alone, so in another version locators would be
  // dropped silently.
  if (!contents.locators.empty() && version_ != 0x0306)
    return Fail(error, "only version 0x0306 has locators");
  if (contents.parts.size() > static_cast<size_t>(EmdFileReader::kMaxParts)) {
    return Fail(error, "more parts than the engine reads");
  }
  for (const EmdPart& part : contents.parts) {
    for (const EmdFaceGroup& group : part.groups) {
      if (!CheckGroup(group, error)) return false;
    }
  }
  return true;
}

// Check is the one step that can fail, so on failure *image keeps its former value.
bool EmdFileWriter::Write(const EmdContents& contents, std::string* image, std::string* error) {
  if (!Check(contents, error)) return false;
  // Drops the bytes of an earlier call, so one writer can produce several images.
  out_ = ByteImage();
  // The size 4 takes in the literal's terminating zero. With the three shorts the header is 10
  // bytes; version 0x0303 with one material gives 65 6D 64 00, 03 03, 01 00, 00 00.
  out_.Bytes("emd", 4).Short(version_).Short(static_cast<uint16_t>(contents.materials.size())).Short(0);
  for (const EmdMaterial& material : contents.materials) WriteMaterial(material);
  out_.Int(static_cast<int32_t>(contents.bones.size()));
  for (const EmdBone& bone : contents.bones) WriteBone(bone, version_ >= 0x0303);
  if (version_ == 0x0306) {
    out_.Int(static_cast<int32_t>(contents.locators.size()));
    for (const EmdBone& locator : contents.locators) WriteBone(locator, true);
  }
  out_.Int(static_cast<int32_t>(contents.parts.size()));
  for (const EmdPart& part : contents.parts) WritePart(part);
  *image = out_.Data();
  return true;
}

// The old layout has no texture count, so its two names must both be present for the next field to
// be found; the new one writes as many names as its count says.
void EmdFileWriter::WriteMaterial(const EmdMaterial& material) {
  if (version_ < 0x0305) {
    out_.Zeros(kOldMaterialFloats).UInt(material.wrapU).UInt(material.wrapV);
    // The old layout always has its two texture slots.
    out_.Text(material.textureCount > 0 ? material.textureNames[0] : "");
    out_.Text(material.textureCount > 1 ? material.textureNames[1] : "");
    return;
  }
  out_.UInt(material.wrapU).UInt(material.wrapV).Int(material.textureCount);
  for (int i = 0; i < material.textureCount; ++i) out_.Text(material.textureNames[i]);
}

// Locators pass through here too, always with a pose. The inverse bind matrix is not written.
void EmdFileWriter::WriteBone(const EmdBone& bone, bool withPose) {
  out_.Text(bone.name).Int(bone.parent);
  if (withPose) WritePose(bone.bind);
}

// The pose as the file keeps it: a rotation quaternion and a position.
void EmdFileWriter::WritePose(const D3DXMATRIX& pose) {
  D3DXQUATERNION rotation;
  D3DXQuaternionRotationMatrix(&rotation, &pose);
  // Rounding in the conversion can leave the length slightly off one.
  D3DXQuaternionNormalize(&rotation, &rotation);
  out_.Float(rotation.x).Float(rotation.y).Float(rotation.z).Float(rotation.w);
  // Direct3D matrices transform row vectors, so the translation sits in the fourth row: a bone
  // moved up by 1 writes (0, 1, 0).
  out_.Float(pose._41).Float(pose._42).Float(pose._43);
}

void EmdFileWriter::WritePoint(const EmdPoint& point) {
  // An influence takes 8 bytes, or 20 with the padding before 0x0303.
  size_t padding = version_ < 0x0303 ? kOldInfluencePadding : 0;
  out_.Float(point.position.x).Float(point.position.y).Float(point.position.z);
  out_.Int(static_cast<int32_t>(point.influences.size()));
  for (const EmdInfluence& influence : point.influences) {
    out_.Int(influence.bone).Float(influence.weight).Zeros(padding);
  }
  // The pairs after each normal have no count of their own: 2 influences and 3 normals make 6
  // pairs, and leaving them out would shift what follows.
  out_.Int(static_cast<int32_t>(point.normals.size()));
  for (const D3DXVECTOR3& normal : point.normals) {
    out_.Float(normal.x).Float(normal.y).Float(normal.z);
    // One pair per influence is stored with each normal; nothing reads it.
    for (const EmdInfluence& influence : point.influences) {
      out_.Int(influence.bone).Float(influence.weight).Zeros(padding);
    }
  }
  out_.Int(static_cast<int32_t>(point.uvChannels.size()));
  for (const std::vector<D3DXVECTOR2>& channel : point.uvChannels) {
    out_.Int(static_cast<int32_t>(channel.size()));
    for (const D3DXVECTOR2& uv : channel) out_.Float(uv.x).Float(uv.y);
  }
}

// Point and normal indices go out without a length, which follows from faceCount; CheckGroup has
// made sure the two agree.
void EmdFileWriter::WriteGroup(const EmdFaceGroup& group) {
  out_.Int(group.material).Int(group.faceCount);
  for (int index : group.pointIndices) out_.Int(index);
  for (int index : group.normalIndices) out_.Int(index);
  out_.Int(static_cast<int32_t>(group.uvIndices.size()));
  for (const std::vector<int>& channel : group.uvIndices) {
    for (int index : channel) out_.Int(index);
  }
}

void EmdFileWriter::WritePart(const EmdPart& part) {
  out_.Text(part.name).Int(static_cast<int32_t>(part.points.size()));
  for (const EmdPoint& point : part.points) WritePoint(point);
  out_.Int(static_cast<int32_t>(part.groups.size()));
  for (const EmdFaceGroup& group : part.groups) WriteGroup(group);
}
