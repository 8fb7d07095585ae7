// An effect on our device: the checked description, its parameter values,
// one program per pass, and the technique drawing. While a pass is active it
// is the device's program hook. Handles given out are the addresses of the
// stored names; any other handle is read as a name. Holds a reference to the
// device.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/d3d9/ProgramHook.h"
#include "platform/d3dx9/D3DX9Effect.h"
#include "platform/d3dx9/EffectDescription.h"
#include "platform/d3dx9/EffectPassProgram.h"
#include "platform/d3dx9/EffectSamplerStates.h"
#include "platform/d3dx9/EffectShaderCache.h"
#include "platform/d3dx9/EffectValues.h"

// ProgramHook is a private base, so only the effect itself can hand itself to the device as a
// hook. Values set by the application go to values_ and reach a pass's program when BeginPass or
// CommitChanges uploads them.
class EffectObject : public ID3DXEffect, private ProgramHook {
 public:
  // Compiles every pass; null with messages in *errors when one fails.
  static EffectObject* Create(IDirect3DDevice9* device, EffectDescription description, std::string* errors);

  ULONG AddRef() override { return ++references_; }
  ULONG Release() override;
  HRESULT GetDesc(D3DXEFFECT_DESC* desc) override;

  D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) override;
  D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) override;
  HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) override;
  D3DXHANDLE GetAnnotation(D3DXHANDLE object, UINT index) override;
  D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, LPCSTR name) override;

  D3DXHANDLE GetTechnique(UINT index) override;
  D3DXHANDLE GetTechniqueByName(LPCSTR name) override;
  HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) override;
  HRESULT SetTechnique(D3DXHANDLE technique) override;
  D3DXHANDLE GetCurrentTechnique() override;

  HRESULT SetBool(D3DXHANDLE parameter, BOOL value) override;
  HRESULT SetBoolArray(D3DXHANDLE parameter, const BOOL* values, UINT count) override;
  HRESULT SetInt(D3DXHANDLE parameter, INT value) override;
  HRESULT SetIntArray(D3DXHANDLE parameter, const INT* values, UINT count) override;
  HRESULT SetFloat(D3DXHANDLE parameter, float value) override;
  HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) override;
  HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) override;
  HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) override;
  HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) override;
  HRESULT SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) override;
  HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) override;

  HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) override;
  HRESULT GetInt(D3DXHANDLE parameter, INT* value) override;
  HRESULT GetFloat(D3DXHANDLE parameter, float* value) override;
  HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) override;
  HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) override;
  HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) override;
  HRESULT GetMatrixArray(D3DXHANDLE parameter, D3DXMATRIX* matrices, UINT count) override;
  HRESULT GetString(D3DXHANDLE object, LPCSTR* text) override;
  HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) override;

  HRESULT Begin(UINT* passes, DWORD flags) override;
  HRESULT BeginPass(UINT pass) override;
  HRESULT CommitChanges() override;
  HRESULT EndPass() override;
  HRESULT End() override;
  // Both device calls succeed without touching the effect, so its programs and values stay as they
  // are.
  HRESULT OnLostDevice() override { return D3D_OK; }
  HRESULT OnResetDevice() override { return D3D_OK; }

 private:
  enum class Kind { Parameter, Annotation, Technique };
  // What a given-out handle stands for. index counts parameters or techniques depending on kind;
  // for an annotation it is the owning parameter, and annotation is the place in that parameter's
  // list.
  struct Target {
    Kind kind;
    unsigned index;
    unsigned annotation;
  };

  EffectObject(IDirect3DDevice9* device, EffectDescription description);
  // Private, so an effect can't live on the stack or be deleted from outside; it goes when Release
  // brings the count to zero.
  ~EffectObject() override;
  // Appends to programs_, so it must run just once for an effect.
  bool Build(std::string* errors);
  void IndexHandles();

  // -1 when the handle names no such thing.
  int ParameterIndex(D3DXHANDLE handle) const;
  int TechniqueIndex(D3DXHANDLE handle) const;
  const EffectAnnotation* Annotation(D3DXHANDLE handle) const;
  // The bodies of these templates are in EffectObject.cpp, so they can be used only there.
  template <class T>
  HRESULT WriteLinear(D3DXHANDLE parameter, const T* values, UINT count);
  HRESULT WriteElements(D3DXHANDLE parameter, const float* values, UINT elements, UINT width, bool matrix);
  template <class T>
  HRESULT ReadLinear(D3DXHANDLE parameter, T* values, UINT count);
  HRESULT ReadAnnotation(D3DXHANDLE handle, float* value);

  // Called by the device for a draw while the hook is set; gives 0 when no pass is active.
  unsigned ProgramForDraw(bool pretransformed, const D3DVIEWPORT9& viewport,
                          const ClipPlaneSet& clipPlanes) override;
  void SaveStates(const EffectTechnique& technique);
  void RestoreStates();

  // Starts at 1 for the caller of Create, who must release it.
  ULONG references_ = 1;
  IDirect3DDevice9* device_;
  // Must be declared before values_ and samplerStates_, which are constructed from it. It must
  // also stay unchanged afterwards, as handles and map keys point into its strings.
  EffectDescription description_;
  EffectValues values_;
  EffectSamplerStates samplerStates_;
  EffectShaderCache shaders_;
  // The first index is the technique and the second the pass, both as in description_.
  std::vector<std::vector<std::unique_ptr<EffectPassProgram>>> programs_;  // per technique, per pass
  // Keyed by the pointer itself, not the text, so equal names at different addresses are different
  // entries.
  std::unordered_map<const void*, Target> given_;
  // The keys are views of the names in description_ and own no text.
  std::unordered_map<std::string_view, unsigned> parameterNames_, techniqueNames_;

  unsigned technique_ = 0;
  bool begun_ = false;
  // Copied from technique_ by Begin, so that choosing another technique before End doesn't change
  // which passes are running.
  unsigned begunTechnique_ = 0;
  // The pass between BeginPass and EndPass, or -1 for none.
  int activePass_ = -1;
  // The device's render states from before the technique, written by Begin and put back by End.
  std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> savedStates_;
};
