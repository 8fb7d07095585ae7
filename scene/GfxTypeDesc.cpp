/*
 * Keeps parent keys in fixed slots filled from 0 upwards, so the count is also the next free slot.
 */
#include "scene/GfxTypeDesc.h"

#include <cstdio>

const char* GfxTypeDesc::GetParentName(int i) {
  if (i < 0 || i >= parentCount_) return nullptr;
  return parentNames_[i];
}

bool GfxTypeDesc::AddParent(const char* key) {
  if (!key || parentCount_ >= MaxParents) return false;
  snprintf(parentNames_[parentCount_], ParentNameSize, "%s", key);
  ++parentCount_;
  return true;
}
