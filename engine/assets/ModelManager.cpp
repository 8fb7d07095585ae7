/*
 * Keeps one mesh per name and folder and hands each node a ModelHandle with the slot's index. Load
 * finds or appends the slot, and LoadSlot fills it from the archive or the loose path. The
 * forwarders and Unload then turn the handle back into a mesh through GetMesh. Position, rotation,
 * scale and animation controller sit on the shared mesh, so a node must set its own before it
 * renders, or it draws with what another node left there. Unloading keeps the slot, so the indices
 * in handles stay valid.
 */
#include "engine/assets/ModelManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/files/MediaArchive.h"
#include "platform/window/Window.h"

ModelManager g_ModelManager;

namespace {

// Cuts the text to 127 characters and terminates it; text must not be null.
void CopyName(char (&out)[128], const char* text) { snprintf(out, sizeof out, "%s", text); }

// What the matrix getters return for a handle without a loaded mesh, so that multiplying by the
// result changes nothing.
D3DXMATRIX Identity() {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  return identity;
}

}  // namespace

// Slots that are not loaded match too, which lets Load refill a failed or unloaded slot instead of
// appending a second one.
int ModelManager::FindSlot(const char* name, const char* folder) const {
  for (int i = 0; i < slotCount; ++i) {
    if (strcmp(slots[i].name, name) == 0 && strcmp(slots[i].folder, folder) == 0) return i;
  }
  return -1;
}

// The returned index is valid even when loading failed; only GetMesh tells whether there is a mesh
// behind it. The first model gets index 0, and asking for it again returns 0 without reading
// anything.
ModelHandle ModelManager::Load(const char* name, const char* folder, unsigned char* bytes, size_t size) {
  ModelHandle handle;
  CopyName(handle.name, name);
  CopyName(handle.folder, folder);
  // Keys are compared as they are kept, cut to the slot's name size.
  handle.index = FindSlot(handle.name, handle.folder);
  if (handle.index >= 0 && slots[handle.index].loaded) {
    // Load owns the bytes on every path, so the unused copy is freed here; free accepts the null
    // default.
    free(bytes);
    return handle;
  }
  if (handle.index < 0) {
    // Growing the vector may move the slots, so no ModelSlot pointer may be kept across a Load.
    // The meshes are separate heap objects and stay where they are.
    slots.emplace_back();
    ModelSlot& added = slots.back();
    added.mesh.reset(new EmdMesh());
    CopyName(added.name, handle.name);
    CopyName(added.folder, handle.folder);
    handle.index = slotCount++;
  }
  LoadSlot(&slots[handle.index], bytes, size);
  return handle;
}

bool ModelManager::LoadSlot(ModelSlot* slot, unsigned char* bytes, size_t size) {
  // Plain joining, so "models/" and "chair.emd" give "models/chair.emd"; the folder must bring its
  // own separator.
  std::string path = std::string(slot->folder) + slot->name;
  if (packed) {
    // Packed mode ignores the caller's bytes: they are freed, and the pointer is cleared before
    // ExtractEntry puts the archive's data there.
    free(bytes);
    MemoryBlock block;
    MediaArchive::MapResource(&block, MediaArchive::kResourceId);
    unsigned int entrySize = 0;
    bytes = nullptr;
    // A mesh missing from the archive is left out without a word.
    if (!MediaArchive::ExtractEntry(&bytes, &entrySize, path.c_str(), &block, "")) return false;
    size = entrySize;
  }
  // The slot's existing EmdMesh is filled again on a retry or reload, not replaced.
  slot->loaded = slot->mesh->Load(path.c_str(), bytes, size);
  if (!slot->loaded) ReportFailure(slot->name);
  return slot->loaded;
}

void ModelManager::ReportFailure(const char* name) const {
  if (!quiet) {
    std::string text =
        std::string("EMD file ") + name + " not loaded. There why some objects will be missed.";
    MessageBoxA(window, text.c_str(), "Warning!", MB_ICONEXCLAMATION);
  }
  SetCursor(nullptr);
}

// The slot keeps ownership of the mesh, so callers must not delete it. A default handle, with
// index -1, gives null.
EmdMesh* ModelManager::GetMesh(const ModelHandle& handle) const {
  if (handle.index < 0 || handle.index >= slotCount || !slots[handle.index].loaded) return nullptr;
  return slots[handle.index].mesh.get();
}

