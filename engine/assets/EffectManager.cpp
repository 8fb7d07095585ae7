/*
 * Finds loaded effects by name and runs their techniques, with one set of pass counters for the
 * whole manager. A handle carries an index, which EffectOf turns into the effect or null, and on
 * null the effect is not touched. Drawing goes Begin, then BeginPass and EndPass until BeginPass
 * returns false, then End; DrawPasses does this for a single draw. Parameters go straight to the
 * effect, and those changed inside a pass need CommitChanges before the draw.
 */
#include "engine/assets/EffectManager.h"

#include <strings.h>

#include <cstdio>
#include <string>

#include "engine/files/LogFile.h"
#include "engine/render/RenderDevice.h"

EffectManager g_EffectManager;

EffectManager::~EffectManager() {
  for (EffectEntry& entry : entries) entry.effect->Release();
}

EffectHandle EffectManager::Find(const char* baseName) const {
  EffectHandle handle;
  snprintf(handle.name, sizeof handle.name, "%s", baseName);
  std::string fileName = std::string(baseName) + ".fxo";
  // The first match wins. The index is a position in entries, so removing or reordering entries
  // would make existing handles name another effect.
  for (size_t i = 0; i < entries.size(); ++i) {
    if (strcasecmp(entries[i].fileName, fileName.c_str()) == 0) {
      handle.index = static_cast<int>(i);
      break;
    }
  }
  return handle;
}

ID3DXEffect* EffectManager::EffectOf(const EffectHandle& handle) const {
  if (handle.index < 0 || static_cast<size_t>(handle.index) >= entries.size()) return nullptr;
  return entries[handle.index].effect;
}

// Takes over the caller's reference, which the destructor releases. The effect must not be null,
// since the loops over entries use it unchecked.
void EffectManager::AddEntry(const std::string& fileName, const std::string& folder, ID3DXEffect* effect) {
  EffectEntry entry;
  snprintf(entry.fileName, sizeof entry.fileName, "%s", fileName.c_str());
  snprintf(entry.folder, sizeof entry.folder, "%s", folder.c_str());
  entry.effect = effect;
  entries.push_back(entry);
}

// ---- Techniques and passes --------------------------------------------------

void EffectManager::Begin(const EffectHandle& handle, const char* technique) {
  // Cleared first, so that the early returns below leave zero passes and BeginPass then fails at
  // once.
  passCount = 0;
  currentPass = 0;
  ID3DXEffect* effect = EffectOf(handle);
  if (!effect) return;
  // A failed SetTechnique would leave the last technique selected and draw
  // that one instead.
  if (FAILED(effect->SetTechnique(technique))) {
    g_Log.Write("Effect %s has no technique %s", handle.name, technique);
    return;
  }
  if (FAILED(effect->Begin(&passCount, 0))) {
    passCount = 0;
    return;
  }
  // Set only after a successful start; End checks it so that the effect's End is not called
  // without a Begin.
  begun = true;
  currentHandle = handle;
}

bool EffectManager::BeginPass(const EffectHandle& handle) {
  ID3DXEffect* effect = EffectOf(handle);
  if (!effect || currentPass >= passCount) return false;
  // The pass number moves on only in EndPass, so each BeginPass that returns true needs one.
  effect->BeginPass(currentPass);
  // Comes after BeginPass because the pass may set its own cull mode, which this overrides. Only
  // the value 1 counts.
  if (cullNone == 1) g_RenderDevice.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  return true;
}

void EffectManager::EndPass(const EffectHandle& handle) {
  ID3DXEffect* effect = EffectOf(handle);
  if (!effect) return;
  effect->EndPass();
  currentPass += 1;
}

HRESULT EffectManager::End(const EffectHandle& handle) {
  ID3DXEffect* effect = EffectOf(handle);
  if (!effect) return -1;
  currentHandle.index = -1;
  if (!begun) return -1;
  begun = false;
  return effect->End();
}

void EffectManager::CommitChanges(const EffectHandle& handle) {
  if (ID3DXEffect* effect = EffectOf(handle)) effect->CommitChanges();
}

void EffectManager::DrawPasses(const EffectHandle& handle, const char* technique, D3DPRIMITIVETYPE type,
                               UINT primitiveCount) {
  Begin(handle, technique);
  // For two passes, currentPass goes 0, 1, 2 and the third BeginPass returns false. When Begin
  // failed, nothing is drawn.
  while (BeginPass(handle)) {
    g_RenderDevice.DrawPrimitive(type, 0, primitiveCount);
    EndPass(handle);
  }
  End(handle);
}

void EffectManager::OnLostDevice() {
  // D3DX effects hold device resources, so they must be told before the device is reset and again,
  // through OnResetDevice, afterwards.
  for (EffectEntry& entry : entries) entry.effect->OnLostDevice();
}

void EffectManager::OnResetDevice() {
  for (EffectEntry& entry : entries) entry.effect->OnResetDevice();
}

// ---- Parameters -------------------------------------------------------------

void EffectManager::SetBool(EffectHandle handle, const char* parameter, BOOL value) {
  // As in the other setters, the result is dropped, so an unknown parameter name goes unreported.
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetBool(parameter, value);
}

void EffectManager::SetBoolArray(EffectHandle handle, const char* parameter, const BOOL* values, UINT count) {
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetBoolArray(parameter, values, count);
}

void EffectManager::SetInt(EffectHandle handle, const char* parameter, int value) {
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetInt(parameter, value);
}

void EffectManager::SetIntArray(EffectHandle handle, const char* parameter, const int* values, UINT count) {
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetIntArray(parameter, values, count);
}

void EffectManager::SetFloat(EffectHandle handle, const char* parameter, float value) {
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetFloat(parameter, value);
}

void EffectManager::SetFloatArray(EffectHandle handle, const char* parameter, const float* values,
                                  UINT count) {
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetFloatArray(parameter, values, count);
}

void EffectManager::SetVector(EffectHandle handle, const char* parameter, D3DXVECTOR4 value) {
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetVector(parameter, &value);
}

void EffectManager::SetVectorArray(EffectHandle handle, const char* parameter, const D3DXVECTOR4* values,
                                   UINT count) {
  // The count is in vectors, not floats: 2 covers 8 floats.
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetVectorArray(parameter, values, count);
}

void EffectManager::SetMatrix(EffectHandle handle, const char* parameter, D3DXMATRIX value) {
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetMatrix(parameter, &value);
}

void EffectManager::SetMatrixArray(EffectHandle handle, const char* parameter, const D3DXMATRIX* values,
                                   UINT count) {
  // The count is in whole matrices of 16 floats.
  if (ID3DXEffect* effect = EffectOf(handle)) effect->SetMatrixArray(parameter, values, count);
}
