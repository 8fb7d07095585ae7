/*
 * Maps extension keys to descriptors and forwards creation, cloning and parameter copying to them.
 * Key-based calls go through a linear FindByKey, so types must be registered before they can be
 * created or checked. Calls that already have an extension ask it for its descriptor instead and
 * do not consult the table.
 */
#include "scene/GfxTypeRegistry.h"

#include <cstring>

#include "scene/NodeGfx.h"

GfxTypeRegistry& GfxTypeRegistry::Instance() {
  static GfxTypeRegistry registry;
  return registry;
}

bool GfxTypeRegistry::Register(GfxTypeDesc* descriptor) {
  if (!descriptor || count_ >= Capacity) return false;
  // Only the pointer is stored, so the descriptor must stay alive as long as the registry is used.
  // Equal keys are accepted, but the later one is reachable by index only.
  descriptors_[count_++] = descriptor;
  return true;
}

GfxTypeDesc* GfxTypeRegistry::FindByKey(const char* key) const {
  if (!key) return nullptr;
  for (int i = 0; i < count_; ++i) {
    if (strcmp(descriptors_[i]->GetKey(), key) == 0) return descriptors_[i];
  }
  return nullptr;
}

NodeGfx* GfxTypeRegistry::CreateByKey(const char* key) const {
  GfxTypeDesc* descriptor = FindByKey(key);
  return descriptor ? descriptor->Create() : nullptr;
}

bool GfxTypeRegistry::IsParentAllowed(const char* nodeKey, const char* gfxKey) const {
  GfxTypeDesc* descriptor = FindByKey(gfxKey);
  if (!descriptor || !nodeKey) return false;
  for (int i = 0; i < descriptor->GetParentCount(); ++i) {
    const char* parent = descriptor->GetParentName(i);
    // A descriptor may answer null for a parent, which is skipped rather than compared.
    if (parent && strcmp(parent, nodeKey) == 0) return true;
  }
  return false;
}

NodeGfx* GfxTypeRegistry::CloneGfx(NodeGfx* extension) const {
  GfxTypeDesc* descriptor = extension ? extension->GetDescriptor() : nullptr;
  return descriptor ? descriptor->Clone(extension) : nullptr;
}

void GfxTypeRegistry::CopyParams(NodeGfx* source, NodeGfx* destination) const {
  // The source's descriptor decides which copy runs, so the destination must be of the same type.
  GfxTypeDesc* descriptor = source ? source->GetDescriptor() : nullptr;
  if (descriptor) descriptor->CopyParams(source, destination);
}

const char* GfxTypeRegistry::KeyAt(int i) const {
  GfxTypeDesc* descriptor = DescAt(i);
  return descriptor ? descriptor->GetKey() : nullptr;
}

GfxTypeDesc* GfxTypeRegistry::DescAt(int i) const { return i >= 0 && i < count_ ? descriptors_[i] : nullptr; }
