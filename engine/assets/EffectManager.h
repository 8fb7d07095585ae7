// The single cache of effects and material templates. Device start-up loads
// every effect and template of the shader folders, from the archive (packed)
// or from the loose Data folders, where an effect without its compiled form is
// compiled from source and the effect compiler `fxc` writes the ".fxo" for the
// next start (ours only: beside the running program, else in the working
// folder's "Data/Bin"; without it the ".fxo" is not written). Callers find
// an effect by base name once and drive it through the handle; a handle of a
// missing effect makes every call do nothing, so a missing effect draws
// nothing. Only one technique runs at a time: the pass counters are the
// manager's.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/assets/EffectEntry.h"
#include "engine/assets/EffectHandle.h"
#include "engine/assets/MaterialTemplate.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/system/System.h"

class MaterialInstance;

class EffectManager {
 public:
  EffectManager() = default;
  ~EffectManager();
  EffectManager(const EffectManager&) = delete;
  EffectManager& operator=(const EffectManager&) = delete;

  // Loads from the archive when packed is set, else from the loose folders.
  void Init(HWND owner);
  void LoadFromArchive();
  void LoadFromFolders();
  // Every "*.fx" of the folder: its ".fxo" when that loads, else the source,
  // which the effect compiler then compiles to the ".fxo".
  void CompileFolder(const char* folder);

  // The first entry named base name + ".fxo", letter case aside.
  EffectHandle Find(const char* baseName) const;
  // An unknown technique begins no pass.
  void Begin(const EffectHandle& handle, const char* technique);
  bool BeginPass(const EffectHandle& handle);
  void EndPass(const EffectHandle& handle);
  // End's result; -1 for a handle without effect.
  HRESULT End(const EffectHandle& handle);
  void CommitChanges(const EffectHandle& handle);
  // Begin, then per pass one draw of the primitives from vertex 0 of the
  // stream, then End.
  void DrawPasses(const EffectHandle& handle, const char* technique, D3DPRIMITIVETYPE type,
                  UINT primitiveCount);
  // While set, every pass begins with culling off.
  void SetCullNone(int flag) { cullNone = flag; }
  EffectHandle GetCurrentHandle() const { return currentHandle; }
  void OnLostDevice();
  void OnResetDevice();

  // ---- Parameters by name; nothing happens for a handle without effect ----
  void SetBool(EffectHandle handle, const char* parameter, BOOL value);
  void SetBoolArray(EffectHandle handle, const char* parameter, const BOOL* values, UINT count);
  void SetInt(EffectHandle handle, const char* parameter, int value);
  void SetIntArray(EffectHandle handle, const char* parameter, const int* values, UINT count);
  void SetFloat(EffectHandle handle, const char* parameter, float value);
  void SetFloatArray(EffectHandle handle, const char* parameter, const float* values, UINT count);
  void SetVector(EffectHandle handle, const char* parameter, D3DXVECTOR4 value);
  void SetVectorArray(EffectHandle handle, const char* parameter, const D3DXVECTOR4* values, UINT count);
  void SetMatrix(EffectHandle handle, const char* parameter, D3DXMATRIX value);
  void SetMatrixArray(EffectHandle handle, const char* parameter, const D3DXMATRIX* values, UINT count);

  // ---- Materials ----------------------------------------------------------
  // Appends the template of a material file; a file without technique is skipped.
  void ReadMaterialFile(const char* iniPath, const char* folder, const char* name, unsigned char userFlag);
  // An instance of the first template of exactly that name; null when none.
  MaterialInstance* CreateMaterialInstance(const char* templateName);
  // 0 appended as a new user template, 1 overwrote a user template, 2 refused
  // (a built-in template has that name); -1 without instance.
  int SaveMaterialTemplate(const MaterialInstance* instance, const char* newName);
  // Sets the template's current values on its effect.
  void ApplyMaterial(const MaterialTemplate& materialTemplate);

  // ---- State ---------------------------------------------------------------
  std::vector<EffectEntry> entries;
  // A deque: adding templates never moves those instances point to.
  std::deque<MaterialTemplate> templates;
  HWND window = nullptr;
  UINT passCount = 0;
  UINT currentPass = 0;
  // Set: effects and templates come from the archive.
  bool packed = false;
  int cullNone = 0;
  EffectHandle currentHandle;

 private:
  ID3DXEffect* EffectOf(const EffectHandle& handle) const;
  void AddEntry(const std::string& fileName, const std::string& folder, ID3DXEffect* effect);
  void StartCompiler(const std::string& source, const std::string& output) const;
  void ReadArchiveEntry(const char* entryName, unsigned char* bytes, unsigned int size);
  void ReadTemplateEntry(const char* entryName, unsigned char userFlag);
  void ReadTemplateFolder(const char* extension, unsigned char userFlag);

  // True between a Begin that started the technique and its End.
  bool begun = false;
};

extern EffectManager g_EffectManager;
