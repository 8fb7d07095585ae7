/*
 * Supplies the neutral results of a sequence without the track asked for (identity matrix, origin,
 * upward normal, part -1), so a subclass overrides only what it holds, and the shared first step
 * of loading.
 */
#include "engine/assets/AnimSequence.h"

#include <cstring>
#include <string>

#include "engine/assets/ByteCursor.h"
#include "platform/system/System.h"

AnimSequence::AnimSequence() : name{}, folder{}, length(0), frameTime(0), loaded(false) {}

void AnimSequence::SampleBone(D3DXMATRIX* out, int, int) { D3DXMatrixIdentity(out); }

void AnimSequence::SamplePoint(D3DXVECTOR3* out, int, int, int) { *out = D3DXVECTOR3(0, 0, 0); }

void AnimSequence::SampleNormal(D3DXVECTOR3* out, int, int, int, int) { *out = D3DXVECTOR3(0, 1, 0); }

int AnimSequence::FindPart(const char*) { return -1; }

void AnimSequence::AppendSuffix(char*, size_t) {}

int AnimSequence::GetLength() { return length; }

int AnimSequence::GetFrameTime() { return frameTime; }

bool AnimSequence::BeginLoad(const char* newName, const char* newFolder, const unsigned char** bytes,
                             size_t* size) {
  snprintf(name, sizeof name, "%s", newName ? newName : "");
  snprintf(folder, sizeof folder, "%s", newFolder ? newFolder : "");
  // Given bytes are used as they are. Otherwise the file is read into fileBytes_, which owns the
  // memory *bytes then points to, until the next such read or the sequence's end.
  if (*bytes) return true;
  std::string current = CurrentFolder();
  if (current.empty()) return false;
  std::string path = current + folder + name;
  if (!ReadWholeFile(ResolvePath(path.c_str()), &fileBytes_)) return false;
  *bytes = reinterpret_cast<const unsigned char*>(fileBytes_.data());
  *size = fileBytes_.size();
  return true;
}
