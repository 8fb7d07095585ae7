// Writes EmdContents as an EMD file image of one of the four versions the
// engine reads: materials, bones with their bind poses, locators (0x0306)
// and parts with points, influences, normals, UV channels and groups.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/EmdContents.h"
#include "tools/emdconv/ByteImage.h"

class EmdFileWriter {
 public:
  explicit EmdFileWriter(uint16_t version) : version_(version) {}
  // The image; false (with `error` set) for an unsupported version or
  // contents the format cannot hold.
  bool Write(const EmdContents& contents, std::string* image, std::string* error);

 private:
  bool Check(const EmdContents& contents, std::string* error) const;
  void WriteMaterial(const EmdMaterial& material);
  void WriteBone(const EmdBone& bone, bool withPose);
  void WritePose(const D3DXMATRIX& pose);
  void WritePoint(const EmdPoint& point);
  void WriteGroup(const EmdFaceGroup& group);
  void WritePart(const EmdPart& part);

  uint16_t version_;
  ByteImage out_;
};
