// D3DX-shaped effects over the OpenGL device: an effect is created from a
// compiled .fxo (or an .fx source) and compiles its GLSL passes on the
// device. Parameters, annotations and techniques are addressed by handles;
// a parameter's or technique's name string works as its handle, as in D3DX.
// Begin saves every render state the technique's passes change and End
// restores them; BeginPass applies a pass's states and program and uploads
// the parameters, CommitChanges uploads those changed inside a pass.
// Samplers read the textures bound to device stages (sampler n reads stage n),
// so textures set on effect parameters are only recorded. Objects are
// reference counted: Release at zero destroys.
#pragma once

#include "platform/d3d9/D3D9.h"
#include "platform/d3dx9/D3DX9Math.h"

// A name string, or a handle an effect gave out; null means none.
typedef const char* D3DXHANDLE;
typedef const char* LPCSTR;

// ---- Buffers ------------------------------------------------------------------
// Compile errors come back as a buffer holding a NUL-terminated text.
class ID3DXBuffer {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual void* GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;

 protected:
  virtual ~ID3DXBuffer() = default;
};

// ---- Descriptions -------------------------------------------------------------
enum D3DXPARAMETER_CLASS : DWORD {
  D3DXPC_SCALAR = 0,
  D3DXPC_VECTOR = 1,
  D3DXPC_MATRIX_ROWS = 2,
  D3DXPC_MATRIX_COLUMNS = 3,
  D3DXPC_OBJECT = 4,
  D3DXPC_STRUCT = 5,
};

enum D3DXPARAMETER_TYPE : DWORD {
  D3DXPT_VOID = 0,
  D3DXPT_BOOL = 1,
  D3DXPT_INT = 2,
  D3DXPT_FLOAT = 3,
  D3DXPT_STRING = 4,
  D3DXPT_TEXTURE = 5,
};

// Bytes is the size of the whole value (all elements); annotations count
// those of the parameter.
struct D3DXPARAMETER_DESC {
  LPCSTR Name;
  LPCSTR Semantic;
  D3DXPARAMETER_CLASS Class;
  D3DXPARAMETER_TYPE Type;
  UINT Rows;
  UINT Columns;
  UINT Elements;
  UINT Annotations;
  UINT StructMembers;
  DWORD Flags;
  UINT Bytes;
};

struct D3DXTECHNIQUE_DESC {
  LPCSTR Name;
  UINT Passes;
  UINT Annotations;
};

struct D3DXEFFECT_DESC {
  LPCSTR Creator;
  UINT Parameters;
  UINT Techniques;
  UINT Functions;
};

// Creation arguments the engine always passes as null.
struct D3DXMACRO {
  LPCSTR Name;
  LPCSTR Definition;
};
class ID3DXInclude;
class ID3DXEffectPool;

// ---- Effects --------------------------------------------------------------------
class ID3DXEffect {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  virtual HRESULT GetDesc(D3DXEFFECT_DESC* desc) = 0;

