// Reads an EMD image into EmdContents. Every read is bounded by the image
// and every index checked against its list, so a truncated, corrupt or
// lying file is refused instead of read outside its bytes. Every list is
// sized only after its count proved to fit the bytes left, and only the two
// UV channels that are drawn are kept (the rest are read past), so what a
// file makes the reader allocate stays in proportion to the file's size.
#pragma once

#include <cstddef>

#include "engine/assets/ByteCursor.h"
#include "engine/assets/EmdContents.h"

class EmdFileReader {
 public:
  static const int kMaxParts = 9950;
  static constexpr int kUsedUvChannels = 2;

  EmdFileReader(const unsigned char* bytes, size_t size) : cursor_(bytes, size) {}
  // False (with `contents` emptied) when the image is not a readable EMD file.
  bool Read(EmdContents* contents);

  static bool IsSupportedVersion(unsigned short version);

 private:
  bool ReadHeader(EmdContents* contents);
  bool ReadMaterial(EmdMaterial* material);
  bool ReadBone(EmdBone* bone, bool withPose, bool isLocator);
  bool ReadPart(EmdPart* part);
  bool ReadPoint(EmdPoint* point);
  bool ReadGroup(EmdFaceGroup* group);
  bool ReadIndices(std::vector<int>* indices, int count);
  bool ReadName(char* out, size_t capacity);
  bool CheckGroup(const EmdPart& part, const EmdFaceGroup& group) const;
  static void BuildCorners(EmdPart* part);

  ByteCursor cursor_;
  unsigned short version_ = 0;
};
