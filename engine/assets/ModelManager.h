// The single cache of EMD meshes: every request for one name and folder
// (compared exactly, letter case included) gets the same slot, so all nodes
// that show one model draw one shared mesh. Packed mode reads meshes from
// the archive, loose mode from files.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/ModelHandle.h"
#include "engine/assets/ModelSlot.h"
#include "platform/system/System.h"

class ModelManager {
 public:
  ModelManager() = default;
  ModelManager(const ModelManager&) = delete;
  ModelManager& operator=(const ModelManager&) = delete;

  void SetWindow(HWND owner) { window = owner; }
  // Loads the mesh unless its slot is loaded already; takes the malloc'ed
  // bytes when given (loose mode only). A failed load keeps the slot, shows
  // a warning unless quiet and is retried by the next Load.
  ModelHandle Load(const char* name, const char* folder, unsigned char* bytes = nullptr, size_t size = 0);
  // The slot's mesh, or null for an index outside the list or a slot that is
  // not loaded.
  EmdMesh* GetMesh(const ModelHandle& handle) const;
  void Unload(const ModelHandle& handle);
  void UnloadFirst();

  // ---- Forwarders: nothing happens for a handle without a loaded mesh ----
  void LoadTextures(const ModelHandle& handle);
  void ReleaseTextures(const ModelHandle& handle);
  void Reset(const ModelHandle& handle);
  void Move(const ModelHandle& handle, float dx, float dy, float dz);
  void SetPosition(const ModelHandle& handle, float x, float y, float z);
  D3DXVECTOR3 GetPosition(const ModelHandle& handle) const;
  void SetRotation(const ModelHandle& handle, const D3DXMATRIX& matrix);
  void SetEulerRotation(const ModelHandle& handle, float x, float y, float z);
  D3DXMATRIX GetRotation(const ModelHandle& handle) const;
  void RotateX(const ModelHandle& handle, float degrees);
  void RotateY(const ModelHandle& handle, float degrees);
  void RotateZ(const ModelHandle& handle, float degrees);
  void SetScale(const ModelHandle& handle, float x, float y, float z);
  float ScaleForWidth(const ModelHandle& handle, float width) const;
  float ScaleToHeight(const ModelHandle& handle, float height);
  float ScaleForDepth(const ModelHandle& handle, float depth) const;
  D3DXMATRIX GetScaleMatrix(const ModelHandle& handle) const;
  D3DXMATRIX GetWorldMatrix(const ModelHandle& handle) const;
  void UpdateWorld(const ModelHandle& handle);
  void SetupScaleMatrix(const ModelHandle& handle);
  void Render(const ModelHandle& handle);
  void SetAnimController(const ModelHandle& handle, AnimControllerBase* controller);

  // ---- State ---------------------------------------------------------------
  int slotCount = 0;
  std::vector<ModelSlot> slots;
  HWND window = nullptr;
  // Set: load failures show no message box.
  bool quiet = false;
  // Set: meshes come from the archive.
  bool packed = false;

 private:
  int FindSlot(const char* name, const char* folder) const;
  bool LoadSlot(ModelSlot* slot, unsigned char* bytes, size_t size);
  void ReportFailure(const char* name) const;
};

extern ModelManager g_ModelManager;