// Takes the mesh away from every node that shares it: their handles give null until a Load of the
// same name and folder. A second Unload does nothing.
void ModelManager::Unload(const ModelHandle& handle) {
  EmdMesh* mesh = GetMesh(handle);
  if (!mesh) return;
  mesh->ClearMaterials();
  slots[handle.index].loaded = false;
}

// Unloads one mesh per call, the loaded one with the lowest index, and does not report when none
// was left.
void ModelManager::UnloadFirst() {
  for (ModelSlot& slot : slots) {
    if (!slot.loaded) continue;
    slot.mesh->ClearMaterials();
    slot.loaded = false;
    return;
  }
}

// ---- Forwarders -------------------------------------------------------------

void ModelManager::LoadTextures(const ModelHandle& handle) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->LoadTextures();
}

void ModelManager::ReleaseTextures(const ModelHandle& handle) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->ReleaseTextures();
}

void ModelManager::Reset(const ModelHandle& handle) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->Reset();
}

void ModelManager::Move(const ModelHandle& handle, float dx, float dy, float dz) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->Move(dx, dy, dz);
}

void ModelManager::SetPosition(const ModelHandle& handle, float x, float y, float z) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->SetPosition(x, y, z);
}

// A missing mesh reads as the origin, just like a mesh that stands there.
D3DXVECTOR3 ModelManager::GetPosition(const ModelHandle& handle) const {
  EmdMesh* mesh = GetMesh(handle);
  return mesh ? mesh->position : D3DXVECTOR3(0, 0, 0);
}

void ModelManager::SetRotation(const ModelHandle& handle, const D3DXMATRIX& matrix) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->SetRotation(matrix);
}

void ModelManager::SetEulerRotation(const ModelHandle& handle, float x, float y, float z) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->SetEulerRotation(x, y, z);
}

D3DXMATRIX ModelManager::GetRotation(const ModelHandle& handle) const {
  EmdMesh* mesh = GetMesh(handle);
  return mesh ? mesh->rotation : Identity();
}

void ModelManager::RotateX(const ModelHandle& handle, float degrees) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->RotateX(degrees);
}

void ModelManager::RotateY(const ModelHandle& handle, float degrees) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->RotateY(degrees);
}

void ModelManager::RotateZ(const ModelHandle& handle, float degrees) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->RotateZ(degrees);
}

void ModelManager::SetScale(const ModelHandle& handle, float x, float y, float z) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->SetScale(x, y, z);
}

// 0 means there is no loaded mesh; used as a scale it would flatten the model, so check for it
// first.
float ModelManager::ScaleForWidth(const ModelHandle& handle, float width) const {
  EmdMesh* mesh = GetMesh(handle);
  return mesh ? mesh->ScaleForWidth(width) : 0.0f;
}

float ModelManager::ScaleToHeight(const ModelHandle& handle, float height) {
  EmdMesh* mesh = GetMesh(handle);
  return mesh ? mesh->ScaleToHeight(height) : 0.0f;
}

float ModelManager::ScaleForDepth(const ModelHandle& handle, float depth) const {
  EmdMesh* mesh = GetMesh(handle);
  return mesh ? mesh->ScaleForDepth(depth) : 0.0f;
}

D3DXMATRIX ModelManager::GetScaleMatrix(const ModelHandle& handle) const {
  EmdMesh* mesh = GetMesh(handle);
  return mesh ? mesh->scaleMatrix : Identity();
}

// Hands out the matrix as the mesh holds it; UpdateWorld is not called here.
D3DXMATRIX ModelManager::GetWorldMatrix(const ModelHandle& handle) const {
  EmdMesh* mesh = GetMesh(handle);
  return mesh ? mesh->world : Identity();
}

void ModelManager::UpdateWorld(const ModelHandle& handle) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->UpdateWorld();
}

void ModelManager::SetupScaleMatrix(const ModelHandle& handle) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->SetupScaleMatrix();
}

void ModelManager::Render(const ModelHandle& handle) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->Render();
}

void ModelManager::SetAnimController(const ModelHandle& handle, AnimControllerBase* controller) {
  if (EmdMesh* mesh = GetMesh(handle)) mesh->SetAnimController(controller);
}