  // Parameters and annotations. A parent handle is always null here (no
  // structures); an annotation is found on a parameter or a technique.
  virtual D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) = 0;
  virtual D3DXHANDLE GetParameterByName(D3DXHANDLE parent, LPCSTR name) = 0;
  virtual HRESULT GetParameterDesc(D3DXHANDLE parameter, D3DXPARAMETER_DESC* desc) = 0;
  virtual D3DXHANDLE GetAnnotation(D3DXHANDLE object, UINT index) = 0;
  virtual D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, LPCSTR name) = 0;

  // Techniques. A failed SetTechnique keeps the technique selected before.
  virtual D3DXHANDLE GetTechnique(UINT index) = 0;
  virtual D3DXHANDLE GetTechniqueByName(LPCSTR name) = 0;
  virtual HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) = 0;
  virtual HRESULT SetTechnique(D3DXHANDLE technique) = 0;
  virtual D3DXHANDLE GetCurrentTechnique() = 0;

  // Setters. Arrays set the first count elements (components for bool, int
  // and float arrays); a value of another type than the parameter's is
  // converted as D3DX does (bool to 0 or 1, int and float to each other).
  virtual HRESULT SetBool(D3DXHANDLE parameter, BOOL value) = 0;
  virtual HRESULT SetBoolArray(D3DXHANDLE parameter, const BOOL* values, UINT count) = 0;
  virtual HRESULT SetInt(D3DXHANDLE parameter, INT value) = 0;
  virtual HRESULT SetIntArray(D3DXHANDLE parameter, const INT* values, UINT count) = 0;
  virtual HRESULT SetFloat(D3DXHANDLE parameter, float value) = 0;
  virtual HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count) = 0;
  virtual HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector) = 0;
  virtual HRESULT SetVectorArray(D3DXHANDLE parameter, const D3DXVECTOR4* vectors, UINT count) = 0;
  virtual HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix) = 0;
  virtual HRESULT SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count) = 0;
  // Recorded with a reference; samplers still read the device stages.
  virtual HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture) = 0;

  // Getters, on parameters and (bool, int, float, string) on annotations.
  virtual HRESULT GetBool(D3DXHANDLE parameter, BOOL* value) = 0;
  virtual HRESULT GetInt(D3DXHANDLE parameter, INT* value) = 0;
  virtual HRESULT GetFloat(D3DXHANDLE parameter, float* value) = 0;
  virtual HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) = 0;
  virtual HRESULT GetVector(D3DXHANDLE parameter, D3DXVECTOR4* vector) = 0;
  virtual HRESULT GetMatrix(D3DXHANDLE parameter, D3DXMATRIX* matrix) = 0;
  virtual HRESULT GetMatrixArray(D3DXHANDLE parameter, D3DXMATRIX* matrices, UINT count) = 0;
  virtual HRESULT GetString(D3DXHANDLE object, LPCSTR* text) = 0;
  // Adds a reference to the texture it gives (null when none was set).
  virtual HRESULT GetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9** texture) = 0;

  // Drawing. Begin gives the pass count of the current technique; flags are
  // ignored: the states the passes change are always saved and restored.
  virtual HRESULT Begin(UINT* passes, DWORD flags) = 0;
  virtual HRESULT BeginPass(UINT pass) = 0;
  virtual HRESULT CommitChanges() = 0;
  virtual HRESULT EndPass() = 0;
  virtual HRESULT End() = 0;

  // The device is never lost: both keep the GL programs as they are.
  virtual HRESULT OnLostDevice() = 0;
  virtual HRESULT OnResetDevice() = 0;

 protected:
  virtual ~ID3DXEffect() = default;
};

// ---- Creation -------------------------------------------------------------------
// From the bytes of a compiled .fxo or of an .fx source. Defines, include and
// pool must be null (D3DERR_INVALIDCALL otherwise). Fails with D3DERR_NOTFOUND
// for a file that cannot be read, with
// D3DERR_NOTAVAILABLE when the device reports no shaders, with E_FAIL on a
// malformed effect or GLSL that does not compile; the errors buffer (when
// asked for) then holds the messages, one a line, naming the effect file and
// its line.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT size, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool, ID3DXEffect** effect,
                         ID3DXBuffer** errors);
// The name is resolved as ResolvePath does (back slashes, letter case).
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, LPCSTR file, const D3DXMACRO* defines,
                                  ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool,
                                  ID3DXEffect** effect, ID3DXBuffer** errors);
inline HRESULT D3DXCreateEffectFromFile(IDirect3DDevice9* device, LPCSTR file, const D3DXMACRO* defines,
                                        ID3DXInclude* include, DWORD flags, ID3DXEffectPool* pool,
                                        ID3DXEffect** effect, ID3DXBuffer** errors) {
  return D3DXCreateEffectFromFileA(device, file, defines, include, flags, pool, effect, errors);
}
